// The watch dialogs, the online value and I/O dialogs and the register windows,
// offscreen, with message boxes answered by script and a fake live-control thread:
// the test takes the requests from subscriber 1000's queue and posts the replies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "commons/os/dispatcher.h"
#include "commons/records/LittleEndian.h"
#include "platform/MessageBox.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/RegisterWriteRequest.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/IOTypeSelector.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DChangeIOStatus.h"
#include "qzstudio/dialogs/qt/DChangeIOType.h"
#include "qzstudio/dialogs/qt/DChangeOnTheFlyValue.h"
#include "qzstudio/dialogs/qt/DRegCtrl.h"
#include "qzstudio/dialogs/qt/DWatchProperties.h"
#include "qzstudio/dialogs/qt/DWatchSections.h"
#include "qzstudio/dialogs/qt/DWriteRegisters.h"
#include "qzstudio/dialogs/qt/IOTypePicture.h"
#include "qzstudio/dialogs/qt/RegisterControls.h"
#include "qzstudio/dialogs/qt/tests/DialogTestSupport.h"
#include "qzstudio/dialogs/tests/WatchSectionLists.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/watches/WatchInfoManager.h"

namespace {

using dialogstest::Click;
using dialogstest::Control;
using dialogstest::Type;
using Bytes = std::vector<uint8_t>;

// One message taken from the live-control queue; `data` is cut to the length that was sent, so its
// size can be trusted by Get.
struct Request {
  uint16_t code = 0;
  uint16_t sender = 0;
  Bytes data;
};

// Reads a little-endian value at byte `at`. A message too short for it gives zero instead of a
// read past the end: a uint16_t at 6 needs at least 8 bytes.
template <class T>
T Get(const Bytes& bytes, std::size_t at) {
  return bytes.size() >= at + sizeof(T) ? DecodeLittleEndian<T>(bytes.data() + at) : T{};
}

// The dialogs work on process-wide objects: the dispatcher, the register write list, the
// controller status and the watch manager. The constructor and destructor empty or reset what the
// tests touch, so that one test doesn't see the leftovers of another.
class OnlineDialogsTest : public ::testing::Test {
 protected:
  // With `liveControl` the live-control thread's queue exists.
  explicit OnlineDialogsTest(bool liveControl = true) {
    SetUiLanguage(kUiLanguageEnglish);
    RegisterConfigurationDialogs();
    // Each box is answered with OK at once and its text kept, so no test blocks on a message. The
    // handler captures `this`, which is why the destructor has to put the previous one back.
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          shown_.push_back(text);
          return int{platform::kAnswerOk};
        });
    // No window is given for the queue; the tests play the thread and take the requests out
    // themselves with Drain.
    if (liveControl) GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 20);
    Drain();
    GetRegisterWriteList().RemoveAll();
  }
  ~OnlineDialogsTest() override {
    // The queue is emptied before its subscription ends, while it can still be reached through the
    // dispatcher.
    Drain();
    GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
    GetRegisterWriteList().RemoveAll();
    GetPLCStatus().runState = 0;
    GetWatchInfoManager().RemoveAll();
    platform::SetMessageHandler(previous_);
  }

  // The requests the dialogs queued for the live-control thread.
  std::vector<Request> Drain() {
    std::vector<Request> requests;
    DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
    // Without a queue there is nothing to take, which lets the fixture call Drain in the offline
    // tests as well.
    if (queue == nullptr) return requests;
    Request r;
    // One buffer of the largest request size serves all the pops; only the first `length` bytes
    // are copied out, so remains of a longer earlier message don't show.
    r.data.resize(kLiveControlMaxRequest);
    uint16_t length = 0;
    // Pop gives 1 for as long as it delivers a message, so the queue is empty afterwards and the
    // next Drain sees only what was sent in between.
    while (queue->Pop(&r.code, &r.sender, r.data.data(), &length, kLiveControlMaxRequest) == 1) {
      requests.push_back({r.code, r.sender, Bytes(r.data.begin(), r.data.begin() + length)});
    }
    return requests;
  }
  // Answers a dialog as the live-control thread does, and lets it handle the answer.
  static int Answer(uint16_t subscriber, uint16_t code, const Bytes& reply) {
    // The result tells whether anyone took the reply: the tests expect 1 for an open dialog and 0
    // once it has closed.
    const int posted = GetDispatcher().Post(subscriber, SUBSCRIBER_LIVECONTROL, code, reply.data(),
                                            static_cast<uint16_t>(reply.size()));
    // The dialog handles the reply in its event loop; without this the checks that follow would
    // still see the state before the answer.
    QApplication::processEvents();
    return posted;
  }
  static Bytes WordsReply(uint8_t status, std::vector<uint16_t> words) {
    // Byte 0 is the status, the word count is at 4 and the words start at 6. The 134 bytes hold up
    // to 64 words (6 + 2 * 64), so callers must not pass more.
    Bytes reply(134, 0);
    reply[0] = status;
    EncodeLittleEndian(static_cast<uint16_t>(words.size()), reply.data() + 4);
    for (std::size_t i = 0; i < words.size(); ++i) EncodeLittleEndian(words[i], reply.data() + 6 + 2 * i);
    return reply;
  }
  static Bytes BitReply(uint8_t status, uint32_t value) {
    // The status is byte 0 and the bit's value a 32-bit number at 12, the last four of the 16
    // bytes.
    Bytes reply(16, 0);
    reply[0] = status;
    EncodeLittleEndian(value, reply.data() + 12);
    return reply;
  }

  // The texts of the boxes in the order they were raised. Nothing empties it during a test except
  // the test's own clear().
  std::vector<std::string> shown_;
  platform::MessageHandler previous_;
};

