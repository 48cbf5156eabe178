// Saving and closing the open workspace: the workspace file with its project
// configuration file, the questions for the modified workspace and documents, and
// the modified flags.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/serialize/VariablesChunk.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceOpen.h"
#include "qzstudio/workspace/WorkspaceProjectFile.h"
#include "qzstudio/workspace/WorkspaceSave.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

class DocumentFrame : public WorkspaceFrame {
 public:
  void AskSaveItemDocument(WorkspaceItem&) override {}
  void ActivateAnotherDocument(QZ3BaseDoc*) override {}
  int SaveItemDocument(const WorkspaceItem& item) override {
    saved.push_back(item.displayName);
    item.document->SetModifiedFlag(false);
    return 1;
  }
  void CloseItemDocument(const WorkspaceItem& item) override { closed.push_back(item.displayName); }
  std::vector<std::string> saved, closed;
};

void AddVariables(int count) {
  for (int i = 0; i < count; ++i) {
    AliasVariable variable;
    variable.kind = 'v';
    variable.tagName = ("Level" + std::to_string(i)).c_str();
    variable.description = "a level switch of the second filling line";
    GetProjectVariables().AddItem(&variable, true);
  }
}

class WorkspaceSaving : public ::testing::Test {
 protected:
  WorkspaceSaving() : tree_(store_) {
    previousBox_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          asked_.push_back(text);
          return int{answer_};
        });
    ws_.SetTreeCtrl(&tree_);
    ws_.SetFrame(&frame_);
    GetWorkspaceState().SetTargetName("Kestrel");
  }
  ~WorkspaceSaving() override {
    ws_.Close();
    ws_.SetFrame(nullptr);
    ws_.SetTreeCtrl(nullptr);
    GetProjectVariables().RemoveAllItems();
    GetWorkspaceState().ClearPaths();
    platform::SetMessageHandler(previousBox_);
  }

  // An open workspace with the sheet Main (its document modified) and the script Calc.
  void OpenPlant() {
    ws_.CreateDefaultTree(0, nullptr, 1);
    TreeNode project = kNoNode, sources = kNoNode;
    ws_.AddProject("Plant", &project, &sources);
    const std::string folder = folder_.path();
    ws_.AddSheetItem(nullptr, sources, "Main", (folder + "Main.dfb").c_str(), folder.c_str(), &sheet_, 1, 88);
    ws_.AddScriptItem(nullptr, sources, "Calc", (folder + "Calc.bas").c_str(), folder.c_str(), &script_, 2, 974);
    ws_.GetItemById(1)->SetOpened(1);
    ws_.GetItemById(2)->SetOpened(1);
    sheet_.SetModifiedFlag(true);
    GetWorkspaceState().SetFromWorkspaceFile(kQC_String(Path().c_str()));
    ws_.SetOpened(1);
    ws_.SetModified(1);
  }

  std::string Path() const { return folder_.path() + "plant.qzw"; }

  // The bytes of the two files after a save.
  struct Pair {
    std::string workspace, project;
  };
  // Two saves of the open workspace: with one variable, then with a second project
  // and two more variables.
  std::array<Pair, 2> SaveTwoVersions() {
    const std::string workspace = Path();
    const std::string project = WorkspaceProjectFilePath(workspace.c_str());
    std::array<Pair, 2> saved;
    AddVariables(1);
    EXPECT_EQ(SaveWorkspace(workspace.c_str()), 1);
    saved[0] = {qztest::ReadWholeFile(workspace), qztest::ReadWholeFile(project)};
    TreeNode project2 = kNoNode, sources2 = kNoNode;
    EXPECT_EQ(ws_.AddProject("Packing", &project2, &sources2), 1);
    AddVariables(2);
    EXPECT_EQ(SaveWorkspace(workspace.c_str()), 1);
    saved[1] = {qztest::ReadWholeFile(workspace), qztest::ReadWholeFile(project)};
    EXPECT_NE(saved[0].workspace, saved[1].workspace);
    EXPECT_NE(saved[0].project, saved[1].project);
    return saved;
  }

  MemoryTree store_;
  TreeControl tree_;
  WorkspaceManager& ws_ = GetWorkspaceManager();
  DocumentFrame frame_;
  QZ3BaseDoc sheet_, script_;
  qztest::TempFolder folder_;
  std::vector<std::string> asked_;
  platform::MessageAnswer answer_ = platform::kAnswerYes;
  platform::MessageHandler previousBox_;
};

