// kQT_ClassPtrList<T>: the owning, growable array of element pointers.
//
// The list owns its elements: removing an element or destroying the list deletes
// it. Elements are made with T's default constructor and filled with T's copy
// assignment. The slot array grows by a fixed step (10 unless changed) and is
// allocated at the first addition. Results: 0 for success, 1 for failure, unless a
// member says otherwise. Negative indexes and insert positions beyond the count are
// refused rather than used.
#pragma once

#include <algorithm>
#include <new>

template <class T>
class kQT_ClassPtrList {
 public:
  static constexpr int kDefaultGrowth = 10;

  kQT_ClassPtrList() = default;
  kQT_ClassPtrList(const kQT_ClassPtrList& other) { Copy(&other); }
  ~kQT_ClassPtrList() { RemoveAllItems(); }

  // Appends item itself (copy 0: the list takes it over) or a new copy of it.
  int AddItem(T* item, unsigned char copy) { return Insert(count_, item, copy); }

  // Appends a new copy of item and returns it; stores its index when asked.
  T* AddItemRetPtr(T* item, int* index) {
    if (index) *index = 0;
    if (!item || Grow() != 0) return nullptr;
    T* element = MakeCopy(*item);
    if (!element) return nullptr;
    if (index) *index = count_;
    items_[count_++] = element;
    return element;
  }

  // As AddItem, at position index; the elements from index on move up one place.
  // A null item can only be taken over (an empty slot), not copied.
  int Insert(int index, T* item, unsigned char copy) {
    if ((copy && !item) || index < 0 || index > count_ || Grow() != 0) return 1;
    T* element = copy ? MakeCopy(*item) : item;
    if (copy && !element) return 1;
    items_[ShiftToInsert(index)] = element;
    return 0;
  }

  T* Get(int index) const { return InRange(index) ? items_[index] : nullptr; }
  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }

  // Deletes the element at index and closes the gap; always 0.
  int Remove(int index) {
    if (!InRange(index)) return 0;
    delete items_[index];
    std::copy(items_ + index + 1, items_ + count_, items_ + index);
    items_[--count_] = nullptr;
    return 0;
  }

  // Deletes every element and frees the array; always 0.
  int RemoveAllItems() {
    for (int i = 0; i < count_; ++i) delete items_[i];
    delete[] items_;
    items_ = nullptr;
    capacity_ = 0;
    count_ = 0;
    return 0;
  }

  int Swap(int a, int b) {
    if (!InRange(a) || !InRange(b)) return 1;
    std::swap(items_[a], items_[b]);
    return 0;
  }

  // A step below 1 could never make room and is ignored.
  void SetDeltaGrow(int step) {
    if (step > 0) growth_ = step;
  }

  // Clears the slot without deleting the element: the caller has taken it over.
  void NullEntry(int index) {
    if (InRange(index)) items_[index] = nullptr;
  }

  // Replaces the elements by copies of other's elements, in order; returns other.
  // Slots that other has cleared stay empty in the copy.
  const kQT_ClassPtrList* Copy(const kQT_ClassPtrList* other) {
    if (!other || other == this) return other;
    RemoveAllItems();
    for (int i = 0; i < other->count_; ++i) {
      T* item = other->items_[i];
      AddItem(item, item ? 1 : 0);
    }
    return other;
  }

  kQT_ClassPtrList& operator=(const kQT_ClassPtrList& other) {
    Copy(&other);
    return *this;
  }

 private:
  bool InRange(int index) const { return items_ && index >= 0 && index < count_; }

  static T* MakeCopy(const T& item) {
    T* element = new (std::nothrow) T();
    if (element) *element = item;
    return element;
  }

  // Makes room for one more element.
  int Grow() {
    if (items_ && count_ < capacity_) return 0;
    const int capacity = capacity_ + growth_;
    T** items = new (std::nothrow) T*[capacity]();
    if (!items) return 1;
    std::copy(items_, items_ + capacity_, items);
    delete[] items_;
    items_ = items;
    capacity_ = capacity;
    return 0;
  }

  // Moves the elements from index on up one slot, clears slot index and counts it.
  int ShiftToInsert(int index) {
    std::copy_backward(items_ + index, items_ + count_, items_ + count_ + 1);
    items_[index] = nullptr;
    ++count_;
    return index;
  }

  int capacity_ = 0;
  int count_ = 0;
  T** items_ = nullptr;
  int growth_ = kDefaultGrowth;
};