// Qt also reports a control as disabled when a parent of it is disabled.
bool Enabled(const DialogControls& dialog, int id) { return Control<QWidget>(dialog, id)->isEnabled(); }

std::string Text(const DialogControls& dialog, int id) {
  std::string text;
  dialog.GetControlText(id, text);
  return text;
}

using qztest::AddSection;
using qztest::Codes;

// ------------------------------------------------------------------ watch dialogs

// The steps a user takes in the sections dialog, each with the box it raises and the
// codes the copy holds after it.
TEST_F(OnlineDialogsTest, WatchSectionsStepByStep) {
  WatchManager& live = GetWatchInfoManager().GetWatchManager();
  DWatchSections dialog(nullptr, live);
  AddSection(dialog.Sections(), 0, "Watch Section");
  AddSection(dialog.Sections(), 1, "Pumps");
  AddSection(dialog.Sections(), 2, "Valves");
  dialog.show();
  kQC_ListCtrl* list = dialog.List();
  // Rows move up when a section is removed, so sections are picked by code: once section 1 is
  // gone, code 2 stands in row 1.
  const auto select = [&](int code) { list->SelectRow(list->FindRowByData(code)); };
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* box;
    std::vector<int> codes;
  };
  // The steps share one dialog and each starts from what the one before left, so their order
  // matters. After both removals only code 0 is left, and the new section gets code 1 again. The
  // default section, code 0, can't be removed and also survives Remove All.
  const std::vector<Step> steps = {
      {"remove 1",
       [&] {
         select(1);
         Click(dialog, DWatchSections::kIdRemove);
       },
       nullptr,
       {0, 2}},
      {"remove 2",
       [&] {
         select(2);
         Click(dialog, DWatchSections::kIdRemove);
       },
       nullptr,
       {0}},
      {"new",
       [&] {
         Click(dialog, DWatchSections::kIdNew);
         Type(dialog, DWatchSections::kIdName, "Heaters");
         Click(dialog, DWatchSections::kIdUpdate);
       },
       nullptr,
       {0, 1}},
      {"the default",
       [&] {
         select(0);
         Click(dialog, DWatchSections::kIdRemove);
       },
       "Can't remove the default watch section",
       {0, 1}},
      {"remove all", [&] { Click(dialog, DWatchSections::kIdRemoveAll); }, nullptr, {0}},
  };
  for (const Step& step : steps) {
    shown_.clear();
    step.run();
    EXPECT_EQ(Codes(dialog.Sections()), step.codes) << step.what;
    EXPECT_EQ(list->GetRowCount(), static_cast<int>(step.codes.size())) << step.what;
    // A step without a box expects an empty list, so an unexpected message fails the step too.
    const std::vector<std::string> box = step.box ? std::vector<std::string>{step.box} : std::vector<std::string>{};
    EXPECT_EQ(shown_, box) << step.what;
  }
  EXPECT_EQ(list->GetCellText(0, 1), "Watch Section");
  EXPECT_EQ(list->GetCellText(0, 2), "0");

  // A section that holds a watch of the live manager stays.
  Click(dialog, DWatchSections::kIdNew);
  Type(dialog, DWatchSections::kIdName, "Fans");
  Click(dialog, DWatchSections::kIdUpdate);
  WatchEntry watch;
  // A watch names its sections by bits, one per code: bit 1 puts it into section 1, which is the
  // code "Fans" got after Remove All had left only the default.
  watch.sectionMask = 1u << 1;
  // The watch is added while the dialog is already open, so the dialog has to ask the live manager
  // when Remove is clicked.
  live.AppendEntry(&watch);
  select(1);
  shown_.clear();
  Click(dialog, DWatchSections::kIdRemove);
  EXPECT_EQ(shown_, std::vector<std::string>{"This section contains watches, remove all the watches before delete"});
  EXPECT_EQ(Codes(dialog.Sections()), (std::vector<int>{0, 1}));

  // Thirty-two sections are the most.
  for (uint8_t code = 2; code < 32; ++code) AddSection(dialog.Sections(), code, "More");
  shown_.clear();
  Click(dialog, DWatchSections::kIdNew);
  EXPECT_EQ(shown_, std::vector<std::string>{"Sorry, max number of sections reached"});
  EXPECT_TRUE(Enabled(dialog, 1));  // still idle
}