TEST_F(WorkspaceSaving, SavedWithItsProjectFileAndOpenedAgain) {
  OpenPlant();
  AliasVariable speed;
  speed.kind = 'v';
  speed.tagName = "Speed";
  GetProjectVariables().AddItem(&speed, true);
  ASSERT_EQ(SaveWorkspace(Path().c_str()), 1);
  ws_.Close();
  GetProjectVariables().RemoveAllItems();

  ASSERT_EQ(OpenWorkspaceFile(Path().c_str()), kWorkspaceOpened);
  EXPECT_EQ(GetBuildWorkspace(), &ws_);
  ASSERT_EQ(GetProjectVariables().GetCount(), 1);
  EXPECT_STREQ(GetProjectVariables().Get(0)->tagName.GetSafeString(), "Speed");
  EXPECT_EQ(ws_.Items().size(), 2u);

  std::remove(WorkspaceProjectFilePath(Path().c_str()).c_str());
  EXPECT_EQ(OpenWorkspaceFile(Path().c_str()), kWorkspaceProjectMissing);
  EXPECT_EQ(GetBuildWorkspace(), nullptr) << "without its project the workspace is not the build's";
}

// Each workspace opens with its own watches alone: those of the workspace open
// before go, also when its project file is older than its watches chunk (version
// 100) or is cut short inside it.
TEST_F(WorkspaceSaving, AWorkspaceOpensWithItsOwnWatchesAlone) {
  OpenPlant();
  WatchManager& watches = GetWatchInfoManager().GetWatchManager();
  const auto watch = [&](std::initializer_list<const char*> references) {
    watches.RemoveAll();
    watches.EnsureDefaultSection();
    for (const char* reference : references) {
      WatchEntry entry;
      entry.reference = reference;
      entry.sectionMask = 1;
      watches.AddEntry(&entry);
    }
  };
  const std::string folder = folder_.path();
  const std::string a = Path(), b = folder + "packing.qzw", old = folder + "old.qzw", cut = folder + "cut.qzw";
  watch({"T1", "%QX80.0"});
  ASSERT_EQ(SaveWorkspace(a.c_str()), 1);
  watch({"C1"});
  ASSERT_EQ(SaveWorkspace(b.c_str()), 1);
  ws_.Close();
  for (const std::string& copy : {old, cut}) qztest::WriteWholeFile(copy, qztest::ReadWholeFile(b));
  {
    kQC_Stream s;
    ASSERT_TRUE(s.Open(WorkspaceProjectFilePath(old.c_str()).c_str(), kQC_Stream::kWrite));
    uint8_t header[258] = {};
    header[128] = 100;
    s.WriteExact(header, sizeof header);
    WriteChunkMarker(s, "@@CHUNK@@VARIABLES@@");
    AliasVariableList none;
    VariablesChunk_Serialize(s, none);
    s.Close();
  }
  const std::string project = qztest::ReadWholeFile(WorkspaceProjectFilePath(b.c_str()));
  const std::size_t chunk = project.find("@@CHUNK@@WATCHES@@");
  ASSERT_NE(chunk, std::string::npos);
  qztest::WriteWholeFile(WorkspaceProjectFilePath(cut.c_str()), project.substr(0, chunk + 40));

  const struct {
    const std::string& path;
    WorkspaceOpenResult result;
    std::vector<std::string> watched;
  } opened[] = {{a, kWorkspaceOpened, {"T1", "%QX80.0"}}, {b, kWorkspaceOpened, {"C1"}},
                {a, kWorkspaceOpened, {"T1", "%QX80.0"}}, {old, kWorkspaceOpened, {}},
                {a, kWorkspaceOpened, {"T1", "%QX80.0"}}, {cut, kWorkspaceProjectMissing, {}}};
  for (const auto& o : opened) {
    ws_.Close();
    EXPECT_EQ(OpenWorkspaceFile(o.path.c_str()), o.result) << o.path;
    std::vector<std::string> watched;
    for (int i = 0; i < watches.GetEntries().GetCount(); ++i)
      watched.emplace_back(watches.GetEntries().Get(i)->reference.GetSafeString());
    EXPECT_EQ(watched, o.watched) << o.path;
    EXPECT_NE(watches.FindSectionByName("Watch Section"), nullptr) << o.path;
  }
  watches.RemoveAll();
}

