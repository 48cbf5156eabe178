/*
 * Carries out live-control requests and builds the payloads that ask for them. The LiveControl_
 * producers lay out a payload and push it into the live-control queue; LiveControl_Handle finds
 * the code in kHandlers, lets the handler fill a zeroed reply of the listed size and posts it to
 * the client. Handlers reach the controller through the PLC request layer, many of them by a
 * tagPLCLINK command. Byte offsets must agree between a producer and its handler. Run and connect
 * also set flags in the thread control that the polling loop reads.
 */
#include "qzstudio/threads/LiveControlRequests.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "commons/streams/ByteBuffer.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/watches/WatchInfoManager.h"

namespace {

constexpr const char* kSource = "LiveControlRequests.cpp";
// 64 words fill the read reply behind its 6-byte head: 6 + 2 * 64 = 134, the size listed in
// kHandlers.
constexpr uint16_t kMaxReadWords = 64;
// 60 values from byte 8 end at 128, where the masks begin; 60 masks end at 248, the size of the
// write payload.
constexpr uint16_t kMaxWriteWords = 60;
constexpr uint32_t kHighestBit = 15;
constexpr uint16_t kMemoryUnits = 32;
constexpr uint16_t kDebuggerRecord = 42;
constexpr uint16_t kDebuggerReplyBuffer = 2048;

// One request in hand: its payload (read within its length) and its reply.
struct Request {
  uint16_t code;
  uint16_t client;
  const uint8_t* payload;
  uint16_t length;
  int online;

  template <class T>
  T Get(std::size_t at) const {
    // A field that does not fit whole into the payload reads as zero: with length 5, a uint16_t at
    // 4 gives 0 because 4 + 2 > 5. Handlers can therefore decode short payloads without a length
    // check of their own.
    return at + sizeof(T) <= length ? DecodeLittleEndian<T>(payload + at) : T{};
  }
};

// The buffer starts zeroed, so whatever a handler leaves out goes to the client as 0. Data and Put
// index it directly: offsets must lie inside the size given in kHandlers, and a handler listed
// with size 0 must not touch its reply.
class Reply {
 public:
  // A reply of `size` bytes whose status and result lie at `statusAt`, +2.
  Reply(std::size_t size, std::size_t statusAt) : bytes_(size, 0), statusAt_(statusAt) {}