TEST_F(OnlineDialogsTest, WatchSectionsModesEnableTheirControls) {
  DWatchSections dialog(nullptr, GetWatchInfoManager().GetWatchManager());
  AddSection(dialog.Sections(), 0, "Watch Section");
  AddSection(dialog.Sections(), 1, "Pumps");
  dialog.show();
  EXPECT_FALSE(Enabled(dialog, DWatchSections::kIdName));
  EXPECT_FALSE(Enabled(dialog, DWatchSections::kIdModify));
  dialog.List()->SelectRow(1);
  EXPECT_TRUE(Enabled(dialog, DWatchSections::kIdModify));
  EXPECT_EQ(Text(dialog, DWatchSections::kIdName), "Pumps");
  Click(dialog, DWatchSections::kIdNew);
  // OK stays disabled while a new name is being entered, so the dialog can't be accepted with a
  // half-made section.
  EXPECT_FALSE(Enabled(dialog, 1));
  EXPECT_FALSE(Enabled(dialog, DWatchSections::kIdNew));
  // Type replaces what the field held, so each of these calls starts the name afresh.
  Type(dialog, DWatchSections::kIdName, "Pumps");
  EXPECT_FALSE(Enabled(dialog, DWatchSections::kIdUpdate));  // an existing name, same case
  Type(dialog, DWatchSections::kIdName, "pumps");
  // Names are compared with their case, so "pumps" may stand beside "Pumps".
  EXPECT_TRUE(Enabled(dialog, DWatchSections::kIdUpdate));
  Type(dialog, DWatchSections::kIdName, "Pu!mps");  // the edit drops what a name may not hold
  EXPECT_EQ(Text(dialog, DWatchSections::kIdName), "Pumps");

  // Only Update leaves the mode of a new name.
  Type(dialog, DWatchSections::kIdName, "Fans");
  Click(dialog, DWatchSections::kIdUpdate);
  EXPECT_EQ(dialog.Edit().GetMode(), WatchSectionsEdit::kIdle);
  // Rows 0 and 1 were taken, so the new section is in row 2, and Update leaves it selected.
  EXPECT_EQ(dialog.List()->GetSelectedRow(), 2);
  dialog.List()->SelectRow(1);
  Click(dialog, DWatchSections::kIdModify);
  Type(dialog, DWatchSections::kIdName, "Pumps");
  EXPECT_TRUE(Enabled(dialog, DWatchSections::kIdUpdate));  // renaming may keep a name
}

TEST_F(OnlineDialogsTest, WatchSectionsCancelKeepsAndOkGivesBack) {
  WatchSectionList sections;
  AddSection(sections, 0, "Watch Section");
  AddSection(sections, 1, "Pumps");
  // Cancel goes first because OK changes `sections`: the other way round, the second run would
  // have no row 1 left to remove.
  for (const int button : {2, 1}) {
    ScopedModalScript script([&](QDialog& shown) {
      // A cast to a reference throws if the table opened another dialog, so the test fails instead
      // of working on the wrong type.
      auto& dialog = dynamic_cast<DWatchSections&>(shown);
      dialog.List()->SelectRow(1);
      Click(dialog, DWatchSections::kIdRemove);
      Click(dialog, button);
    });
    const int result = GetDialogTable().Run(kDialogWatchSections, nullptr, sections);
    EXPECT_EQ(result, button == 1 ? QDialog::Accepted : QDialog::Rejected);
    // The dialog removed the section both times, so the list left whole by Cancel shows that it
    // works on a copy until OK.
    EXPECT_EQ(Codes(sections), (button == 1 ? std::vector<int>{0} : std::vector<int>{0, 1}));
  }
}