// A watch stays with its sheet when the workspace is saved and opened again, whatever
// its tree went through since it was opened: the sheets, then the script, take their
// numbers anew on every opening, in the order the file stores them (a folder's
// items before the sheets beside it). Watches on the first and the third of three
// sheets; then the second removed, the third moved into a folder, or a sheet added
// in a new folder: opened again, each watch names its own sheet.
TEST_F(WorkspaceSaving, WatchesStayWithTheirSheetsThroughATreeChangeSavedAndOpened) {
  ws_.CreateDefaultTree(0, nullptr, 1);
  TreeNode project = kNoNode, sources = kNoNode;
  ws_.AddProject("Plant", &project, &sources);
  const std::string folder = folder_.path();
  uint16_t id = 0;
  for (const char* name : {"first", "second", "third"})
    ws_.AddSheetItem(nullptr, sources, name, (folder + name + ".dfb").c_str(), folder.c_str(), nullptr, ++id, 88);
  ws_.AddScriptItem(nullptr, sources, "Calc", (folder + "Calc.bas").c_str(), folder.c_str(), nullptr, ++id, 974);
  GetWorkspaceState().SetFromWorkspaceFile(kQC_String(Path().c_str()));
  ws_.SetOpened(1);
  ASSERT_EQ(SaveWorkspace(Path().c_str()), 1);

  const auto sheetNode = [&](const char* name) {
    WorkspaceWalk walk(ws_);
    for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
      if (item->displayName == name) return item->treeNode;
    }
    return kNoNode;
  };
  const auto newFolder = [&] {
    TreeNode lines = kNoNode;
    EXPECT_EQ(ws_.AddFolder(ws_.GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode, "Lines", &lines), 1);
    return lines;
  };
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"the second removed", [&] { EXPECT_EQ(ws_.RemoveItem(sheetNode("second")), 1); }},
      {"the third moved into a folder", [&] { EXPECT_EQ(ws_.MoveItem(sheetNode("third"), newFolder()), 1); }},
      {"a sheet added in a new folder",
       [&] {
         EXPECT_EQ(ws_.AddSheetItem(nullptr, newFolder(), "fourth", (folder + "fourth.dfb").c_str(), folder.c_str(),
                                    nullptr, ws_.GetNewDocumentId(), 88),
                   1);
       }},
  };
  WatchManager& watches = GetWatchInfoManager().GetWatchManager();
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    ws_.Close();
    ASSERT_EQ(OpenWorkspaceFile(Path().c_str()), kWorkspaceOpened);
    for (const char* name : {"first", "third"}) {
      WatchEntry entry;
      entry.sheet = static_cast<int16_t>(ws_.GetItemByTreeItem(sheetNode(name))->documentId);
      entry.reference = name;
      entry.sectionMask = 1;
      watches.AddEntry(&entry);
    }
    c.make();
    const std::string changed = folder + "changed.qzw";
    ASSERT_EQ(SaveWorkspace(changed.c_str()), 1);
    ws_.Close();
    ASSERT_EQ(OpenWorkspaceFile(changed.c_str()), kWorkspaceOpened);
    std::vector<std::pair<std::string, std::string>> named;
    for (int i = 0; i < watches.GetEntries().GetCount(); ++i) {
      const WatchEntry& entry = *watches.GetEntries().Get(i);
      const WorkspaceItem* sheet = ws_.GetItemById(static_cast<uint16_t>(entry.sheet));
      named.emplace_back(entry.reference.GetSafeString(), sheet != nullptr ? sheet->displayName : "no item");
    }
    EXPECT_EQ(named, (std::vector<std::pair<std::string, std::string>>{{"first", "first"}, {"third", "third"}}));
  }
  watches.RemoveAll();
}

// Opening a workspace removes what saves killed before their commit left beside
// its files and documents, and nothing else.
TEST_F(WorkspaceSaving, OpeningRemovesWhatKilledSavesLeft) {
  OpenPlant();
  ASSERT_EQ(SaveWorkspace(Path().c_str()), 1);
  ws_.Close();
  const std::string folder = folder_.path();
  for (const char* name : {"plant.qzw.~k1Ll3d", "plant.pcf.~k1Ll3d", "Main.dfb.~k1Ll3d", "Calc.bas.~k1Ll3d"})
    qztest::WriteWholeFile(folder + name, "half");
  for (const char* name : {"Main.dfb.backup", "Other.dfb.~k1Ll3d"}) qztest::WriteWholeFile(folder + name, "keep");
  ASSERT_EQ(OpenWorkspaceFile(Path().c_str()), kWorkspaceOpened);
  std::vector<std::string> names;
  platform::ListFolder(folder, names);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Main.dfb.backup", "Other.dfb.~k1Ll3d", "plant.pcf", "plant.qzw"}));
}

