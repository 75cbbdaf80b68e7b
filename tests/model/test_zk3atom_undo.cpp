#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "model/zk3atom.h"

namespace {

class UndoHistory : public testing::Test {
protected:
  void SetUp() override {
    AtomSystemInit();
    baseline = aLiveAtoms();
  }
  void TearDown() override {
    aAllDelete();
    AtomFree();
    EXPECT_EQ(aLiveAtoms(), baseline); // nothing leaked, nothing freed twice
  }

  // A board of one atom that names its state.
  static void SetState(int32_t state) {
    aAllDelete();
    aAppend(tWay, tCopper, state, 0, 0, 0, 0, state, "");
  }
  static int32_t State() { return aBase ? aBase->Group : -1; }
  // A history of the states 0 .. fill-1, with the board in state 500.
  static void History(int32_t fill) {
    aHistoryClear();
    for (int32_t s = 0; s < fill; s++) {
      SetState(s);
      aPush();
    }
    SetState(500);
  }

  static std::vector<int32_t> Groups(pAtom head) {
    std::vector<int32_t> g;
    for (pAtom a = head; a; a = a->Next)
      g.push_back(a->Group);
    return g;
  }

  static int StoredSnapshots() {
    int n = 0;
    for (pAtom slot : aBases)
      n += slot != nullptr;
    return n;
  }