TEST_F(OnlineDialogsTest, WatchPropertiesEnableAndComment) {
  struct Case {
    bool enable;
    std::string comment;
    int button;
    int32_t kind;
    std::string kept;
  };
  const std::string long128(128, 'c');
  // Enable is stored as kind 1 or 0. Cancel drops both changes, and a comment of 128 characters is
  // cut to 127.
  const Case cases[] = {
      {true, "Pump 1 pressure", 1, 1, "Pump 1 pressure"},
      {false, "x/y = 3 %", 1, 0, "x/y = 3 %"},
      {false, "Cancelled", 2, 1, "old"},
      {true, long128, 1, 1, std::string(127, 'c')},
  };
  for (const Case& c : cases) {
    WatchEntry entry;
    entry.kind = 1;
    entry.description = "old";
    // Bits 0 and 2 are set, so a dialog that rebuilt the entry instead of editing it would be
    // noticed by the check of the mask below.
    entry.sectionMask = 5;
    ScopedModalScript script([&](QDialog& shown) {
      auto& dialog = dynamic_cast<DWatchProperties&>(shown);
      EXPECT_EQ(Text(dialog, DWatchProperties::kIdComment), "old");
      EXPECT_EQ(dialog.GetCheck(DWatchProperties::kIdEnable), 1);
      dialog.SetCheck(DWatchProperties::kIdEnable, c.enable ? 1 : 0);
      Type(dialog, DWatchProperties::kIdComment, c.comment.c_str());
      Click(dialog, c.button);
    });
    GetDialogTable().Run(kDialogWatchProperties, nullptr, entry);
    EXPECT_EQ(entry.kind, c.kind) << c.comment;
    EXPECT_EQ(std::string(entry.description.GetSafeString()), c.kept) << c.comment;
    EXPECT_EQ(entry.sectionMask, 5u);
  }
}

// ------------------------------------------------------------------ value and I/O status

TEST_F(OnlineDialogsTest, ValueDialogShowsRepliesByTheirWordCount) {
  struct Case {
    const char* what;
    int width;
    Bytes reply;
    const char* shown;
  };
  // The word count of the reply decides the form, not the width set before: one word is unsigned
  // (65535), two are a signed 32-bit number (-1). The low word comes first, so {0, 1} is 0 + 1 *
  // 65536 = 65536 even at width 16. A failed reply shows 0, whatever words it carries.
  const Case cases[] = {
      {"a word", 16, WordsReply(0, {0xFFFF}), "65535"},
      {"a pair", 32, WordsReply(0, {0xFFFF, 0xFFFF}), "-1"},
      {"a pair at width 16", 16, WordsReply(0, {0x0000, 0x0001}), "65536"},
      {"failed", 16, WordsReply(255, {0x1234}), "0"},
  };
  for (const Case& c : cases) {
    DChangeOnTheFlyValue dialog(nullptr);
    dialog.SetWordNumber(21);
    dialog.SetReference("Speed");
    dialog.SetAddress("%MW21");
    dialog.SetWidth(c.width);
    dialog.show();
    EXPECT_EQ(Text(dialog, DChangeOnTheFlyValue::kIdReference), "Speed");
    EXPECT_EQ(Text(dialog, DChangeOnTheFlyValue::kIdAddress), "%MW21");
    // Showing the dialog already sends the first read, without any click.
    const std::vector<Request> requests = Drain();
    ASSERT_EQ(requests.size(), 1u) << c.what;
    EXPECT_EQ(requests[0].code, REQ_LIVECONTROLMSG_READ_WORDS);
    EXPECT_EQ(requests[0].sender, SUBSCRIBER_ONLINE_VALUE_DIALOG);
    EXPECT_EQ(Get<uint16_t>(requests[0].data, 4), 21);
    // The count is in words of 16 bits: width 16 asks for one and width 32 for two.
    EXPECT_EQ(Get<uint16_t>(requests[0].data, 6), c.width / 16);
    // Exit stays disabled while the read is unanswered; a failed answer enables it just as a good
    // one does.
    EXPECT_FALSE(Enabled(dialog, DChangeOnTheFlyValue::kIdExit));
    EXPECT_EQ(Answer(SUBSCRIBER_ONLINE_VALUE_DIALOG, 1003, c.reply), 1);
    EXPECT_EQ(Text(dialog, DChangeOnTheFlyValue::kIdValue), c.shown) << c.what;
    EXPECT_TRUE(Enabled(dialog, DChangeOnTheFlyValue::kIdExit)) << c.what;
    dialog.accept();
    // Closed: a late reply finds no subscriber.
    EXPECT_EQ(Answer(SUBSCRIBER_ONLINE_VALUE_DIALOG, 1003, c.reply), 0);
  }
}