class RecordingOutput : public OutputReceiver {
 public:
  void AddMessage(char, const char* text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// The pair as two saves left it, each file taken from either save: opening says so
// when the two were not saved together, and says nothing for a pair saved together
// or a project file that holds no stamp (written before stamps were kept).
TEST_F(WorkspaceSaving, OpeningSaysWhenTheTwoFilesWereNotSavedTogether) {
  OpenPlant();
  const std::string workspace = Path();
  const std::string project = WorkspaceProjectFilePath(workspace.c_str());
  const std::array<Pair, 2> saved = SaveTwoVersions();
  const std::string& firstWorkspace = saved[0].workspace;
  const std::string& firstProject = saved[0].project;
  const std::string& secondWorkspace = saved[1].workspace;
  const std::string& secondProject = saved[1].project;

  ArchivePlus emptyTree;
  ConfigurationArchive emptyArchive(emptyTree);
  ASSERT_EQ(emptyArchive.Initialize(), ArchivePlus::kOk);
  AliasVariableList variables;
  WatchManager watches;
  PinPropertiesList pins;
  ProjectConfiguration unstamped{variables, watches, pins, emptyArchive, {}};
  const std::string unstampedPath = folder_.path() + "unstamped.pcf";
  ASSERT_EQ(ProjectConfigurationFile_Save(unstampedPath.c_str(), unstamped), 1);
  const std::string unstampedProject = qztest::ReadWholeFile(unstampedPath);

  const struct {
    const std::string& workspaceBytes;
    const std::string& projectBytes;
    bool told;
  } kCases[] = {{secondWorkspace, secondProject, false},
                {firstWorkspace, firstProject, false},
                {secondWorkspace, firstProject, true},
                {firstWorkspace, secondProject, true},
                {secondWorkspace, unstampedProject, false}};
  ws_.Close();
  RecordingOutput output;
  SetOutputWnd(&output);
  for (const auto& c : kCases) {
    const std::size_t row = static_cast<std::size_t>(&c - kCases);
    qztest::WriteWholeFile(workspace, c.workspaceBytes);
    qztest::WriteWholeFile(project, c.projectBytes);
    output.lines.clear();
    EXPECT_EQ(OpenWorkspaceFile(workspace.c_str()), kWorkspaceOpened) << "row " << row;
    const bool told = std::any_of(output.lines.begin(), output.lines.end(), [&](const std::string& line) {
      return line.find(project + " was not saved together with " + workspace) != std::string::npos;
    });
    EXPECT_EQ(told, c.told) << "row " << row;
    EXPECT_LE(output.lines.size(), 1u) << "row " << row;
    ws_.Close();
  }
  SetOutputWnd(nullptr);
}

// A save stopped between its two renames leaves the new project file beside the old
// workspace file and the new workspace file as the save's temporary file: opening
// puts that file in place, so both are of the newer save, says so, and removes only
// what no longer belongs to the pair. A temporary file of another save does not match
// and changes nothing.
TEST_F(WorkspaceSaving, OpeningCompletesASaveStoppedBetweenItsRenames) {
  OpenPlant();
  const std::string workspace = Path();
  const std::string project = WorkspaceProjectFilePath(workspace.c_str());
  const std::array<Pair, 2> saved = SaveTwoVersions();
  const std::string& olderWorkspace = saved[0].workspace;
  const std::string& newerWorkspace = saved[1].workspace;
  const std::string& newerProject = saved[1].project;
  ws_.Close();
  GetProjectVariables().RemoveAllItems();

  RecordingOutput output;
  SetOutputWnd(&output);
  for (const bool newerLeft : {true, false}) {
    qztest::WriteWholeFile(workspace, olderWorkspace);
    qztest::WriteWholeFile(project, newerProject);
    const std::string half = workspace + ".~h4lf00";
    qztest::WriteWholeFile(half, newerWorkspace.substr(0, newerWorkspace.size() / 2));
    const std::string left = workspace + ".~n3wer0";
    if (newerLeft) qztest::WriteWholeFile(left, newerWorkspace);
    output.lines.clear();

    ASSERT_EQ(OpenWorkspaceFile(workspace.c_str()), kWorkspaceOpened) << newerLeft;
    ASSERT_EQ(output.lines.size(), 1u) << newerLeft;
    if (newerLeft) {
      EXPECT_EQ(qztest::ReadWholeFile(workspace), newerWorkspace);
      EXPECT_TRUE(WorkspaceProjectFileMatches(workspace.c_str()));
      EXPECT_NE(output.lines[0].find("the last save of " + workspace + " stopped between its two files"),
                std::string::npos)
          << output.lines[0];
      EXPECT_EQ(ws_.CountOfType(WSITEM_PROJECT), 2) << "the tree of the newer save is open";
    } else {
      EXPECT_EQ(qztest::ReadWholeFile(workspace), olderWorkspace);
      EXPECT_NE(output.lines[0].find(project + " was not saved together with " + workspace), std::string::npos)
          << output.lines[0];
    }
    EXPECT_EQ(qztest::ReadWholeFile(project), newerProject);
    EXPECT_EQ(GetProjectVariables().GetCount(), 3);
    EXPECT_FALSE(platform::PathExists(half));
    EXPECT_FALSE(platform::PathExists(left));
    ws_.Close();
    GetProjectVariables().RemoveAllItems();
  }
  SetOutputWnd(nullptr);
}

// Both files are written whole before either replaces its old self: a project file
// that cannot be written leaves the workspace file as it was, not a new workspace
// beside an old project file.
TEST_F(WorkspaceSaving, AProjectFileThatCannotBeWrittenLeavesBothFilesAsTheyWere) {
  OpenPlant();
  const std::string workspace = Path();
  const std::string project = WorkspaceProjectFilePath(workspace.c_str());
  ASSERT_EQ(SaveWorkspace(workspace.c_str()), 1);
  const std::string oldWorkspace = qztest::ReadWholeFile(workspace);
  const std::string oldProject = qztest::ReadWholeFile(project);
  TreeNode project2 = kNoNode, sources2 = kNoNode;
  ASSERT_EQ(ws_.AddProject("Packing", &project2, &sources2), 1);
  AddVariables(400);  // a project file far larger than the workspace file
  ws_.SetModified(1);
  constexpr std::size_t kLimit = 8192;
  ASSERT_LT(oldWorkspace.size() + 512, kLimit);

  int saved = -1;
  {
    const qztest::FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.Set());
    saved = SaveWorkspace(workspace.c_str());
  }

  EXPECT_EQ(saved, 0);
  EXPECT_EQ(qztest::ReadWholeFile(workspace), oldWorkspace);
  EXPECT_EQ(qztest::ReadWholeFile(project), oldProject);
  EXPECT_EQ(ws_.IsModified(), 1) << "nothing was saved";
  ASSERT_EQ(SaveWorkspace(workspace.c_str()), 1);
  EXPECT_GT(qztest::ReadWholeFile(project).size(), kLimit);
}

// Saves killed at any point: a child process saves two versions of the workspace in
// turn until it is killed at a random moment; after each kill the workspace opens
// with both files of one save, each whole. The figures say how often a kill fell
// between the two renames (the pair on the disk mixed until the open completed it);
// --gtest_repeat runs more kills.
TEST_F(WorkspaceSaving, KilledSavesLeaveOnePairThatOpens) {
  constexpr int kKills = 40;
  OpenPlant();
  const std::string workspace = Path();
  const auto makeVersion = [this](int version) {
    ws_.RenameItem(ws_.GetItemByType(WSITEM_PROJECT), version == 0 ? "Plant" : "Packing");
    GetProjectVariables().RemoveAllItems();
    AddVariables(1 + version);
    ws_.SetModified(1);
  };
  std::set<std::string> versions;
  const auto started = std::chrono::steady_clock::now();
  for (int version : {0, 1}) {
    makeVersion(version);
    ASSERT_EQ(SaveWorkspace(workspace.c_str()), 1);
    versions.insert(qztest::ReadWholeFile(workspace));
  }
  const auto save = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_EQ(versions.size(), 2u);

  RecordingOutput output;
  SetOutputWnd(&output);
  std::mt19937 rng(98);
  int mixedOnDisk = 0;
  int completed = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int version = 0;; version ^= 1) {
        makeVersion(version);
        SaveWorkspace(workspace.c_str());
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % (2 * save.count() + 1)));
    ::kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);

    ws_.Close();
    ASSERT_EQ(LoadWorkspaceProjectFile(workspace.c_str()), 1) << "kill " << kill;
    if (!WorkspaceProjectFileMatches(workspace.c_str())) ++mixedOnDisk;
    output.lines.clear();
    ASSERT_EQ(OpenWorkspaceFile(workspace.c_str()), kWorkspaceOpened) << "kill " << kill;
    ASSERT_TRUE(WorkspaceProjectFileMatches(workspace.c_str())) << "kill " << kill;
    ASSERT_EQ(versions.count(qztest::ReadWholeFile(workspace)), 1u) << "kill " << kill;
    for (const std::string& line : output.lines) {
      ASSERT_NE(line.find("stopped between its two files"), std::string::npos) << "kill " << kill << ": " << line;
      ++completed;
    }
  }
  SetOutputWnd(nullptr);
  std::printf(
      "%d kills during saves of %lld us: %d left the pair mixed on the disk, %d completed on opening, 0 mixed "
      "after opening\n",
      kKills, static_cast<long long>(save.count() / 2), mixedOnDisk, completed);
  EXPECT_EQ(completed, mixedOnDisk);
}