  uint8_t* Data(std::size_t at) { return bytes_.data() + at; }
  template <class T>
  void Put(std::size_t at, T value) {
    EncodeLittleEndian(value, bytes_.data() + at);
  }
  // The byte after the status stays 0, and the result is cut to 16 bits, so -1 goes out as 0xFFFF.
  void Status(bool ok, int result) {
    bytes_[statusAt_] = ok ? 0 : kLiveControlFailed;
    Put(statusAt_ + 2, static_cast<uint16_t>(result));
  }
  void Send(const Request& r) const {
    GetDispatcher().Post(r.client, SUBSCRIBER_LIVECONTROL, static_cast<uint16_t>(r.code + kLiveControlReplyOffset),
                         bytes_.data(), static_cast<uint16_t>(bytes_.size()));
  }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t statusAt_;
};

// Sends the request to the link and tracks the result.
int Control(tagPLCLINK& link) {
  // Every result is passed on to the tracking, successes included, before the handler looks at it.
  const int result = GetPlcRequestLayer().Control(link, nullptr, nullptr);
  TrackCommunicationErrors(result, kSource, __LINE__);
  return result;
}

void ReadBit(const Request& r, Reply& reply) {
  const uint16_t word = r.Get<uint16_t>(0);
  const uint32_t bit = r.Get<uint32_t>(4);
  // Checked before the controller is asked: a word has bits 0 to 15, and a larger number would
  // also spoil the shift below.
  if (bit > kHighestBit) return reply.Status(false, 0);
  uint16_t value[kMaxReadWords] = {};
  tagPLCLINK link = MakePlcRequest(21);
  link.wordAddress = word;
  link.count = 1;
  link.buffer = value;
  const int result = Control(link);
  if (result != 0) return reply.Status(false, 0);
  reply.Status(true, 0);
  reply.Put(4, word);
  reply.Put(8, bit);
  // A word of 0x0024 with bit 5 gives (0x24 >> 5) & 1 = 1.
  reply.Put(12, static_cast<uint32_t>((value[0] >> bit) & 1));
}

void WriteBit(const Request& r, Reply& reply) {
  const uint16_t word = r.Get<uint16_t>(0);
  const uint32_t bit = r.Get<uint32_t>(4);
  const uint32_t value = r.Get<uint32_t>(8);
  if (bit > kHighestBit) return reply.Status(false, 0);
  // Only the lowest bit of the value counts. Bit 3 with value 1 gives value and mask 0x0008; with
  // value 0 or 2 the value is 0x0000 and the mask still 0x0008.
  uint16_t values[1] = {static_cast<uint16_t>((value & 1) << bit)};
  uint16_t masks[1] = {static_cast<uint16_t>(1u << bit)};
  tagPLCLINK link = MakePlcRequest(19);
  link.wordAddress = word;
  link.count = 1;
  link.buffer = values;
  link.buffer2 = masks;
  if (Control(link) != 0) return reply.Status(false, 0);
  reply.Status(true, 0);
  reply.Put(4, word);
  reply.Put(8, bit);
  // Echoes the value as it was requested, not reduced to 0 or 1.
  reply.Put(12, value);
}

void ReadWords(const Request& r, Reply& reply) {
  // A request for 100 words is cut to 64. The reply names the count really read, so the client
  // must go by that one.
  const uint16_t count = std::min(r.Get<uint16_t>(6), kMaxReadWords);
  uint16_t values[kMaxReadWords] = {};
  tagPLCLINK link = MakePlcRequest(21);
  link.wordAddress = r.Get<uint16_t>(4);
  link.count = static_cast<int16_t>(count);
  link.buffer = values;
  const int result = Control(link);
  reply.Status(result == 0, result);
  if (result != 0) return;
  reply.Put(4, count);
  for (uint16_t i = 0; i < count; ++i) reply.Put(6 + 2u * i, values[i]);
}

void WriteWords(const Request& r, Reply& reply) {
  const uint16_t count = std::min(r.Get<uint16_t>(4), kMaxWriteWords);
  uint16_t values[kMaxWriteWords] = {};
  uint16_t masks[kMaxWriteWords] = {};
  for (uint16_t i = 0; i < count; ++i) {
    values[i] = r.Get<uint16_t>(8 + 2u * i);
    // The masks start at 128 whatever the count is. A mask beyond the end of the payload reads as
    // 0.
    masks[i] = r.Get<uint16_t>(128 + 2u * i);
  }
  tagPLCLINK link = MakePlcRequest(19);
  link.wordAddress = r.Get<uint16_t>(6);
  link.count = static_cast<int16_t>(count);
  link.buffer = values;
  link.buffer2 = masks;
  const int result = Control(link);
  reply.Status(result == 0, result);
}

void ReadClock(const Request&, Reply& reply) {
  uint32_t clock = 0;
  tagPLCLINK link = MakePlcRequest(33);
  link.buffer = &clock;
  const int result = Control(link);
  reply.Status(result == 0, 0);
  if (result == 0) reply.Put(4, clock);
}

void WriteClock(const Request& r, Reply& reply) {
  uint32_t clock = r.Get<uint32_t>(0);
  tagPLCLINK link = MakePlcRequest(32);
  link.buffer = &clock;
  const int result = Control(link);
  reply.Status(result == 0, result);
}

// No reply exists for uploads, so the client is not told how one ended. The part is made active
// only after success, because the polling loop reads active parts and needs the uploaded table for
// that.
void Upload(const Request& r, Reply&) {
  if (!r.online) return;
  const int animation = r.code == REQ_LIVECONTROLMSG_UPLOAD_ANIMATION ? 1 : 0;
  WatchManager& part = GetWatchInfoManager().GetPart(animation);
  if (PLCControl_SetWitData(part, animation) != 0) return;  // an upload marks its table uploaded
  part.SetActive(1);
}

// The domotic requests: the request id at 0, the link's data at `dataAt` of the
// payload (or, for reads, at byte 8 of the reply, pre-set from the payload).
void Domotic(const Request& r, Reply& reply, uint8_t command, std::size_t dataAt, std::size_t dataSize,
             bool intoReply) {
  const uint32_t id = r.Get<uint32_t>(0);
  std::vector<uint8_t> data(dataSize, 0);
  // Stops at the shorter of the two lengths; data the payload does not cover stays zero.
  for (std::size_t i = 0; i < dataSize && dataAt + i < r.length; ++i) data[i] = r.payload[dataAt + i];
  tagPLCLINK link = MakePlcRequest(command);
  link.memAddress = id;
  link.buffer = data.data();
  // Command 36 takes its option from byte 4, which is why its data begins at 8. Any value but 1
  // becomes 0.
  if (command == 36) link.option = r.Get<uint8_t>(4) == 1 ? 1 : 0;
  const int result = Control(link);
  const uint32_t word = link.result32;  // a packed field, by value
  // After success bytes 0 to 3 hold the link's result word in place of the request id; after a
  // failure the id goes back.
  reply.Put(0, result == 0 ? word : id);
  reply.Status(result == 0, result);
  // Copied after a failure too, so the client must look at the status before it uses the data.
  if (intoReply) std::memcpy(reply.Data(8), data.data(), dataSize);
}

// The data follows an 8-byte head of id, status and result, so the reply sizes in kHandlers are 8
// + 52 = 60 here and 8 + 328 = 336 for the festivities.
void ReadWeekTimer(const Request& r, Reply& reply) { Domotic(r, reply, 35, 4, 52, true); }
void WriteWeekTimer(const Request& r, Reply& reply) { Domotic(r, reply, 34, 4, 52, false); }
void WriteFestivities(const Request& r, Reply& reply) { Domotic(r, reply, 36, 8, 536, false); }
void ReadFestivities(const Request& r, Reply& reply) { Domotic(r, reply, 37, 8, 328, true); }

void RunOrStop(const Request& r, Reply& reply) {
  PlcRequestLayer& layer = GetPlcRequestLayer();
  const bool run = r.code == REQ_LIVECONTROLMSG_PLC_RUN;
  const int accepted = run ? layer.Run() : layer.Stop();
  // Set at once instead of waiting for a poll, so that a program the watchdog stops before any
  // poll saw it running is still reported.
  if (run && accepted == 1) GetLiveControlThreadControl().started = 1;
  // Here 1 means success, unlike the link results, where 0 does.
  reply.Status(accepted == 1, accepted);
}

// A connect ends with a status read of its own: the link is online when it succeeds.
void Connect(const Request&, Reply& reply) {
  const int result = GetPlcRequestLayer().Connect();
  TrackCommunicationErrors(result, kSource, __LINE__);
  // Until this flag is set the polling loop reads no status and stays offline, so connect has to
  // be served while offline.
  if (result == 0) GetLiveControlThreadControl().linked = 1;
  reply.Status(result == 0, result);
}

void Disconnect(const Request&, Reply& reply) {
  const int result = GetPlcRequestLayer().Disconnect();
  reply.Status(result == 0, result);
}

void Synchronize(const Request&, Reply& reply) {
  ProjectInfoRecord controller, project;
  const int result = GetPlcRequestLayer().Synchronize(controller, project);
  // Success has a code of its own here. The client gets it as result 0, while any other code is
  // passed on unchanged.
  const bool matches = result == codes::kSyncComplete;
  reply.Status(matches, matches ? 0 : result);
  if (matches) ProjectInfo::Encode(controller, reply.Data(4));
}

void Download(const Request&, Reply& reply) {
  const int result = GetPlcRequestLayer().Download();
  // Unlike the synchronize reply, this one keeps the completion code as its result.
  reply.Status(result == codes::kDownloadComplete, result);
}

void ReadMemory(const Request& r, Reply& reply) {
  uint8_t request[4] = {};
  // A short payload leaves the remaining request bytes zero, and the length test avoids copying
  // from a null payload.
  if (r.length > 0) std::memcpy(request, r.payload, std::min<std::size_t>(r.length, 4));
  std::vector<uint8_t> whole(268, 0);
  // The layer gets the reply from byte 8 on as one target and a scratch buffer as the other; of
  // the scratch buffer only byte 264 is used, and only after success.
  const int result = GetPlcRequestLayer().ReadMemory(request, whole.data(), reply.Data(8), kMemoryUnits);
  TrackCommunicationErrors(result, kSource, __LINE__);
  reply.Put(0, DecodeLittleEndian<uint32_t>(request));
  reply.Status(result == 0, result);
  if (result == 0) *reply.Data(264) = whole[264];
}

void Debugger(const Request& r, Reply& reply) {
  ByteBuffer* client = nullptr;
  // The payload carries an address inside this process, at offset 4, where a pointer may be
  // misaligned; memcpy avoids a direct load. A shorter payload leaves the pointer null, and a
  // zeroed record is sent.
  if (r.length >= kDebuggerPayload) std::memcpy(&client, r.payload + 4, sizeof client);
  uint8_t record[kDebuggerRecord] = {};
  if (client && client->GetData())
    std::memcpy(record, client->GetData(), std::min<uint16_t>(client->GetSize(), kDebuggerRecord));
  // The handler owns the client's buffer and frees it once the record is copied, so the sender
  // must not use it after the push. Serving this request offline too means the buffer is freed
  // then as well.
  ByteBuffer::Delete(&client);
  std::vector<uint8_t> answer(kDebuggerReplyBuffer, 0);
  PLCStr request{};
  request.request = {record, kDebuggerRecord, static_cast<int16_t>(kDebuggerRecord)};
  request.reply = {answer.data(), kDebuggerReplyBuffer, 0};
  const int result = GetPlcRequestLayer().SendDebuggerRequest(request);
  // Stays null after a failure or an empty answer, and the client must expect that.
  ByteBuffer* copy = nullptr;
  if (result == 0 && request.reply.length > 0) {
    const auto size = static_cast<uint16_t>(std::min<int>(request.reply.length, kDebuggerReplyBuffer));
    ByteBuffer::CreateCopy(&copy, answer.data(), size);
  }
  reply.Status(result == 0, result);
  std::memcpy(reply.Data(4), &copy, sizeof copy);
}

struct Handler {
  uint16_t code;
  void (*handle)(const Request&, Reply&);
  uint16_t replySize;  // 0: no reply
  // 0, or 4 when the first four bytes of the reply are taken by the request's own id or address
  // field.
  uint8_t statusAt;
  bool alwaysServed;  // carried out while not online too
};

// Each size must cover the furthest byte its handler writes: the bit read puts four bytes at 12,
// hence 16. The size is the same for failures, so clients see one length per code.
const Handler kHandlers[] = {
    {REQ_LIVECONTROLMSG_READ_BIT, ReadBit, 16, 0, false},
    {REQ_LIVECONTROLMSG_WRITE_BIT, WriteBit, 16, 0, false},
    {REQ_LIVECONTROLMSG_READ_WORDS, ReadWords, 134, 0, false},
    {REQ_LIVECONTROLMSG_WRITE_WORDS, WriteWords, 4, 0, false},
    {REQ_LIVECONTROLMSG_READ_RTC, ReadClock, 8, 0, false},
    {REQ_LIVECONTROLMSG_WRITE_RTC, WriteClock, 8, 0, false},
    {REQ_LIVECONTROLMSG_UPLOAD_ANIMATION, Upload, 0, 0, false},
    {REQ_LIVECONTROLMSG_UPLOAD_WATCHES, Upload, 0, 0, false},
    {REQ_LIVECONTROLMSG_READ_WEEKTIMER, ReadWeekTimer, 60, 4, false},
    {REQ_LIVECONTROLMSG_WRITE_WEEKTIMER, WriteWeekTimer, 8, 4, false},
    {REQ_LIVECONTROLMSG_WRITE_FESTIVITIES, WriteFestivities, 8, 4, false},
    {REQ_LIVECONTROLMSG_READ_FESTIVITIES, ReadFestivities, 336, 4, false},
    {REQ_LIVECONTROLMSG_PLC_RUN, RunOrStop, 4, 0, false},
    {REQ_LIVECONTROLMSG_PLC_STOP, RunOrStop, 4, 0, false},
    {REQ_LIVECONTROLMSG_PLC_CONNECT, Connect, 4, 0, true},
    {REQ_LIVECONTROLMSG_PLC_DISCONNECT, Disconnect, 4, 0, false},
    {REQ_LIVECONTROLMSG_PLC_SYNC, Synchronize, 260, 0, false},
    {REQ_LIVECONTROLMSG_PLC_DOWNLOAD, Download, 4, 0, false},
    {REQ_LIVECONTROLMSG_READ_MEMORY, ReadMemory, 268, 4, false},
    {REQ_LIVECONTROLMSG_DEBUGGER, Debugger, 4 + sizeof(void*), 0, true},
};

// The result points into the constant table and stays valid; a code without an entry, such as 12,
// gives null.
const Handler* FindHandler(uint16_t code) {
  for (const Handler& h : kHandlers) {
    if (h.code == code) return &h;
  }
  return nullptr;
}

// A refused request: status 255 and codes::kLiveControlRefused; the id requests keep their id at 0.
void Refuse(const Request& r, const Handler& h) {
  // An upload refused while offline ends here without any word to the client.
  if (h.replySize == 0) return;
  Reply reply(h.replySize, h.statusAt);
  if (h.statusAt == 4) reply.Put(0, r.Get<uint32_t>(0));
  reply.Status(false, codes::kLiveControlRefused);
  reply.Send(r);
}

int PushRequest(uint16_t code, uint16_t client, const std::vector<uint8_t>& payload) {
  DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
  if (!queue) return 0;
  queue->Push(code, client, payload.empty() ? nullptr : payload.data(), static_cast<uint16_t>(payload.size()));
  return 1;
}

// The vector must already be large enough for the field, as nothing grows it here.
template <class T>
void PutField(std::vector<uint8_t>& bytes, std::size_t at, T value) {
  EncodeLittleEndian(value, bytes.data() + at);
}

// Builds the payload that the handler of the same name decodes; the parameter types tell the two
// apart. Bytes 0 to 3 stay zero because the handler does not read them.
int ReadWords(uint16_t client, uint16_t word, uint16_t count) {
  std::vector<uint8_t> payload(8, 0);
  PutField(payload, 4, word);
  PutField(payload, 6, count);
  return PushRequest(REQ_LIVECONTROLMSG_READ_WORDS, client, payload);
}

// Count and word lie the other way round than in the read payload. The count must not exceed 60,
// or the values would run into the masks at 128.
int WriteWords(uint16_t client, uint16_t word, const uint16_t* values, uint16_t count) {
  std::vector<uint8_t> payload(248, 0);
  PutField(payload, 4, count);
  PutField(payload, 6, word);
  for (uint16_t i = 0; i < count; ++i) {
    PutField(payload, 8 + 2u * i, values[i]);
    // A full mask, so that all 16 bits of each word are written and not just some.
    PutField(payload, 128 + 2u * i, uint16_t{0xFFFF});
  }
  return PushRequest(REQ_LIVECONTROLMSG_WRITE_WORDS, client, payload);
}

}  // namespace

