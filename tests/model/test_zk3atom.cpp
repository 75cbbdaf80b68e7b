/*
 * Tests the board's global singly linked atom list: appending behind a kept tail, walking with the
 * global cursor Atom or a caller-owned cursor, deleting by group or selection, inserting a copy
 * behind an atom, and swapping in another list. Every test starts from AtomSystemInit and ends
 * with aAllDelete and AtomFree, because aBase, Atom and aCounter are shared globals. The index
 * given to new atoms keeps counting across aAllDelete within a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/zk3atom.h"

namespace {

class BoardList : public testing::Test {
protected:
  void SetUp() override { AtomSystemInit(); }
  void TearDown() override {
    aAllDelete();
    AtomFree();
  }

  // Coordinates and layer are fixed, because these list tests only look at group, type and name.
  static pAtom Add(int32_t group, uint8_t typ = tWay, const std::string &name = "") {
    return aAppend(typ, tCopper, 1, 2, 3, 4, 5, group, name);
  }

  // Group numbers of the board in list order, walked with the global cursor.
  static std::vector<int32_t> Groups() {
    std::vector<int32_t> g;
    // The do/while reads the first atom before aNext is called. The null check covers an empty
    // list, where aFirst leaves Atom null.
    aFirst();
    do {
      if (Atom)
        g.push_back(Atom->Group);
    } while (aNext());
    return g;
  }
};

TEST_F(BoardList, EmptyBoardWalksAndDeletesNothing) {
  aFirst();
  EXPECT_EQ(Atom, nullptr);
  EXPECT_FALSE(aNext());
  EXPECT_TRUE(aEnd());
  // Both deletions return false when nothing was removed.
  EXPECT_FALSE(aDeleteGroup(0));
  EXPECT_FALSE(aDeleteChecked());
  aAllDelete();
  EXPECT_EQ(aBase, nullptr);
  // The caller-owned cursor starts non-null, so the test proves aFirst(own) writes null into it on
  // an empty list.
  pAtom own = reinterpret_cast<pAtom>(1);
  aFirst(own);
  EXPECT_EQ(own, nullptr);
  EXPECT_TRUE(aEnd(own));
}

TEST_F(BoardList, AppendKeepsOrderFieldsAndCounter) {
  // Argument order is type, layer, X, Y, ToX, ToY, R, group, name, and the new atom becomes the
  // global cursor.
  pAtom a = aAppend(tText, tMarker, -1, -2, 3, 4, 2, 7, "ABC");
  EXPECT_EQ(Atom, a);
  EXPECT_EQ(a->Index, 0);
  EXPECT_EQ(a->Typ, tText);
  EXPECT_EQ(a->Layer, tMarker);
  EXPECT_EQ(a->X, -1);
  EXPECT_EQ(a->Y, -2);
  EXPECT_EQ(a->ToX, 3);
  EXPECT_EQ(a->ToY, 4);
  EXPECT_EQ(a->R, 2);
  EXPECT_EQ(a->Group, 7);
  EXPECT_EQ(a->Name, "ABC");
  EXPECT_FALSE(a->Select);
  EXPECT_FALSE(a->Lighed);
  Add(1);
  Add(2);
  EXPECT_EQ(Groups(), (std::vector<int32_t>{7, 1, 2}));
  // aCounter counts the atoms appended.
  EXPECT_EQ(aCounter, 3);
}

TEST_F(BoardList, NameIsCutToFiftyBytes) {
  pAtom a = Add(0, tText, std::string(60, 'x'));
  EXPECT_EQ(a->Name, std::string(50, 'x'));
}

TEST_F(BoardList, IndexKeepsCountingAcrossDeleteAll) {
  for (int i = 0; i < 10; i++)
    Add(0);
  aAllDelete();
  EXPECT_EQ(aBase, nullptr);
  // aAllDelete empties the list but not the index source, so the eleventh atom still gets index
  // 10.
  EXPECT_EQ(Add(0)->Index, 10);
}

TEST_F(BoardList, InsertNewCopyDuplicatesEveryFieldBehindTheOriginal) {
  pAtom first = Add(1, tWay, "a");
  Add(2);
  first->Select = true;
  first->Lighed = true;
  const int32_t counter = aCounter;
  pAtom before = Atom;
  // The copy sits right behind the original and shares its index, group, name and both flags.
  // Neither aCounter nor the global cursor changes.
  pAtom copy = aInsertNewCopy(first);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(first->Next, copy);
  EXPECT_EQ(copy->Index, first->Index);
  EXPECT_EQ(copy->Group, 1);
  EXPECT_EQ(copy->Name, "a");
  EXPECT_TRUE(copy->Select);
  EXPECT_TRUE(copy->Lighed);
  EXPECT_EQ(aCounter, counter);
  EXPECT_EQ(Atom, before);
  EXPECT_EQ(Groups(), (std::vector<int32_t>{1, 1, 2}));
  EXPECT_EQ(aInsertNewCopy(nullptr), nullptr);
}

TEST_F(BoardList, CopyOfTheTailIsFollowedByAppends) {
  pAtom tail = Add(1);
  // An append after copying the last atom lands behind the copy, so the kept tail has moved to it.
  aInsertNewCopy(tail);
  Add(2);
  EXPECT_EQ(Groups(), (std::vector<int32_t>{1, 1, 2}));
}

TEST_F(BoardList, DeletionsKeepTheRestInOrderAndTheTail) {
  for (int32_t g : {0, 5, 0, 5, 3, 5})
    Add(g);
  // Group 5 includes the tail. The append that follows shows the tail was moved back to the last
  // kept atom.
  EXPECT_TRUE(aDeleteGroup(5));
  EXPECT_EQ(Groups(), (std::vector<int32_t>{0, 0, 3}));
  EXPECT_FALSE(aDeleteGroup(5));
  Add(9);
  EXPECT_EQ(Groups(), (std::vector<int32_t>{0, 0, 3, 9}));
  EXPECT_TRUE(aDeleteGroup(0)); // every ungrouped atom
  EXPECT_EQ(Groups(), (std::vector<int32_t>{3, 9}));

  aFirst();
  Atom->Select = true; // the head
  aNext();
  Atom->Select = true; // the tail
  // Both selected atoms go, emptying the list, and the next append becomes the new head.
  EXPECT_TRUE(aDeleteChecked());
  EXPECT_EQ(aBase, nullptr);
  Add(4);
  EXPECT_EQ(Groups(), (std::vector<int32_t>{4}));
}

TEST_F(BoardList, SearchBySelectedLandsOnTheLastSelected) {
  std::vector<pAtom> atoms;
  for (int i = 0; i < 5; i++)
    atoms.push_back(Add(i));
  atoms[1]->Select = atoms[2]->Select = atoms[3]->Select = true;
  // The search runs through every atom and leaves the cursor on the last selected one. With none
  // selected it returns false and leaves the cursor where it was.
  EXPECT_TRUE(aSearchBySelected());
  EXPECT_EQ(Atom, atoms[3]);
  for (pAtom a : atoms)
    a->Select = false;
  Atom = atoms[0];
  EXPECT_FALSE(aSearchBySelected());
  EXPECT_EQ(Atom, atoms[0]);
}

TEST_F(BoardList, BothWalksVisitEveryAtomOnce) {
  for (int i = 0; i < 4; i++)
    Add(i);
  std::vector<int32_t> seen;
  aFirst();
  do {
    if (Atom)
      seen.push_back(Atom->Group);
  } while (!aEnd());
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3}));

  seen.clear();
  pAtom own;
  aFirst(own);
  // Atom is cleared first, so the final check can show the own-cursor walk never sets it.
  Atom = nullptr;
  do {
    if (own)
      seen.push_back(own->Group);
  } while (!aEnd(own));
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Atom, nullptr); // the caller-owned walk leaves the global cursor alone
}

TEST_F(BoardList, ExchangedListBecomesTheBoardWithItsTail) {
  Add(1);
  pAtom other = aNewAtom();
  other->Group = 8;
  other->Next = aNewAtom();
  other->Next->Group = 9;
  // The old list is returned to the caller, who must free it. Appends then land behind the last
  // atom of the new list.
  pAtom old = aExchangeBase(other);
  Add(10);
  EXPECT_EQ(Groups(), (std::vector<int32_t>{8, 9, 10}));
  aFreeList(old);
}

} // namespace