TEST_F(OnlineDialogsTest, ValueDialogWritesWhatFitsTheWidth) {
  DChangeOnTheFlyValue dialog(nullptr);
  dialog.SetWordNumber(30);
  dialog.show();
  // The read sent on opening is taken away here, so that the later counts cover only what Apply
  // sends.
  Drain();
  Answer(SUBSCRIBER_ONLINE_VALUE_DIALOG, 1003, WordsReply(0, {7}));
  Type(dialog, DChangeOnTheFlyValue::kIdValue, "70000");
  Click(dialog, DChangeOnTheFlyValue::kIdApply);
  // The range joins the signed and the unsigned reading of a word, so both -1 and 65535 are taken.
  // 70000 fits neither: it is refused before anything is sent, and Apply stays enabled for another
  // try.
  EXPECT_EQ(shown_, std::vector<std::string>{"Enter a whole number from -32768 to 65535"});
  EXPECT_TRUE(Drain().empty());
  EXPECT_TRUE(Enabled(dialog, DChangeOnTheFlyValue::kIdApply));

  Type(dialog, DChangeOnTheFlyValue::kIdValue, "-1");
  Click(dialog, DChangeOnTheFlyValue::kIdApply);
  std::vector<Request> requests = Drain();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, REQ_LIVECONTROLMSG_WRITE_WORDS);
  // A write has the count at 4 and the word number at 6, the reverse of the order in a read
  // request.
  EXPECT_EQ(Get<uint16_t>(requests[0].data, 4), 1);   // count
  EXPECT_EQ(Get<uint16_t>(requests[0].data, 6), 30);  // word
  // The typed -1 goes out as its 16-bit pattern 0xFFFF.
  EXPECT_EQ(Get<uint16_t>(requests[0].data, 8), 0xFFFF);
  EXPECT_EQ(Get<uint16_t>(requests[0].data, 128), 0xFFFF);
  EXPECT_FALSE(Enabled(dialog, DChangeOnTheFlyValue::kIdApply));
  EXPECT_FALSE(Enabled(dialog, DChangeOnTheFlyValue::kIdExit));
  // A successful write doesn't change the shown value by itself; it makes the dialog read the word
  // back.
  Answer(SUBSCRIBER_ONLINE_VALUE_DIALOG, 1004, Bytes{0, 0, 0, 0});
  requests = Drain();
  ASSERT_EQ(requests.size(), 1u);  // the read that follows
  EXPECT_EQ(requests[0].code, REQ_LIVECONTROLMSG_READ_WORDS);
  Answer(SUBSCRIBER_ONLINE_VALUE_DIALOG, 1003, WordsReply(0, {0xFFFF}));
  // What was typed as -1 comes back as 65535, because a single word is shown unsigned.
  EXPECT_EQ(Text(dialog, DChangeOnTheFlyValue::kIdValue), "65535");
}

class OfflineDialogsTest : public OnlineDialogsTest {
 protected:
  // Leaves out the subscription, so no queue is made for the live-control thread.
  OfflineDialogsTest() : OnlineDialogsTest(false) {}
};

// The live-control thread never ran: nothing is sent, and Exit stays disabled (Esc
// leaves the dialog).
TEST_F(OfflineDialogsTest, ValueDialogWithoutTheLiveControlQueueSendsNothing) {
  // A queue made earlier in the same process may still exist, and then the case without one can't
  // be set up.
  if (GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL) != nullptr) {
    GTEST_SKIP() << "an earlier test of this process made the live-control queue";
  }
  DChangeOnTheFlyValue dialog(nullptr);
  dialog.show();
  EXPECT_FALSE(Enabled(dialog, DChangeOnTheFlyValue::kIdExit));
  // Apply must cope with the missing queue: it may neither create it nor enable Exit.
  Click(dialog, DChangeOnTheFlyValue::kIdApply);
  EXPECT_FALSE(Enabled(dialog, DChangeOnTheFlyValue::kIdExit));
  EXPECT_EQ(GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL), nullptr);
  dialog.reject();
}