  int64_t baseline = 0;
};

TEST_F(UndoHistory, NothingToUndoOrRedo) {
  EXPECT_FALSE(aGoBack());
  EXPECT_FALSE(aGoFoward());
  SetState(1);
  aPush();
  EXPECT_FALSE(aGoFoward());
  EXPECT_EQ(State(), 1);
}

TEST_F(UndoHistory, RingKeepsTheLatestHundredStates) {
  for (int32_t s = 0; s <= 100; s++) { // 101 pushes, states 0..100
    SetState(s);
    aPush();
  }
  SetState(101);
  EXPECT_EQ(aBaseIndex, 100);
  for (int32_t s = 100; s >= 1; s--) {
    ASSERT_TRUE(aGoBack());
    EXPECT_EQ(State(), s);
  }
  EXPECT_FALSE(aGoBack()); // the first push's state is gone
  EXPECT_EQ(State(), 1);
  for (int32_t s = 2; s <= 101; s++) {
    ASSERT_TRUE(aGoFoward());
    EXPECT_EQ(State(), s);
  }
  EXPECT_FALSE(aGoFoward());
}

TEST_F(UndoHistory, EditUndoRedoAndANewPushDropsRedo) {
  SetState(1);
  aPush();
  SetState(2);
  ASSERT_TRUE(aGoBack());
  EXPECT_EQ(State(), 1);
  ASSERT_TRUE(aGoFoward());
  EXPECT_EQ(State(), 2);
  ASSERT_TRUE(aGoBack());
  aPush();
  EXPECT_FALSE(aGoFoward());
  EXPECT_EQ(State(), 1);
}

// Taking back the steps a command pushed: the board before them comes back
// and neither they nor the board they left can be redone; also when the
// ring is full.
TEST_F(UndoHistory, TakeBackForgetsTheNewestPushes) {
  for (int32_t fill : {1, 120}) {
    History(fill);
    const int64_t before = aPushCount;
    const int32_t index = aBaseIndex;
    aPush();
    SetState(501);
    aPush();
    aAllDelete();
    EXPECT_EQ(aPushCount - before, 2);
    aTakeBack(aPushCount - before);
    EXPECT_EQ(State(), 500) << fill;
    EXPECT_EQ(aBaseIndex, index - (index == 100 ? 2 : 0)) << fill;
    EXPECT_FALSE(aGoFoward()) << fill;
    ASSERT_TRUE(aGoBack()) << fill;
    EXPECT_EQ(State(), fill - 1) << fill;
  }
}

// Folding the steps a command pushed into one: one undo brings back the
// board from before the first of them, the earlier states follow in order,
// and the command's result can be redone; also when the ring is full.
TEST_F(UndoHistory, FoldMakesTheNewestPushesOneStep) {
  for (int32_t fill : {1, 120}) {
    History(fill);
    const int64_t before = aPushCount;
    const int32_t index = aBaseIndex;
    for (int32_t s = 501; s <= 503; s++) {
      aPush();
      SetState(s);
    }
    aFoldPushes(aPushCount - before);
    EXPECT_EQ(State(), 503) << fill;
    EXPECT_EQ(aBaseIndex, std::min(index + 3, 100) - 2) << fill; // a full ring lost its oldest
    EXPECT_FALSE(aGoFoward()) << fill;
    ASSERT_TRUE(aGoBack()) << fill;
    EXPECT_EQ(State(), 500) << fill;
    ASSERT_TRUE(aGoBack()) << fill;
    EXPECT_EQ(State(), fill - 1) << fill;
    ASSERT_TRUE(aGoFoward()) << fill;
    ASSERT_TRUE(aGoFoward()) << fill;
    EXPECT_EQ(State(), 503) << fill;
    EXPECT_FALSE(aGoFoward()) << fill;
  }
}

TEST_F(UndoHistory, SnapshotKeepsEveryFieldAndTheMarks) {
  pAtom a = aAppend(tText, tMarker, 1, 2, 3, 4, 2, 7, "R1");
  a->Select = true;
  aAppend(tHole, tCut, 5, 6, 0, 0, 80, 0, "")->Lighed = true;
  aPush();
  aSelectAllAtom(false);
  aBase->Next->Lighed = false;
  aAppend(tWay, tCopper, 0, 0, 1, 1, 0, 0, "");
  ASSERT_TRUE(aGoBack());
  ASSERT_NE(aBase, nullptr);
  const tAtom &t = *aBase;
  EXPECT_EQ(t.Index, 0);
  EXPECT_EQ(t.Group, 7);
  EXPECT_EQ(t.Typ, tText);
  EXPECT_EQ(t.Layer, tMarker);
  EXPECT_EQ(t.X, 1);
  EXPECT_EQ(t.Y, 2);
  EXPECT_EQ(t.ToX, 3);
  EXPECT_EQ(t.ToY, 4);
  EXPECT_EQ(t.R, 2);
  EXPECT_EQ(t.Name, "R1");
  EXPECT_TRUE(t.Select);
  EXPECT_FALSE(t.Lighed);
  ASSERT_NE(t.Next, nullptr);
  EXPECT_EQ(t.Next->Index, 1);
  EXPECT_TRUE(t.Next->Lighed);
  EXPECT_EQ(t.Next->Next, nullptr);
  // The tail of a restored board is right: appending goes to its end.
  aAppend(tCircle, tCut, 0, 0, 0, 0, 5, 9, "");
  EXPECT_EQ(Groups(aBase), (std::vector<int32_t>{7, 0, 9}));
}

TEST_F(UndoHistory, UndoAndRedoHandOverTheVeryLists) {
  SetState(1);
  aPush();
  SetState(2);
  const pAtom edited = aBase;
  const pAtom stored = aBases[0];
  ASSERT_TRUE(aGoBack());
  EXPECT_EQ(aBase, stored);
  EXPECT_EQ(aBases[aBaseMax], edited);
  ASSERT_TRUE(aGoFoward());
  EXPECT_EQ(aBase, edited);
  EXPECT_EQ(aBases[0], stored);
}

TEST_F(UndoHistory, CopyReplacesTheDestination) {
  aAppend(tWay, tCopper, 0, 0, 1, 1, 0, 3, "");
  aAppend(tWay, tCopper, 0, 0, 1, 1, 0, 4, "");
  pAtom dst = nullptr;
  aCopy(dst, aBase);
  EXPECT_EQ(Groups(dst), (std::vector<int32_t>{3, 4}));
  EXPECT_NE(dst, aBase);
  pAtom empty = nullptr;
  aCopy(dst, empty); // frees the old copy
  EXPECT_EQ(dst, nullptr);
  EXPECT_EQ(aLiveAtoms(), baseline + 2);
  aCopy(dst, aBase);
  const pAtom old = dst;
  aCopy(dst, dst); // onto itself: a fresh copy, the old one freed
  EXPECT_NE(dst, old);
  EXPECT_EQ(Groups(dst), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(aLiveAtoms(), baseline + 4);
  aFreeList(dst);
}

TEST_F(UndoHistory, InitEmptiesTheHistory) {
  for (int s = 0; s < 5; s++) {
    SetState(s);
    aPush();
  }
  aAllDelete();
  AtomSystemInit();
  EXPECT_EQ(StoredSnapshots(), 0);
  EXPECT_EQ(aBaseIndex, 0);
  EXPECT_EQ(aBaseLast, 0);
  EXPECT_FALSE(aGoBack());
  EXPECT_EQ(aLiveAtoms(), baseline);
}

// Random pushes, edits, undos and redos against two plain stacks of states.
TEST_F(UndoHistory, RandomSequenceMatchesUndoAndRedoStacks) {
  for (unsigned seed = 1; seed <= 20; seed++) {
    AtomSystemInit();
    std::mt19937 rng(seed);
    std::deque<int32_t> undo; // newest at the back, at most 100
    std::vector<int32_t> redo;
    int32_t next = 1;
    SetState(0);
    for (int step = 0; step < 3000; step++) {
      const unsigned op = rng() % 10;
      if (op < 4) {
        aPush();
        undo.push_back(State());
        if (undo.size() > 100)
          undo.pop_front();
        redo.clear();
        SetState(next++);
      } else if (op < 7) {
        const bool can = !undo.empty();
        const int32_t before = State();
        ASSERT_EQ(aGoBack(), can);
        if (can) {
          redo.push_back(before);
          ASSERT_EQ(State(), undo.back());
          undo.pop_back();
        }
      } else {
        const bool can = !redo.empty();
        const int32_t before = State();
        ASSERT_EQ(aGoFoward(), can);
        if (can) {
          undo.push_back(before);
          ASSERT_EQ(State(), redo.back());
          redo.pop_back();
        }
      }
      ASSERT_LE(StoredSnapshots(), 100);
    }
    aAllDelete();
    AtomFree();
    ASSERT_EQ(aLiveAtoms(), baseline);
  }
}

TEST_F(UndoHistory, ThousandPushesOfABigBoardKeepAtMostAHundredSnapshots) {
  constexpr int32_t n = 10000;
  for (int32_t i = 0; i < n; i++)
    aAppend(tWay, tCopper, i, 0, i + 1, 0, 0, 0, "");
  for (int i = 0; i < 1000; i++) {
    aPush();
    aBase->X = i; // an edit between snapshots
  }
  EXPECT_EQ(StoredSnapshots(), 100);
  EXPECT_EQ(aLiveAtoms(), baseline + 101 * int64_t(n));
  for (int i = 0; i < 100; i++)
    ASSERT_TRUE(aGoBack());
  EXPECT_EQ(aBase->X, 899);
  EXPECT_EQ(aLiveAtoms(), baseline + 101 * int64_t(n));
}

} // namespace