TEST_F(WorkspaceSaving, AClosedWorkspaceOrNoPathWritesNothing) {
  OpenPlant();
  EXPECT_EQ(SaveWorkspace(""), 0);
  ws_.Close();
  EXPECT_EQ(SaveWorkspace(Path().c_str()), 0) << "the closed workspace's files stay";
  EXPECT_FALSE(platform::PathExists(Path()));
  EXPECT_FALSE(platform::PathExists(WorkspaceProjectFilePath(Path().c_str())));
}

TEST_F(WorkspaceSaving, ModifiedFlags) {
  OpenPlant();
  EXPECT_EQ(WorkspaceModifiedFlags(), kWorkspaceModified | kDocumentModified);
  sheet_.SetModifiedFlag(false);
  EXPECT_EQ(WorkspaceModifiedFlags(), kWorkspaceModified);
  ws_.SetModified(0);
  script_.SetModifiedFlag(true);
  EXPECT_EQ(WorkspaceModifiedFlags(), kDocumentModified);
}

TEST_F(WorkspaceSaving, ClosingAsksSavesAndClosesEverything) {
  OpenPlant();
  answer_ = platform::kAnswerNo;
  EXPECT_EQ(CloseWorkspace(false, true), 1);
  EXPECT_EQ(asked_, (std::vector<std::string>{
                        "Workspace was touched but not saved,\nwould you save?",
                        "Document " + folder_.path() + "Main.dfb was touched but not saved,\nwould you save?"}));
  EXPECT_TRUE(frame_.saved.empty());
  EXPECT_EQ(frame_.closed, (std::vector<std::string>{"Main", "Calc"}));
  EXPECT_FALSE(platform::PathExists(Path())) << "No keeps the old files";
  EXPECT_EQ(ws_.IsEmpty(), 1);
  EXPECT_EQ(GetBuildWorkspace(), nullptr);

  frame_ = DocumentFrame{};
  asked_.clear();
  OpenPlant();
  answer_ = platform::kAnswerYes;
  EXPECT_EQ(CloseWorkspace(false, true), 1);
  EXPECT_EQ(asked_.size(), 2u);
  EXPECT_EQ(frame_.saved, std::vector<std::string>{"Main"});
  EXPECT_TRUE(platform::PathExists(Path()));
  EXPECT_TRUE(platform::PathExists(WorkspaceProjectFilePath(Path().c_str())));
}

TEST_F(WorkspaceSaving, SaveAllSavesWithoutAskingAndClosesNothing) {
  OpenPlant();
  EXPECT_EQ(CloseWorkspace(true, false), 1);
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(frame_.saved, std::vector<std::string>{"Main"});
  EXPECT_TRUE(frame_.closed.empty());
  EXPECT_TRUE(platform::PathExists(Path()));
  EXPECT_EQ(ws_.IsModified(), 0);
  EXPECT_EQ(ws_.IsEmpty(), 0);
  EXPECT_EQ(GetBuildWorkspace(), &ws_);
}

}  // namespace