TEST_F(OnlineDialogsTest, IOStatusFollowsItsReplies) {
  DChangeIOStatus dialog(nullptr);
  dialog.SetWordNumber(20);
  dialog.SetBitNumber(3);
  dialog.show();
  EXPECT_EQ(Text(dialog, DChangeIOStatus::kIdWordAndBit), "Word 20, Bit 3");
  std::vector<Request> requests = Drain();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, REQ_LIVECONTROLMSG_READ_BIT);
  // Unlike the word requests, a bit request carries its word and bit as 32-bit numbers from byte
  // 0.
  EXPECT_EQ(Get<uint32_t>(requests[0].data, 0), 20u);
  EXPECT_EQ(Get<uint32_t>(requests[0].data, 4), 3u);
  struct Step {
    uint16_t code;
    Bytes reply;
    int set;  // check state of SET after it
    std::size_t requests;
  };
  // The steps build on each other. A good read (1001) sets the buttons, a failed one leaves them
  // although its value differs. A good write (1002) sends one new read, a failed one sends none.
  // Code 1005 is ignored: its value of 1 doesn't set SET.
  const Step steps[] = {
      {1001, BitReply(0, 1), 1, 0}, {1001, BitReply(255, 0), 1, 0}, {1001, BitReply(0, 0), 0, 0},
      {1002, BitReply(0, 0), 0, 1}, {1002, BitReply(255, 0), 0, 0}, {1005, BitReply(0, 1), 0, 0},
  };
  for (const Step& step : steps) {
    Answer(SUBSCRIBER_FORCE_IO_DIALOG, step.code, step.reply);
    EXPECT_EQ(dialog.GetCheck(DChangeIOStatus::kIdSet), step.set) << step.code;
    // SET and RESET are a pair, so exactly one of them is checked after each reply.
    EXPECT_EQ(dialog.GetCheck(DChangeIOStatus::kIdReset), 1 - step.set) << step.code;
    EXPECT_EQ(Drain().size(), step.requests) << step.code;
  }
  dialog.SetCheck(DChangeIOStatus::kIdSet, 1);
  Click(dialog, DChangeIOStatus::kIdApply);
  requests = Drain();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, REQ_LIVECONTROLMSG_WRITE_BIT);
  EXPECT_EQ(Get<uint32_t>(requests[0].data, 8), 1u);
  EXPECT_TRUE(Enabled(dialog, DChangeIOStatus::kIdApply));  // requests may wait side by side
  dialog.accept();
  EXPECT_EQ(Answer(SUBSCRIBER_FORCE_IO_DIALOG, 1001, BitReply(0, 1)), 0);
}

// ------------------------------------------------------------------ I/O type

QRgb PixelOf(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

TEST_F(OnlineDialogsTest, IOTypeFramesTheCurrentKindAndFollowsTheMouse) {
  // The code is looked up by name, then pinned to 100 below, because the frame's place is worked
  // out for that kind.
  IOTypeRequest request{DChangeIOType::GetTypeCode("INPUT")};
  ASSERT_EQ(request.type, 100);
  DChangeIOType dialog(nullptr);
  dialog.SetCurrentType(request.type);
  dialog.show();
  IOTypePicture* selector = dialog.Selector();
  const QImage image = selector->grab().toImage();
  // The last two arguments are row and column, counted from 0; the current kind is in row 3,
  // column 2.
  const platform::Rect frame = IOType_CellFrame(selector->PictureOrigin(), 3, 2);
  int framed = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Right and bottom lie just outside the frame. A pixel belongs to it when it is inside the
      // rectangle and within two pixels of an edge.
      const bool inFrame = x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom &&
                           (x < frame.left + 2 || x >= frame.right - 2 || y < frame.top + 2 || y >= frame.bottom - 2);
      const bool blue = PixelOf(image, x, y) == IOTypePicture::kCurrentColour;
      EXPECT_EQ(blue, inFrame) << x << "," << y;
      framed += blue ? 1 : 0;
      // The first wrong pixel ends the test; a shifted frame would otherwise report every
      // differing pixel.
      if (blue != inFrame) return;
    }
  }
  // The cell is 40 by 24 pixels: two full-width bars of 40 * 2, and two sides of 20 * 2, since the
  // bars already cover four of the 24 rows. That makes 240.
  EXPECT_EQ(framed, 2 * 40 * 2 + 2 * 20 * 2);

  // An empty cell: an orange frame, no description, and a click changes nothing.
  const platform::Point origin = selector->PictureOrigin();
  // Ten pixels into the cell of column 1 and row 2; with four cells to a row its index is 2 * 4 +
  // 1 = 9.
  const QPoint empty(origin.x + 40 * 1 + 10, origin.y + 24 * 2 + 10);
  // The mouse visits a cell with a kind first, so the empty description afterwards shows that the
  // text was cleared and not just never set.
  selector->MoveTo(QPoint(origin.x + 5, origin.y + 5));
  EXPECT_EQ(Text(dialog, DChangeIOType::kIdDescription), "OUTPUT_R - IEC/CEI 1131-3 Reset OUTPUT");
  selector->MoveTo(empty);
  EXPECT_EQ(selector->HoverCell(), 2 * 4 + 1);
  EXPECT_EQ(Text(dialog, DChangeIOType::kIdDescription), "");
  const QImage hovered = selector->grab().toImage();
  const platform::Rect emptyFrame = IOType_CellFrame(origin, 2, 1);
  // Five pixels below the top corner, so the sample lies on the left side of the frame alone.
  EXPECT_EQ(PixelOf(hovered, emptyFrame.left, emptyFrame.top + 5), IOTypePicture::kHoverColour);
  selector->ReleaseAt(empty);
  EXPECT_EQ(dialog.GetCurrentType(), 100);
  // Left of the picture is outside every cell.
  selector->MoveTo(QPoint(origin.x - 5, origin.y + 5));
  EXPECT_FALSE(selector->HoverCell().has_value());
  // A kind's cell: it becomes the current kind, and OK hands it back.
  ScopedModalScript script([&](QDialog& shown) {
    auto& typeDialog = dynamic_cast<DChangeIOType&>(shown);
    // The table opens a dialog of its own, so the origin is taken from its selector and not from
    // the one above.
    const platform::Point o = typeDialog.Selector()->PictureOrigin();
    // Both points lie in column 3 and row 3: 24 * 4 - 20 = 76 and 24 * 3 + 5 = 77 fall between 72
    // and 95.
    QTest::mouseMove(typeDialog.Selector(), QPoint(o.x + 40 * 3 + 5, o.y + 24 * 4 - 20));
    QTest::mouseClick(typeDialog.Selector(), Qt::LeftButton, {}, QPoint(o.x + 40 * 3 + 5, o.y + 24 * 3 + 5));
    Click(typeDialog, 1);
  });
  EXPECT_EQ(GetDialogTable().Run(kDialogChangeIOType, nullptr, request), QDialog::Accepted);
  EXPECT_EQ(request.type, 110);
  std::string name;
  EXPECT_EQ(DChangeIOType::GetTypeName(request.type, name), 1);
  EXPECT_EQ(name, "NCINPUT");
}

