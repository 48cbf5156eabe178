/*
 * Captures toolbar states into a DockingLayout and checks the docking section it writes into a
 * configuration document. States come from a callback that looks them up in the fixture's frame_
 * table, so a test fills that table, calls CaptureState for the ids it wants and then writes.
 * WriteInto carries the result through a real file, and the checks read the saved XML. Errors
 * raised on the way are collected by a handler that is installed for the length of one test.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/xml/xmlmanager.h"
#include "qzstudio/core/DockingLayout.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Set 2 stands before set 1, so the writer has to find its set by id and not by position. The old
// set 1 has other toolbars and another name, which makes leftovers visible.
constexpr const char* kConfigWithDocking =
    "<?xml version=\"1.0\"?>\n"
    "<XML_kQ_Tarvex><configuration><ide><debug value=\"1\"/><docking>"
    "<dockingset name=\"run\" id=\"2\"><toolbars><toolbar id=\"89\"/></toolbars><panes/></dockingset>"
    "<dockingset id=\"1\" name=\"old\"><toolbars><toolbar id=\"5\"/><toolbar id=\"6\"/></toolbars>"
    "<panes/></dockingset>"
    "</docking></ide></configuration></XML_kQ_Tarvex>\n";

// The left edge is ten times the id, so a rectangle in the output tells which toolbar it came
// from: id 89 gives 890.
DockingPaneState Docked(int32_t id, int32_t row, int32_t column) {
  DockingPaneState s;
  s.id = id;
  s.row = row;
  s.column = column;
  s.dockedRect = {10 * id, 2, 300, 28};  // left, top, right, bottom
  return s;
}

// Captures from a table of states; ids not in the table cannot be captured.
class DockingLayoutTest : public ::testing::Test {
 protected:
  // The callback reads frame_ only when a capture asks for a state, so a test may fill or change
  // the table after the layout is built. It returns 1 with the state copied to out, or 0 with out
  // left alone.
  DockingLayoutTest()
      : layout_([this](uint8_t, int32_t id, DockingPaneState& out) {
          for (const DockingPaneState& s : frame_) {
            if (s.id != id) continue;
            out = s;
            return 1;
          }
          return 0;
        }) {}

  void SetUp() override {
    previous_ = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { raised_.push_back(r.code); });
  }
  // The installed handler holds a pointer to this fixture, so it has to be replaced before the
  // fixture is destroyed.
  void TearDown() override { SetRaiseErrorHandler(previous_); }

  // Writes the section into a copy of `config`; the saved document.
  pugi::xml_document WriteInto(const std::string& config, int32_t* result) {
    qztest::TempFile file("config.xml");
    qztest::WriteWholeFile(file.path(), config);
    XMLManager xml;
    EXPECT_EQ(xml.Load(file.c_str()), 1);
    *result = layout_.WriteDockingSection(xml);
    EXPECT_EQ(xml.Save(""), 1);
    // Parsed again from disk, so the checks see what was really saved and not what XMLManager
    // holds in memory. The parsed document no longer needs the temporary file, which goes away on
    // return.
    pugi::xml_document saved;
    EXPECT_TRUE(saved.load_file(file.c_str()));
    return saved;
  }

  std::vector<DockingPaneState> frame_;
  DockingLayout layout_;
  std::vector<int> raised_;
  RaiseErrorHandler previous_;
};

// Lists the attributes as name=value in document order, so a comparison also notices a changed
// order.
std::vector<std::string> Attributes(const pugi::xml_node& node) {
  std::vector<std::string> out;
  for (const pugi::xml_attribute& a : node.attributes()) out.push_back(std::string(a.name()) + "=" + a.value());
  return out;
}

TEST_F(DockingLayoutTest, ReplacesSetOneWithTheCapturedToolbarsInOrder) {
  DockingPaneState floating = Docked(738, 0, 0);
  floating.floating = 1;
  floating.dockedRect = {};
  floating.floatingRect = {400, 300, 640, 360};
  frame_ = {Docked(93, 1, 0), Docked(117, 0, 1), floating, Docked(89, 0, 0)};
  // The order of capture does not decide the order in the file: 93, 117, 738, 89 go in, and 89,
  // 738, 117, 93 come out.
  for (int32_t id : {93, 117, 738, 89}) EXPECT_EQ(layout_.CaptureState(DOCKINGSET_EDIT, id), 1);
  int32_t result = 0;
  const pugi::xml_document saved = WriteInto(kConfigWithDocking, &result);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(raised_.empty());

  const pugi::xml_node docking = saved.select_node("//docking").node();
  const pugi::xml_node run = docking.find_child_by_attribute("dockingset", "id", "2");
  // The other docking set has to survive the replacement of set 1 unchanged.
  EXPECT_EQ(Attributes(run.child("toolbars").child("toolbar")), std::vector<std::string>{"id=89"});
  const pugi::xml_node edit = docking.find_child_by_attribute("dockingset", "id", "1");
  // The existing element keeps id before name, and only the name's value changes, from old to
  // edit.
  EXPECT_EQ(Attributes(edit), (std::vector<std::string>{"id=1", "name=edit"}));
  EXPECT_TRUE(edit.child("panes").first_child().empty());
  std::vector<std::vector<std::string>> toolbars;
  for (const pugi::xml_node& t : edit.child("toolbars").children()) toolbars.push_back(Attributes(t));
  // Rectangles are written top first, then left, right and bottom. The floating one set as left
  // 400, top 300 therefore reads (300,400,640,360).
  const std::vector<std::vector<std::string>> expected = {
      {"id=89", "isfloating=False", "colidx=0", "rowidx=0", "rdock=(2,890,300,28)", "rfloat=(0,0,0,0)"},
      {"id=738", "isfloating=True", "colidx=0", "rowidx=0", "rdock=(0,0,0,0)", "rfloat=(300,400,640,360)"},
      {"id=117", "isfloating=False", "colidx=1", "rowidx=0", "rdock=(2,1170,300,28)", "rfloat=(0,0,0,0)"},
      {"id=93", "isfloating=False", "colidx=0", "rowidx=1", "rdock=(2,930,300,28)", "rfloat=(0,0,0,0)"},
  };
  EXPECT_EQ(toolbars, expected);
}

TEST_F(DockingLayoutTest, MissingStateRaisesMinusFiveAndTheRestIsWritten) {
  frame_ = {Docked(89, 0, 0), Docked(93, 0, 1)};
  layout_.CaptureState(DOCKINGSET_EDIT, 89);
  layout_.CaptureState(DOCKINGSET_EDIT, 93);
  EXPECT_EQ(layout_.CaptureState(DOCKINGSET_EDIT, 117), 0);
  // A failed capture adds no entry, so only 89 and 93 are stored.
  EXPECT_EQ(layout_.GetStates().GetCount(), 2);
  int32_t result = 0;
  const pugi::xml_document saved = WriteInto(kConfigWithDocking, &result);
  EXPECT_EQ(result, 1);
  // Missing states are reported through the error handler and not through the result, which stays
  // 1. A caller that looks only at the result won't notice them.
  EXPECT_EQ(raised_, (std::vector<int>{-5, -5}));
  std::vector<std::string> ids;
  for (const pugi::xml_node& t : saved.select_node("//dockingset[@id='1']/toolbars").node().children()) {
    ids.push_back(t.attribute("id").value());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"89", "93"}));
}

TEST_F(DockingLayoutTest, NewSetIsAppendedWithItsChildren) {
  frame_ = {Docked(89, 0, 0)};
  layout_.CaptureState(DOCKINGSET_EDIT, 89);
  int32_t result = 0;
  const pugi::xml_document saved = WriteInto(
      "<?xml version=\"1.0\"?>\n<XML_kQ_Tarvex><configuration><ide><docking/></ide></configuration>"
      "</XML_kQ_Tarvex>\n",
      &result);
  EXPECT_EQ(result, 1);
  const pugi::xml_node set = saved.select_node("//docking/dockingset").node();
  // A set created from nothing gets name before id, the reverse of the replaced set in the first
  // test.
  EXPECT_EQ(Attributes(set), (std::vector<std::string>{"name=edit", "id=1"}));
  EXPECT_STREQ(set.first_child().name(), "toolbars");
  EXPECT_STREQ(set.last_child().name(), "panes");
}

TEST_F(DockingLayoutTest, WithoutDockingElementNothingIsWritten) {
  frame_ = {Docked(89, 0, 0)};
  layout_.CaptureState(DOCKINGSET_EDIT, 89);
  const std::string config =
      "<?xml version=\"1.0\"?>\n<XML_kQ_Tarvex><configuration><ide><debug value=\"1\"/></ide></configuration>"
      "</XML_kQ_Tarvex>\n";
  // Starts at 1 so that the 0 checked below can only come from WriteDockingSection.
  int32_t result = 1;
  const pugi::xml_document saved = WriteInto(config, &result);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(saved.select_node("//docking"));
  EXPECT_FALSE(saved.select_node("//dockingset"));
  EXPECT_TRUE(raised_.empty());
}

TEST_F(DockingLayoutTest, CaptureRefreshesAnExistingState) {
  frame_ = {Docked(89, 0, 0)};
  layout_.CaptureState(DOCKINGSET_EDIT, 89);
  frame_[0].row = 3;
  // Capturing the same set and id again overwrites the stored state: the count stays 1 and the row
  // becomes 3.
  layout_.CaptureState(DOCKINGSET_EDIT, 89);
  ASSERT_EQ(layout_.GetStates().GetCount(), 1);
  EXPECT_EQ(layout_.GetStates().Find(DOCKINGSET_EDIT, 89)->row, 3);
  // A layout built without a capture callback can't capture a state and answers 0.
  EXPECT_EQ(DockingLayout().CaptureState(DOCKINGSET_EDIT, 89), 0);
}

}  // namespace
