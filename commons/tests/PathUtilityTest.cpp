/*
 * Checks path handling as plain text first, with tables of cases for splitting, changing
 * extensions, joining, and going from a full path to a relative one and back. These paths need not
 * exist, and drive letters and both kinds of separator are expected to work on this POSIX host.
 * The tests on the fixture then create folders and files in a scratch folder, list them by pattern
 * and read file times. The last test counts temporary file names without touching the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "commons/streams/PathUtility.h"
#include "commons/streams/fileutility.h"
#include "platform/File.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// A kQC_String can have a null buffer, as the FolderAndName test shows, and std::string cannot be
// built from a null pointer, so the text is read through GetSafeString.
std::string S(const kQC_String& s) { return s.GetSafeString(); }

TEST(PathUtility, SplittingAPath) {
  // The folder runs up to and including the last separator of either kind, and the extension
  // starts at the last dot after it. So "lib\sub/a.b.lib" gives "lib\sub/", "a.b" and ".lib",
  // while the dot in "my.dir" does not count.
  struct Case {
    const char *path, *drive, *folder, *title, *extension, *name;
  } cases[] = {
      {"C:\\a\\b.txt", "C:", "\\a\\", "b", ".txt", "b.txt"},
      {"/home/u/prog.fbd", "", "/home/u/", "prog", ".fbd", "prog.fbd"},
      {"/home/my.dir/prog", "", "/home/my.dir/", "prog", "", "prog."},
      {"C:\\x\\readme", "C:", "\\x\\", "readme", "", "readme."},
      {"lib\\sub/a.b.lib", "", "lib\\sub/", "a.b", ".lib", "a.b.lib"},
      {"name", "", "", "name", "", "name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    kQC_String path(c.path), drive, folder, title, extension;
    ASSERT_EQ(PathUtility::SplitPath(path, drive, folder, title, extension), 1);
    EXPECT_EQ(S(drive), c.drive);
    EXPECT_EQ(S(folder), c.folder);
    EXPECT_EQ(S(title), c.title);
    EXPECT_EQ(S(extension), c.extension);
    EXPECT_EQ(S(PathUtility::GetTitle(path)), c.title);
    // GetExtension leaves out the dot that SplitPath keeps. An empty extension is passed as it is,
    // because substr(1) on an empty string throws.
    EXPECT_EQ(S(PathUtility::GetExtension(path)), std::string(c.extension).substr(*c.extension ? 1 : 0));
    // GetFileName puts a dot after the title even when there is no extension, hence "name." for
    // "name".
    EXPECT_EQ(S(PathUtility::GetFileName(path)), c.name);
    EXPECT_EQ(S(PathUtility::GetDirectory(path)), c.folder);
    EXPECT_EQ(S(PathUtility::GetDriveAndDirectory(path)), std::string(c.drive) + c.folder);
  }
  kQC_String a, b, c, d;
  // An empty path is refused with 0.
  EXPECT_EQ(PathUtility::SplitPath(kQC_String(), a, b, c, d), 0);
}

TEST(PathUtility, FolderAndName) {
  struct Case {
    const char *text, *folder, *name;
  } cases[] = {
      {"C:\\a\\b.txt", "C:\\a\\", "b.txt"},
      {"b.txt", "/", "b.txt"},
      {"C:b.txt", "C:/", "b.txt"},
      {"/x/y/", "/x/y/", ""},
  };
  for (const Case& c : cases) {
    kQC_String folder, name;
    // The result is the length of the text. Where the text has no separator, one is added to the
    // folder, so "b.txt" gives "/" and "C:b.txt" gives "C:/".
    EXPECT_EQ(PathUtility::SplitFolderAndName(c.text, &folder, name), static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(S(folder), c.folder) << c.text;
    EXPECT_EQ(S(name), c.name) << c.text;
  }
  kQC_String folder, name;
  FileUtility::SplitPath("b.txt", folder, name);
  EXPECT_EQ(folder.GetBuffer(), nullptr);  // no separator added
  EXPECT_EQ(S(name), "b.txt");
}

TEST(PathUtility, ExtensionsAndSeparators) {
  struct Change {
    const char *path, *extension, *result;
    int ok;
  } changes[] = {
      {"C:\\x\\prog.fbd", "asm", "C:\\x\\prog.asm", 1},     {"/p/prog.fbd", "asm", "/p/prog.asm", 1},
      {"/home/my.dir/prog", "asm", "/home/my.dir/prog", 0},  // a dotted folder is not cut
      {"C:\\my.dir\\prog", "asm", "C:\\my.dir\\prog", 0},   {"a.b.c", "d", "a.b.d", 1},
  };
  for (const Change& c : changes) {
    kQC_String path(c.path), result("untouched");
    // With a third argument the new path goes there; without one, the path itself changes. A
    // return of 0 means that there was no extension to replace, and the path must then read as
    // before.
    EXPECT_EQ(PathUtility::ChangeExtension(path, c.extension, &result), c.ok) << c.path;
    EXPECT_EQ(S(c.ok ? result : path), c.result);
    EXPECT_EQ(PathUtility::ChangeExtension(path, c.extension), c.ok);
    EXPECT_EQ(S(path), c.result);
  }

  // Not every dot starts an extension here: ".config" stays although ".fbd" is cut, a name that is
  // nothing but ".fbd" stays whole, and a dot in a folder name is ignored.
  struct Remove {
    const char *text, *result;
  } removes[] = {
      {"file.fbd", "file"}, {"file.config", "file.config"}, {".fbd", ".fbd"}, {"a.b/c", "a.b/c"}, {"x/y.c", "x/y"}};
  for (const Remove& r : removes) {
    char out[64];
    EXPECT_STREQ(PathUtility::RemoveExtensionText(out, sizeof out, r.text), r.result);
    kQC_String p(r.text), result;
    PathUtility::RemoveExtension(result, p);
    EXPECT_EQ(S(result), r.result);
    PathUtility::RemoveExtensionInPlace(p);
    EXPECT_EQ(S(p), r.result);
  }
  char small[3];
  // Three bytes hold two characters and the closing zero, so the result is cut short and still
  // terminated.
  EXPECT_STREQ(PathUtility::RemoveExtensionText(small, sizeof small, "file.fbd"), "fi");

  kQC_String withSlash("C:\\x\\");
  // Compares addresses: a path that already ends in a separator comes back as the same object. The
  // argument therefore has to live as long as the result is used.
  EXPECT_EQ(&PathUtility::WithTrailingBackslash(withSlash), &withSlash);
  EXPECT_EQ(S(PathUtility::WithTrailingBackslash(kQC_String("C:\\x"))), "C:\\x\\");
  // The separator added follows the path's own style, a slash here and a backslash for "C:\x"
  // above.
  EXPECT_EQ(S(PathUtility::WithTrailingBackslash(kQC_String("/home/u"))), "/home/u/");
  EXPECT_EQ(S(PathUtility::WithoutTrailingBackslash(kQC_String("/home/u/"))), "/home/u");
  kQC_String bare("/home/u");
  EXPECT_EQ(&PathUtility::WithoutTrailingBackslash(bare), &bare);
  kQC_String p("/out");
  PathUtility::AppendPath(p, "corelog.txt");
  EXPECT_EQ(S(p), "/out/corelog.txt");
  kQC_String w("Lst\\x\\y.lst");
  PathUtility::ToForwardSlashes(w);
  EXPECT_EQ(S(w), "Lst/x/y.lst");
  kQC_String folder;
  EXPECT_EQ(PathUtility::GetFolder(folder, kQC_String("C:\\a\\b.txt")), 1);
  EXPECT_EQ(S(folder), "C:\\a\\");
  // A bare file name has no folder part, which is reported as 0.
  EXPECT_EQ(PathUtility::GetFolder(folder, kQC_String("b.txt")), 0);
}

TEST(PathUtility, RelativePaths) {
  struct Case {
    const char *base, *target, *relative;
  } cases[] = {
      {"C:\\Proj\\", "C:\\Proj\\Sub\\A.fbd", "./Sub/A.fbd"},
      {"C:\\Proj\\Sub\\", "C:\\Proj\\a.fbd", "../a.fbd"},
      {"C:\\A\\B\\", "C:\\A\\C\\D\\f.txt", "../C/D/f.txt"},
      {"C:\\Proj\\", "C:\\Proj\\a.fbd", "./a.fbd"},
      {"c:\\Proj\\", "C:\\Proj\\a.fbd", "./a.fbd"},  // drive letters in either case
      {"/home/u/proj/", "/home/u/proj/sheets/s1.fbd", "./sheets/s1.fbd"},
      {"/home/u/proj", "/home/u/other/x.fbd", "../other/x.fbd"},
      {"/home/u/Proj/", "/home/u/proj/x.fbd", "../proj/x.fbd"},  // case matters on this file system
      {"/a/b/c/", "/x.fbd", "../../../x.fbd"},
      // The places named, not their spellings: the base itself is one text.
      {"/ws/plant/", "/ws/plant", "./"},
      {"/ws/plant", "/ws/plant/", "./"},
      {"/ws/plant", "/ws/plant/.", "./"},
      {"/ws/plant/", "/ws/plant/sub/..", "./"},
      {"/ws/./plant/", "/ws/plant/x.fbd", "./x.fbd"},
      {"/ws/other/../plant", "/ws/plant/./sub/x.fbd", "./sub/x.fbd"},
      {"/ws/plant/", "/ws/plant/a:b.fbd", "./a:b.fbd"},  // a ':' past the drive is part of the name
  };
  for (const Case& c : cases) {
    kQC_String out;
    ASSERT_EQ(PathUtility::MakeRelativePathText(out, c.base, c.target), 1) << c.target;
    EXPECT_EQ(S(out), c.relative) << c.base << " " << c.target;
  }
  kQC_String result("kept");
  // No relative path leads from one drive to another. The call returns 0 and must leave the result
  // as it was.
  EXPECT_EQ(PathUtility::MakeRelativePath(result, kQC_String("C:\\Proj\\"), kQC_String("D:\\x\\a.fbd")), 0);
  EXPECT_EQ(S(result), "kept");
  EXPECT_EQ(PathUtility::MakeRelativePath(result, kQC_String("/p/"), kQC_String("/p/q/a")), 1);
  EXPECT_EQ(S(result), "./q/a");

  kQC_String elements;
  // The root in front of the first separator counts as an element, so three names make four.
  EXPECT_EQ(PathUtility::GetPathElements("/e1/e2/e3", elements, 9999, 1), 4);
  EXPECT_EQ(S(elements), "/e1/e2/e3/");
  // Numbering starts at 0 with the root, so number 2 is "e2". With 0 as the last argument only
  // that one element is returned.
  EXPECT_EQ(PathUtility::GetPathElements("\\e1\\e2\\e3", elements, 2, 0), 3);
  EXPECT_EQ(S(elements), "e2");
  // An overlong path, here 600 characters, is refused with 0.
  EXPECT_EQ(PathUtility::GetPathElements(std::string(600, 'x').c_str(), elements, 1, 0), 0);
}

// A stored path seen from the base folder: the way back of MakeRelativePath.
TEST(PathUtility, StoredPathsResolvedFromTheBase) {
  // Backslashes count as separators, and "." and ".." are worked out. From /ws/plant two steps up
  // reach the root, and the other two of "../../../../x.dfb" are dropped. Without a base there is
  // no root to stop at, so a ".." that nothing cancels stays: in "./a/../../x.dfb" the first one
  // cancels "a" and the second remains. A path with a drive keeps only its file name, looked up in
  // the base.
  struct Case {
    const char *base, *stored, *file;
  } cases[] = {
      {"/ws/plant", "", "/ws/plant/"},
      {"/ws/plant", "x.dfb", "/ws/plant/x.dfb"},
      {"/ws/plant/", "./x.dfb", "/ws/plant/x.dfb"},
      {"/ws/plant", "./sub/x.dfb", "/ws/plant/sub/x.dfb"},
      {"/ws/plant", "../other/x.dfb", "/ws/other/x.dfb"},
      {"/ws/plant", "..\\other\\x.dfb", "/ws/other/x.dfb"},
      {"/ws/plant", ".\\sub\\.\\x.dfb", "/ws/plant/sub/x.dfb"},
      {"/ws/plant", "../../../../x.dfb", "/x.dfb"},             // no step above the root
      {"/ws/plant", "/abs/other//x.dfb", "/abs/other//x.dfb"},  // as given
      {"/ws/plant", "C:\\Proj\\x.dfb", "/ws/plant/x.dfb"},      // a drive of another system
      {"", "../x.dfb", "../x.dfb"},
      {"", "./a/../../x.dfb", "../x.dfb"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathUtility::ResolveRelativePath(c.base, c.stored), c.file) << c.stored;
  // Round trip: the relative form, resolved from the same folder, has to name the target again.
  // The base has a closing slash on the way out and none on the way back, which must make no
  // difference.
  for (const char* target : {"/ws/plant/x.dfb", "/ws/plant/sub/x.dfb", "/ws/other/x.dfb", "/x.dfb"}) {
    kQC_String relative;
    ASSERT_EQ(PathUtility::MakeRelativePathText(relative, "/ws/plant/", target), 1);
    EXPECT_EQ(PathUtility::ResolveRelativePath("/ws/plant", S(relative)), target) << S(relative);
  }
}

// Gives each test an empty folder of its own and deletes it with its contents afterwards. The
// temporary file's name serves as a base, and ".d" keeps the folder from clashing with the file
// itself.
class FileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path() + ".d";
    ASSERT_TRUE(platform::MakeDirectory(root_));
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void Touch(const std::string& name) { qztest::WriteFileBytes(root_ + "/" + name, {1}); }

  qztest::TempFile scratch_;
  std::string root_;
};

TEST_F(FileSystemTest, FolderTrees) {
  // With 0 as the second argument each part of the path becomes a folder, the last one included.
  EXPECT_EQ(PathUtility::CreateFolderTree((root_ + "/a/b/c").c_str(), 0), 1);
  EXPECT_TRUE(platform::IsDirectory(root_ + "/a/b/c"));
  // With 1 the last part is taken as a file name and is not created. The backslash separates
  // folders too, so x and y are made one inside the other.
  EXPECT_EQ(PathUtility::CreateFolderTree((root_ + "/x\\y/file.txt").c_str(), 1), 1);
  EXPECT_TRUE(platform::IsDirectory(root_ + "/x/y"));
  EXPECT_FALSE(platform::PathExists(root_ + "/x/y/file.txt"));
  // With no folder in the path there is nothing to create, and that counts as success.
  EXPECT_EQ(PathUtility::CreateFolderTree("file.txt", 1), 1);

  kQC_String base((root_ + "/").c_str());
  EXPECT_EQ(PathUtility::CreateSubFolder(base, "Out"), 1);
  // The folder is there already, so the second call returns 0.
  EXPECT_EQ(PathUtility::CreateSubFolder(base, "Out"), 0);
  EXPECT_EQ(PathUtility::PathExists(kQC_String((root_ + "\\Out").c_str())), 1);
  EXPECT_EQ(PathUtility::FileExists(kQC_String((root_ + "/Out").c_str())), 0);
  Touch("f.bin");
  EXPECT_EQ(PathUtility::FileExists(kQC_String((root_ + "/f.bin").c_str())), 1);

  PathUtility here;
  ASSERT_EQ(here.GetCurrentFolder(), 1);
  // The current folder belongs to the whole process, so it is noted here and set back at the end
  // of the test.
  const std::string saved = here.CurrentFolder();
  EXPECT_EQ(PathUtility::SetCurrentFolder(root_.c_str()), 1);
  PathUtility there;
  there.GetCurrentFolder();
  // Looks only for the ending of the scratch folder's name, since the system may report the path
  // in another spelling when a symbolic link leads to it.
  EXPECT_NE(std::string(there.CurrentFolder()).find(".d"), std::string::npos);
  EXPECT_EQ(PathUtility::SetCurrentFolder(saved.c_str()), 1);
}

TEST_F(FileSystemTest, ListingByPattern) {
  for (const char* name : {"b.lib", "A.LIB", "c.txt", "noext", "a.lib.bak"}) Touch(name);
  ASSERT_TRUE(platform::MakeDirectory(root_ + "/sub.lib"));
  FileUtility list;
  // Letter case is ignored, a folder counts like a file, and "a.lib.bak" is out because the
  // pattern must cover the whole name. The entries come sorted, with the folder of the pattern in
  // front.
  ASSERT_EQ(list.ListFiles((root_ + "/*.lib").c_str()), 3);
  EXPECT_EQ(std::string(list.GetFileName(0)), root_ + "/A.LIB");
  EXPECT_EQ(std::string(list.GetFileName(1)), root_ + "/b.lib");
  EXPECT_EQ(std::string(list.GetFileName(2)), root_ + "/sub.lib");
  EXPECT_EQ(list.GetFileName(3), nullptr);
  EXPECT_EQ(list.ListFiles((root_ + "/*.*").c_str()), 6);  // every name, no "." or ".."
  EXPECT_EQ(list.ListFiles((root_ + "/?.txt").c_str()), 1);
  // No match gives -1 rather than 0, and the names from the earlier listing are gone.
  EXPECT_EQ(list.ListFiles((root_ + "/*.none").c_str()), -1);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.ListFiles((root_ + "/missing/*").c_str()), -1);
  EXPECT_EQ(FileUtility::HasWildcard("a*"), 1);
  EXPECT_EQ(FileUtility::HasWildcard("a.b"), 0);

  // A "*" may stand for no characters at all, while "?" needs exactly one. Brackets are ordinary
  // characters: "[a]" matches the three characters "[A]", not a single letter.
  struct Match {
    const char *pattern, *name;
    bool matches;
  } matches[] = {{"*", "", true},      {"a*b", "aXXb", true}, {"a*b", "aXXc", false},    {"*.LIB", "x.lib", true},
                 {"a?c", "abc", true}, {"a?c", "ac", false},  {"*a*a*", "banana", true}, {"[a]", "[A]", true}};
  for (const Match& m : matches) EXPECT_EQ(FileUtility::Matches(m.pattern, m.name), m.matches) << m.pattern;

  FileTimeRecord t;
  ASSERT_EQ(FileUtility::GetFileTime(t, (root_ + "/c.txt").c_str()), 1);
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  // A pattern is accepted as well, and the call succeeds if some file matches it.
  EXPECT_EQ(FileUtility::GetFileTime(t, (root_ + "/*.txt").c_str()), 1);
  EXPECT_EQ(FileUtility::GetFileTime(t, (root_ + "/*.none").c_str()), 0);
  EXPECT_STREQ(StrFind("abcdef", "cd"), "cdef");
}

TEST(TempFileName, CountsTheLastThreeDigitsAndWraps) {
  // Counting is in hex and touches only the last three digits. The first digit stays, so 1FFF
  // wraps to 1000 and not to 2000. A name of another form starts again at 0001.
  struct Case {
    const char *before, *after;
  } cases[] = {
      {"", "temp0001.tmp"},
      {"temp0001.tmp", "temp0002.tmp"},
      {"temp0009.tmp", "temp000A.tmp"},
      {"temp000F.tmp", "temp0010.tmp"},
      {"temp0FFF.tmp", "temp0000.tmp"},
      {"temp1FFF.tmp", "temp1000.tmp"},
      {"other.tmp", "temp0001.tmp"},
      {"tempzzzz", "temp0001.tmp"},
  };
  for (const Case& c : cases) {
    kQC_String name(c.before);
    EXPECT_EQ(MakeTempFileName(name), 1);
    EXPECT_EQ(S(name), c.after) << c.before;
  }
  kQC_String name;
  // The first call turns the empty name into 0001, call 4095 reaches 0FFF, and call 4096 wraps to
  // 0000.
  for (int i = 0; i < 4096; ++i) MakeTempFileName(name);
  EXPECT_EQ(S(name), "temp0000.tmp");
}

}  // namespace