// ------------------------------------------------------------------ register windows

std::vector<RegisterWriteRequest> Waiting() {
  // Takes every request out of the shared list. That also stands for the controller having served
  // them: the sheet enables its buttons again on the next timer call.
  std::vector<RegisterWriteRequest> requests;
  RegisterWriteRequest r;
  while (GetRegisterWriteList().TakeFirst(r)) requests.push_back(r);
  return requests;
}

TEST_F(OnlineDialogsTest, RegisterSheetQueuesWhatItsButtonsBuild) {
  GetPLCStatus().runState = PLCStatus::kRunning;
  DRegCtrl sheet(nullptr, 0);
  sheet.show();
  PageWriteBit& bit = sheet.BitPage();
  PageWriteBooleans& word = sheet.WordPage();
  EXPECT_FALSE(Enabled(bit, PageWriteBit::kIdSet));
  // The timer is called by hand so the test needn't wait. The buttons are enabled here and not on
  // opening, as they depend on the run state and on the waiting requests.
  sheet.OnTimer();
  EXPECT_TRUE(Enabled(bit, PageWriteBit::kIdSet));
  EXPECT_TRUE(Enabled(word, kIdRegisterWrite));
  EXPECT_EQ(Text(bit, PageWriteBit::kIdAddress), "400");

  bit.SetComboSelection(PageWriteBit::kIdBit, 15);
  // One click queues a write and then a read of the same word; in the other order the read would
  // bring back the old value.
  Click(bit, PageWriteBit::kIdSet);
  EXPECT_FALSE(Enabled(bit, PageWriteBit::kIdSet));
  sheet.OnTimer();  // requests wait: still disabled
  EXPECT_FALSE(Enabled(bit, PageWriteBit::kIdRead));
  EXPECT_FALSE(Enabled(word, PageWriteBooleans::kIdRead));
  std::vector<RegisterWriteRequest> queued = Waiting();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].kind, kRegisterWrite);
  EXPECT_EQ(queued[0].address, 400);
  EXPECT_EQ(queued[0].count, 1);
  // Bit 15 is 1 << 15 = 0x8000, in the mask as well, so the other 15 bits are left out of the
  // write.
  EXPECT_EQ(queued[0].data[0], 0x8000);
  EXPECT_EQ(queued[0].mask[0], 0x8000);
  EXPECT_EQ(queued[0].requester, bit.Requester());
  EXPECT_EQ(queued[1].kind, kRegisterRead);
  EXPECT_EQ(queued[1].address, 400);
  EXPECT_EQ(queued[1].count, 1);

  // The read's answer shows the bit.
  RegisterWriteRequest reply;
  reply.data[0] = 0x8000;
  // The message posted next carries no value, so the reply has to be in the list before the page
  // is told to fetch it.
  GetRegisterWriteList().SetReply(reply);
  bit.Requester()->Post(USERMSG_OUTPUT_DBLCLK, 0, 0);
  QApplication::processEvents();
  EXPECT_EQ(Text(bit, PageWriteBit::kIdValue), "1");

  // Stopped controller: nothing may be used.
  sheet.OnTimer();
  EXPECT_TRUE(Enabled(bit, PageWriteBit::kIdSet));
  GetPLCStatus().runState = PLCStatus::kStopped;
  sheet.OnTimer();
  EXPECT_FALSE(Enabled(bit, PageWriteBit::kIdSet));
  EXPECT_FALSE(Enabled(word, kIdRegisterWrite));
  GetPLCStatus().runState = PLCStatus::kRunning;
  sheet.OnTimer();

  // The word page: 70000 checks every box and is refused on Write.
  sheet.SetActivePage(1);
  Type(word, PageWriteBooleans::kIdValue, "70000");
  // The boxes can't show 70000; all 16 are checked instead of its low 16 bits, and the typed text
  // stays.
  EXPECT_EQ(ReadBitBoxes(word, kRegisterMaskIds[0]), 0xFFFF);
  EXPECT_EQ(Text(word, PageWriteBooleans::kIdValue), "70000");
  Click(word, kIdRegisterWrite);
  EXPECT_EQ(shown_, std::vector<std::string>{"The value must be from 0 to 65535"});
  EXPECT_TRUE(Waiting().empty());
  // 4464 is what would remain of 70000 in 16 bits (70000 - 65536), and as a number in range it is
  // accepted.
  Type(word, PageWriteBooleans::kIdValue, "4464");
  Click(word, kIdRegisterWrite);
  queued = Waiting();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].data[0], 4464);
  // The word page writes the whole word, so every bit is in the mask.
  EXPECT_EQ(queued[0].mask[0], 0xFFFF);
  EXPECT_EQ(queued[1].kind, kRegisterRead);
  // A click on a box writes the value.
  Click(word, kRegisterMaskIds[0][0]);
  EXPECT_EQ(Text(word, PageWriteBooleans::kIdValue), "4465");
  // An address above 7999 is refused.
  shown_.clear();
  // The buttons were disabled by the last Write, and its requests have been taken since; without
  // this call the click on Read would do nothing.
  sheet.OnTimer();
  Type(word, kIdRegisterAddress, "8000");
  Click(word, PageWriteBooleans::kIdRead);
  EXPECT_EQ(shown_, std::vector<std::string>{"The word address must be from 0 to 7999"});
  EXPECT_TRUE(Waiting().empty());

  // OK stops the timer, tells the owner and leaves the sheet open.
  platform::testing::PostedMessageRecorder owner;
  sheet.SetOwnerWindow(&owner);
  sheet.OnCommand(1);
  QApplication::processEvents();
  EXPECT_FALSE(sheet.IsTimerActive());
  // Exactly one message goes to the owner, which is left to decide when the sheet closes.
  EXPECT_EQ(owner.Of(USERMSG_PAGE_APPLIED).size(), 1u);
  EXPECT_TRUE(sheet.isVisible());
}

