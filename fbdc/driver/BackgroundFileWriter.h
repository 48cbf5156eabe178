// Whole files written on one background thread while the caller goes on. The caller
// gathers a file's bytes (Open, Append, Close); each closed file is written over what
// its path held (platform::OverwriteFile), in the order closed. A file's bytes are
// copied, or taken where they lie in a buffer the caller shares with the writer until
// they are written. Files go to the thread in batches, so that it wakes rarely, and
// their buffers come back to the caller to be filled again. The thread starts with
// the first batch and ends at Finish, when every file is written and closed. A file
// that cannot be written is left out; without a thread to be had the caller writes
// the files itself.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class BackgroundFileWriter {
 public:
  BackgroundFileWriter() = default;
  ~BackgroundFileWriter() { Finish(); }
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Starts gathering the file for `path`, closing the one being gathered.
  void Open(std::string_view path);
  // Whether a file is being gathered.
  bool Gathering() const { return open_; }
  // Appends to the file being gathered; nothing when none is.
  void Append(std::string_view bytes);
  // The same for bytes that stay in place while `owner` is kept: taken where they lie
  // (`owner` kept until they are written) when the file has nothing yet or they follow
  // on from its bytes in the same buffer, else copied.
  void Append(std::string_view bytes, const std::shared_ptr<char[]>& owner);
  // Ends the file being gathered; it goes to the thread with its batch.
  void Close();
  // A whole file made elsewhere, handed over as it is (no copy), its bytes perhaps
  // shared with other files; the file being gathered is closed first.
  void Write(std::string path, std::shared_ptr<const std::string> bytes);
  void Write(std::string path, std::string bytes) {
    Write(std::move(path), std::make_shared<const std::string>(std::move(bytes)));
  }
  // Closes the file being gathered and waits until every file is written and closed.
  void Finish();

 private:
  static constexpr std::size_t kBatchFiles = 32;
  // Files one after the other: their paths in one text, their bytes copied into another
  // or where they lie in the buffers kept.
  struct Batch {
    struct File {
      std::size_t pathEnd;
      std::size_t bytesEnd;
      std::string_view held;  // its bytes where they lie, when none are copied
    };
    std::string paths;
    std::string bytes;
    std::vector<File> files;
    std::vector<std::shared_ptr<const char[]>> owners;                              // of the bytes held
    std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> whole;  // path and bytes, handed over
    void WriteAll() const;
    void Clear();
  };
  void HandOver();
  // False when the system gives no thread; the caller then writes its batches itself.
  bool StartThread();
  void Run();
  // Writes the batches taken from the queue and keeps their buffers for the caller.
  void WriteTaken(std::vector<Batch>& taken);

  // The bytes held so far moved into the copied ones.
  void CopyHeld();

  Batch filling_;  // the caller's
  bool open_ = false;
  std::size_t fileStart_ = 0;        // where the copied bytes of the file being gathered start
  std::string_view held_;            // its bytes where they lie
  const char* heldOwner_ = nullptr;  // the buffer they lie in
  std::mutex mutex_;
  std::condition_variable handedOver_;
  std::vector<Batch> jobs_;   // handed over, not yet written
  std::vector<Batch> spare_;  // written, their buffers kept for the caller
  bool finishing_ = false;
  std::thread thread_;
};