void LiveControl_Handle(uint16_t code, uint16_t client, const uint8_t* payload, uint16_t length, int online) {
  const Handler* handler = FindHandler(code);
  if (!handler) return;
  const Request request{code, client, payload, length, online};
  // Decided before the handler runs, so a refused request causes no traffic to the controller.
  if (!online && !handler->alwaysServed) return Refuse(request, *handler);
  Reply reply(handler->replySize, handler->statusAt);
  handler->handle(request, reply);
  if (handler->replySize != 0) reply.Send(request);
}

int LiveControl_ReadBit(uint16_t client, uint16_t word, uint32_t bit) {
  std::vector<uint8_t> payload(8, 0);
  PutField(payload, 0, word);
  PutField(payload, 4, bit);
  return PushRequest(REQ_LIVECONTROLMSG_READ_BIT, client, payload);
}

int LiveControl_WriteBit(uint16_t client, uint16_t word, uint32_t bit, uint32_t value) {
  std::vector<uint8_t> payload(12, 0);
  PutField(payload, 0, word);
  PutField(payload, 4, bit);
  PutField(payload, 8, value);
  return PushRequest(REQ_LIVECONTROLMSG_WRITE_BIT, client, payload);
}

int LiveControl_ReadWord(uint16_t client, uint16_t word) { return ReadWords(client, word, 1); }
int LiveControl_ReadDoubleWord(uint16_t client, uint16_t word) { return ReadWords(client, word, 2); }

int LiveControl_WriteWord(uint16_t client, uint16_t word, uint16_t value) {
  return WriteWords(client, word, &value, 1);
}

int LiveControl_WriteDoubleWord(uint16_t client, uint16_t word, uint32_t value) {
  // The low word comes first: 0x12345678 puts 0x5678 into the given word and 0x1234 into the next.
  const uint16_t values[2] = {static_cast<uint16_t>(value), static_cast<uint16_t>(value >> 16)};
  return WriteWords(client, word, values, 2);
}

// Suits only codes whose handler needs no fields, since every Get on an empty payload gives zero.
int LiveControl_Push(uint16_t code, uint16_t client) { return PushRequest(code, client, {}); }
