/*
 * Tests a list that owns the elements behind its pointers, and a list of rectangles that is
 * searched by point. The pointer list tests use an element that counts its live objects, and their
 * fixture compares that count before and after a test, so a lost or wrongly deleted element fails
 * the teardown. The last argument of the add and insert calls decides ownership: 0 hands the
 * pointer over to the list, 1 makes the list store a copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "commons/xml/PinHotSpotList.h"

namespace {

// An element that counts the live objects, so ownership mistakes show.
struct Tracked {
  static inline int live = 0;
  Tracked() { ++live; }
  explicit Tracked(int v) : value(v) { ++live; }
  // Copies made by the list must be counted too, or their destructors would push the count below
  // the baseline.
  Tracked(const Tracked& o) : value(o.value) { ++live; }
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() { --live; }
  int value = 0;
};

using List = kQT_ClassPtrList<Tracked>;

std::vector<int> Values(const List& list) {
  std::vector<int> v;
  // An empty slot shows as -1, so test elements should not use -1 as their own value.
  for (int i = 0; i < list.GetCount(); ++i) v.push_back(list.Get(i) ? list.Get(i)->value : -1);
  return v;
}

void Fill(List& list, std::initializer_list<int> values) {
  // ASSERT_EQ leaves only this helper when it fails; the calling test carries on with a shorter
  // list.
  for (int v : values) ASSERT_EQ(list.AddItem(new Tracked(v), 0), 0);
}

class PtrList : public ::testing::Test {
 protected:
  // Comparing with a starting count instead of zero keeps a leak in one test from failing the
  // tests after it.
  void SetUp() override { baseline_ = Tracked::live; }
  // Runs after the locals of the test body are destroyed, so lists declared there have already
  // freed their elements.
  void TearDown() override { EXPECT_EQ(Tracked::live, baseline_) << "elements leaked or lost"; }
  int baseline_ = 0;
};

TEST_F(PtrList, NewListIsEmpty) {
  List list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.Remove(0), 0);
  // Swap answers 1 for an index out of range, while Remove ignores one and still answers 0.
  EXPECT_EQ(list.Swap(0, 0), 1);
  EXPECT_EQ(list.RemoveAllItems(), 0);
}

TEST_F(PtrList, GrowsByTenSlots) {
  List list;
  for (int i = 0; i < 10; ++i) list.AddItem(new Tracked(i), 0);
  EXPECT_EQ(list.GetCapacity(), 10);
  list.AddItem(new Tracked(10), 0);
  EXPECT_EQ(list.GetCapacity(), 20);
  EXPECT_EQ(list.GetCount(), 11);
  EXPECT_EQ(list.Get(10)->value, 10);
  list.RemoveAllItems();
  // Removing all items gives up the slots as well, so the next growth starts from zero with the
  // new step.
  EXPECT_EQ(list.GetCapacity(), 0);
  EXPECT_EQ(list.GetCount(), 0);

  list.SetDeltaGrow(3);
  list.SetDeltaGrow(0);  // ignored: the list could never grow
  list.SetDeltaGrow(-2);
  // The step of 3 is still in force, so the fourth item needs a second step: 3 + 3 = 6.
  for (int i = 0; i < 4; ++i) list.AddItem(new Tracked(i), 0);
  EXPECT_EQ(list.GetCapacity(), 6);
}

TEST_F(PtrList, AddTakesOverOrCopies) {
  Tracked mine(7);
  {
    List list;
    Tracked* owned = new Tracked(1);
    EXPECT_EQ(list.AddItem(owned, 0), 0);
    EXPECT_EQ(list.Get(0), owned);
    // The item lives on the stack, so it must go in as a copy; handing it over would make the list
    // delete it.
    EXPECT_EQ(list.AddItem(&mine, 1), 0);
    EXPECT_NE(list.Get(1), &mine);
    EXPECT_EQ(list.Get(1)->value, 7);
    EXPECT_EQ(list.AddItem(nullptr, 1), 1);  // nothing to copy
    EXPECT_EQ(list.GetCount(), 2);
  }
  EXPECT_EQ(mine.value, 7);  // the caller's item survives the list
}

TEST_F(PtrList, AddItemRetPtrStoresTheIndex) {
  List list;
  Fill(list, {1, 2, 3});
  Tracked item(9);
  int index = -5;
  Tracked* copy = list.AddItemRetPtr(&item, &index);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &item);
  EXPECT_EQ(copy->value, 9);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.Get(3), copy);
  EXPECT_NE(list.AddItemRetPtr(&item, nullptr), nullptr);
  // A failed call sets the index to 0, which is also a valid position, so the returned pointer is
  // what tells success from failure.
  EXPECT_EQ(list.AddItemRetPtr(nullptr, &index), nullptr);
  EXPECT_EQ(index, 0);
}

TEST_F(PtrList, InsertRemoveSwap) {
  List list;
  Fill(list, {1, 2});
  EXPECT_EQ(list.Insert(0, new Tracked(0), 0), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2}));
  Tracked end(3);
  // An index equal to the count appends. With four entries afterwards, 4 would be the last one
  // accepted, so 5 is refused.
  EXPECT_EQ(list.Insert(3, &end, 1), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3}));
  Tracked beyond(9);
  EXPECT_EQ(list.Insert(5, &beyond, 1), 1);
  EXPECT_EQ(list.Insert(-1, &beyond, 1), 1);

  EXPECT_EQ(list.Swap(0, 5), 1);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(list.Swap(0, 3), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2, 0}));

  EXPECT_EQ(list.Remove(1), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 2, 0}));
  EXPECT_EQ(list.Remove(2), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 2}));
  EXPECT_EQ(list.Remove(7), 0);
  EXPECT_EQ(list.Remove(-1), 0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Get(2), nullptr);

  // Inserting into a full array grows it first.
  List full;
  for (int i = 0; i < 10; ++i) full.AddItem(new Tracked(i), 0);
  // Ten items fill the first ten slots, so this insert needs 20. Items 5 to 9 move up by one,
  // which takes the value 9 to index 10.
  EXPECT_EQ(full.Insert(5, new Tracked(99), 0), 0);
  EXPECT_EQ(full.GetCapacity(), 20);
  EXPECT_EQ(full.Get(5)->value, 99);
  EXPECT_EQ(full.Get(10)->value, 9);
}

TEST_F(PtrList, NullEntryHandsTheElementOver) {
  std::unique_ptr<Tracked> taken;
  {
    List list;
    Fill(list, {1, 2, 3});
    // From here until NullEntry both the pointer and the list hold the element. NullEntry has to
    // clear the slot without deleting, or the element would be destroyed twice.
    taken.reset(list.Get(1));
    list.NullEntry(1);
    list.NullEntry(8);
    EXPECT_EQ(list.Get(1), nullptr);
    EXPECT_EQ(list.GetCount(), 3);

    List copy;
    copy = list;  // the cleared slot stays empty in the copy
    EXPECT_EQ(Values(copy), (std::vector<int>{1, -1, 3}));
    list.RemoveAllItems();
  }
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->value, 2);
}

TEST_F(PtrList, CopiesAreIndependent) {
  auto source = std::make_unique<List>();
  Fill(*source, {1, 2, 3});
  List target;
  Fill(target, {8, 9});
  EXPECT_EQ(target.Copy(source.get()), source.get());
  EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3}));
  for (int i = 0; i < 3; ++i) EXPECT_NE(target.Get(i), source->Get(i));
  source->Get(0)->value = 100;
  // Destroying the source before reading the target shows that no element is shared.
  source.reset();
  EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3}));

  // Copying a list onto itself keeps it; a copy-constructed list owns its own elements.
  target.Copy(&target);
  const List& same = target;
  target = same;
  EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3}));
  List constructed(target);
  EXPECT_EQ(Values(constructed), (std::vector<int>{1, 2, 3}));
  EXPECT_NE(constructed.Get(0), target.Get(0));
}

TEST(PtrListOfStrings, CopiesTexts) {
  kQT_ClassPtrList<kQC_String> list;
  kQC_String text("alpha");
  int index = -1;
  kQC_String* copy = list.AddItemRetPtr(&text, &index);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetBuffer(), "alpha");
  EXPECT_NE(copy->GetBuffer(), text.GetBuffer());
  kQT_ClassPtrList<kQC_String> other;
  other = list;
  text = "beta";
  EXPECT_STREQ(other.Get(0)->GetBuffer(), "alpha");
}

}  // namespace

namespace {

TEST(PinHotSpotList, FindsTheFirstSpotHoldingThePoint) {
  PinHotSpotList list;
  int index = 7;
  EXPECT_EQ(list.FindAt({5, 5}, &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list.Add(3, 1, 0, 0, {0, 0, 10, 10}, 42), 1);
  EXPECT_EQ(list.Add(4, 2, 1, 9, {5, 5, 20, 20}, 43), 1);

  // Edges count as inside. Both spots hold {10, 10}, and the first one added wins; {11, 10} is
  // past the first spot's right edge and falls to the second.
  const struct {
    platform::Point point;
    int index;
    uint16_t pin;
  } cases[] = {{{0, 0}, 0, 3},   {{10, 10}, 0, 3}, {{11, 10}, 1, 4},
               {{20, 20}, 1, 4}, {{21, 5}, -1, 0}, {{-1, 3}, -1, 0}};
  for (const auto& c : cases) {
    PinHotSpot* spot = list.FindAt(c.point, &index);
    EXPECT_EQ(index, c.index) << c.point.x << "," << c.point.y;
    if (c.index < 0) {
      EXPECT_EQ(spot, nullptr);
    } else {
      ASSERT_NE(spot, nullptr);
      EXPECT_EQ(spot->pin, c.pin);
    }
  }
  // These checks pin down the argument order of Add: pin, kind, flags, value, rectangle, owner.
  const PinHotSpot* second = list.Get(1);
  EXPECT_EQ(second->owner, 43);
  EXPECT_EQ(second->kind, 2);
  EXPECT_EQ(second->flags, 1);
  EXPECT_EQ(second->value, 9);
}

}  // namespace