TEST_F(OnlineDialogsTest, WriteRegistersMasksAndClose) {
  platform::testing::PostedMessageRecorder parent;
  // Made with new because the test deletes it itself, to see what happens to its waiting request.
  auto* dialog = new DWriteRegisters(&parent);
  dialog->show();
  // The two fields are the first and third of four words sent in one request from address 400. An
  // empty field goes as 0 with mask 0, so it is told apart from a typed zero.
  Type(*dialog, 637, "5");
  Type(*dialog, 190, "7");
  Click(*dialog, kIdRegisterWrite);
  EXPECT_FALSE(Enabled(*dialog, kIdRegisterWrite));
  const std::vector<RegisterWriteRequest> queued = Waiting();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, kRegisterWrite);
  EXPECT_EQ(queued[0].address, 400);
  EXPECT_EQ(queued[0].count, 4);
  EXPECT_EQ((std::vector<uint16_t>(queued[0].data, queued[0].data + 4)), (std::vector<uint16_t>{5, 0, 7, 0}));
  EXPECT_EQ((std::vector<uint16_t>(queued[0].mask, queued[0].mask + 4)), (std::vector<uint16_t>{0xFFFF, 0, 0xFFFF, 0}));
  // This window is freed by the answer to its requester; no timer call is needed as in the
  // register sheet.
  dialog->Requester()->Post(USERMSG_CONTROL_NOTIFY, 0, 0);
  QApplication::processEvents();
  EXPECT_TRUE(Enabled(*dialog, kIdRegisterWrite));
  // A waiting request goes with its window.
  Click(*dialog, kIdRegisterWrite);
  Click(*dialog, 1);
  QApplication::processEvents();
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(parent.Of(USERMSG_PAGE_APPLIED).size(), 1u);
  // The message carries the window's own address, so a parent with several windows knows which one
  // wants to close.
  EXPECT_EQ(parent.Of(USERMSG_PAGE_APPLIED)[0].wParam, reinterpret_cast<uintptr_t>(dialog));
  // The request still waits although OK was clicked; it is the destructor that takes it out, so
  // that no answer goes to a deleted window.
  EXPECT_EQ(GetRegisterWriteList().GetCount(), 1u);
  delete dialog;
  EXPECT_TRUE(GetRegisterWriteList().IsEmpty());
}

}  // namespace
