/*
 * Tests aOptimalizeWay and aOptimalizeHole, which reorder the board list to shorten tool travel,
 * against plain greedy versions written here. The copper pass takes each segment that does not
 * already flow into its successor. It moves the later unmarked same-layer segment whose start is
 * nearest its end (Manhattan distance) right behind it, together with the run that follows that
 * segment. The hole pass does the same for single holes by position. Randomised boards compare the
 * orders by index, check that Select marks are cleared and that appends still land at the tail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "model/zk3atom.h"

namespace {

// ---- Plain reference: the greedy search rescanning the rest of the list ----

bool RefCopper(const tAtom *a) {
  // A copper segment is a tWay on either copper side. Other layers are never reordered by the way
  // pass.
  return a->Typ == tWay && (a->Layer == tCopper || a->Layer == tBackCp);
}
// Only holes on the cut or contour layer take part in the hole pass.
bool RefHole(const tAtom *a) {
  return a->Typ == tHole && (a->Layer == tCut || a->Layer == tContour);
}
// b continues a when both are copper on the same side and b starts where a ends. A null b never
// continues.
bool RefContinues(const tAtom *a, const tAtom *b) {
  return b && RefCopper(a) && RefCopper(b) && a->Layer == b->Layer && b->X == a->ToX &&
         b->Y == a->ToY;
}
// Sums are taken in 64 bits, so differences of 32-bit coordinates cannot overflow.
int64_t RefDist(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return std::llabs(x1 - x0) + std::llabs(y1 - y0);
}
// Select serves as scratch marking, so both passes clear it before and after.
void RefClearMarks(pAtom head) {
  for (pAtom a = head; a; a = a->Next)
    a->Select = false;
}

void RefOptimalizeWay(pAtom head) {
  RefClearMarks(head);
  // Every segment that continues its list predecessor is marked once, on the starting order.
  // Marked segments are never picked, which keeps existing chains whole.
  for (pAtom a = head; a; a = a->Next)
    if (RefContinues(a, a->Next))
      a->Next->Select = true;
  for (pAtom a = head; a; a = a->Next) {
    if (!RefCopper(a))
      continue;
    // The continuation test is taken before the search, and when it holds nothing moves.
    const bool d = RefContinues(a, a->Next);
    pAtom c = nullptr, cPrev = nullptr;
    int64_t best = 0;
    // p trails q so that cPrev ends as the predecessor needed to unlink the pick.
    for (pAtom p = a, q = a->Next; q; p = q, q = q->Next) {
      if (!RefCopper(q) || q->Layer != a->Layer || q->Select)
        continue;
      const int64_t dist = RefDist(a->ToX, a->ToY, q->X, q->Y);
      // The strict comparison keeps the earliest candidate in the list when distances tie.
      if (!c || dist < best) {
        c = q;
        cPrev = p;
        best = dist;
      }
    }
    if (d || !c || c == a->Next)
      continue;
    pAtom b = c;
    // The block grows to the end of the run that starts at c, so the chain moves as one piece.
    while (RefContinues(b, b->Next))
      b = b->Next;
    // The block c..b is unlinked behind cPrev and spliced between a and its old successor. For
    // 0,1,2 with pick 2 this gives 0,2,1.
    cPrev->Next = b->Next;
    b->Next = a->Next;
    a->Next = c;
  }
  RefClearMarks(head);
}

void RefOptimalizeHole(pAtom head) {
  RefClearMarks(head);
  for (pAtom a = head; a; a = a->Next) {
    if (!RefHole(a))
      continue;
    pAtom c = nullptr, cPrev = nullptr;
    int64_t best = 0;
    // Unlike segments, holes use no marks, and only the single nearest hole moves, measured from
    // hole to hole.
    for (pAtom p = a, q = a->Next; q; p = q, q = q->Next) {
      if (!RefHole(q) || q->Layer != a->Layer)
        continue;
      const int64_t dist = RefDist(a->X, a->Y, q->X, q->Y);
      if (!c || dist < best) {
        c = q;
        cPrev = p;
        best = dist;
      }
    }
    if (!c || c == a->Next)
      continue;
    cPrev->Next = c->Next;
    c->Next = a->Next;
    a->Next = c;
  }
  RefClearMarks(head);
}

// ---- Fixture ----

class MillingOrder : public testing::Test {
protected:
  void SetUp() override { AtomSystemInit(); }
  void TearDown() override {
    aAllDelete();
    AtomFree();
  }

  static pAtom Seg(int32_t x, int32_t y, int32_t tx, int32_t ty, uint8_t layer = tCopper) {
    return aAppend(tWay, layer, x, y, tx, ty, 0, 0, "");
  }
  static pAtom Hole(int32_t x, int32_t y, uint8_t layer = tCut) {
    return aAppend(tHole, layer, x, y, 0, 0, 80, 0, "");
  }
  // Creation numbers of a list in its order.
  static std::vector<int32_t> Order(pAtom head = aBase) {
    std::vector<int32_t> o;
    for (pAtom a = head; a; a = a->Next)
      o.push_back(a->Index);
    return o;
  }
};

TEST_F(MillingOrder, NearestSegmentMovesBehind) {
  Seg(0, 0, 100, 0);    // A
  Seg(900, 0, 1000, 0); // P
  Seg(100, 0, 200, 0);  // Q continues A, but not in the list
  aOptimalizeWay();
  // A ends at (100,0). Q's start is at distance 0 and P's at 800, so Q moves behind A.
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 2, 1}));
}

TEST_F(MillingOrder, EqualDistancesTakeTheFirstInTheList) {
  Seg(0, 0, 100, 0);
  Seg(5000, 0, 5100, 0);
  Seg(200, 0, 300, 100);  // distance 100
  Seg(100, 100, 50, 400); // distance 100 too, later in the list
  aOptimalizeWay();
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 2, 3, 1}));
}

// Segment 2 starts 20 from 0's end, so 2, 3 and 4 move behind 0 together and 1 follows them.
TEST_F(MillingOrder, RunMovesAsOneBlock) {
  Seg(0, 0, 100, 0);           // 0
  Seg(5000, 5000, 5100, 5000); // 1
  Seg(120, 0, 200, 0);         // 2 heads a run of three
  Seg(200, 0, 300, 0);         // 3
  Seg(300, 0, 300, 100);       // 4
  Seg(20000, 20000, 20100, 0); // 5
  aOptimalizeWay();
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 2, 3, 4, 1, 5}));
}

TEST_F(MillingOrder, MarkedSegmentsNeverHeadARunAndDirectionsStay) {
  Seg(0, 0, 100, 0);    // 0
  Seg(1000, 0, 900, 0); // 1
  Seg(900, 0, 800, 0);  // 2 continues 1: marked
  Seg(101, 0, 905, 0);  // 3 nearest start to 0's end
  aOptimalizeWay();
  // From 3's end, 2's start is nearer than 1's, but 2 continues 1 in the list
  // and is never taken; no segment is reversed.
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 3, 1, 2}));
  EXPECT_EQ(aBase->Next->Next->X, 1000);
}

TEST_F(MillingOrder, CopperSidesAndOtherAtomsStayApart) {
  Seg(0, 0, 100, 0, tCopper);                       // 0
  Seg(100, 0, 200, 0, tBackCp);                     // 1 other side
  aAppend(tText, tMarker, 100, 0, 0, 0, 0, 0, "T"); // 2
  Seg(100, 0, 200, 0, tMarker);                     // 3 not copper
  Seg(5000, 0, 5100, 0, tCopper);                   // 4
  Seg(5100, 0, 5200, 0, tBackCp);                   // 5
  aOptimalizeWay();
  // 0's nearest copper candidate on its side is 4, and 1's on the back side is 5. The text and the
  // marker segment are never moved.
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 4, 1, 5, 2, 3}));
}

TEST_F(MillingOrder, HolesChainPerLayer) {
  Hole(0, 0);
  Hole(1000, 0);
  Hole(100, 0);
  aOptimalizeHole();
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 2, 1}));
  aAllDelete();
  Hole(0, 0, tCut);                               // 3
  Hole(10, 0, tContour);                          // 4
  Hole(500, 0, tCut);                             // 5
  aAppend(tHole, tCopper, 1, 0, 0, 0, 80, 0, ""); // 6 not a cut hole
  aOptimalizeHole();
  // Cut holes 3 and 5 chain together, the contour hole 4 has no partner, and the copper hole 6 is
  // ignored.
  EXPECT_EQ(Order(), (std::vector<int32_t>{3, 5, 4, 6}));
}

TEST_F(MillingOrder, MarksAreClearedAndTheTailIsKept) {
  EXPECT_NO_FATAL_FAILURE(aOptimalizeWay());
  EXPECT_NO_FATAL_FAILURE(aOptimalizeHole());
  EXPECT_EQ(aBase, nullptr);
  // These non-copper atoms start selected, to show that both passes clear the marks anyway.
  aAppend(tCircle, tCut, 0, 0, 0, 0, 5, 0, "")->Select = true;
  aAppend(tText, tMarker, 0, 0, 0, 0, 0, 0, "T")->Select = true;
  aOptimalizeWay();
  aOptimalizeHole();
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(aBase->Select);
  EXPECT_FALSE(aBase->Next->Select);

  aAllDelete();
  Seg(0, 0, 100, 0);
  Seg(900, 0, 1000, 0);
  // Indices continue from 2, so 4 moves ahead of 3. The circle appended next must follow 3, the
  // new last atom.
  Seg(100, 0, 200, 0); // moves ahead of the old tail
  aOptimalizeWay();
  aAppend(tCircle, tCut, 0, 0, 0, 0, 5, 0, "");
  EXPECT_EQ(Order(), (std::vector<int32_t>{2, 4, 3, 5}));
}

// ---- Randomised boards against the reference ----

struct BoardShape {
  int atoms;
  int32_t range; // coordinates in -range..range
  // Without negative, coordinates run from 0 to range.
  bool negative;
};

void RandomBoard(std::mt19937 &rng, const BoardShape &shape) {
  auto coord = [&] {
    const int32_t lo = shape.negative ? -shape.range : 0;
    // The width is range - lo + 1, so a range of 0 gives only zeros and every distance ties.
    return lo + int32_t(rng() % uint32_t(shape.range - lo + 1));
  };
  // Repeated entries weight the pick, and the marker and cut entries add atoms that the way pass
  // must skip.
  static const uint8_t wayLayers[] = {tCopper, tCopper, tCopper, tBackCp, tBackCp, tMarker, tCut};
  static const uint8_t holeLayers[] = {tCut, tCut, tContour, tContour, tCopper};
  int32_t lastX = 0, lastY = 0;
  uint8_t lastLayer = tCopper;
  for (int i = 0; i < shape.atoms; i++) {
    const unsigned kind = rng() % 20;
    int32_t x = coord(), y = coord(), tx = coord(), ty = coord();
    if (kind < 12) { // segments, many continuing, some of zero length
      uint8_t layer = wayLayers[rng() % 7];
      const unsigned how = rng() % 6;
      // Starting at the previous end on the same layer builds runs that get marked.
      if (how < 2 && i > 0) {
        x = lastX;
        y = lastY;
        layer = lastLayer;
      }
      // A non-null aBase means i is at least 1, so the modulo never divides by zero. Copied starts
      // create ties and shared start points.
      if (how == 2 && aBase) { // a start copied from some earlier atom
        pAtom p = aBase;
        for (unsigned k = rng() % uint32_t(i); k > 0 && p->Next; k--)
          p = p->Next;
        x = p->X;
        y = p->Y;
      }
      // Zero-length segments start and end at the same spot.
      if (how == 3) {
        tx = x;
        ty = y;
      }
      aAppend(tWay, layer, x, y, tx, ty, 0, 0, "");
      lastX = tx;
      lastY = ty;
      lastLayer = layer;
    } else if (kind < 18) { // holes, some on the same spot
      if (kind == 17 && aBase) {
        x = lastX;
        y = lastY;
      }
      aAppend(tHole, holeLayers[rng() % 5], x, y, 0, 0, 80, 0, "");
      lastX = x;
      lastY = y;
    } else {
      aAppend(kind == 18 ? tCircle : tText, kind == 18 ? tCut : tMarker, x, y, tx, ty, 1, 0, "");
    }
  }
}

void CheckAgainstReference(std::mt19937 &rng, const BoardShape &shape, unsigned seed) {
  aAllDelete();
  RandomBoard(rng, shape);
  // Pass 0 orders holes. Passes 1 and 2 order segments, the second on a list that is already
  // ordered.
  for (int pass = 0; pass < 3; pass++) {
    pAtom ref = nullptr;
    // The reference works on a separate copy of the current list, so both start from the same
    // order.
    aCopy(ref, aBase);
    if (pass == 0) {
      RefOptimalizeHole(ref);
      aOptimalizeHole();
    } else {
      RefOptimalizeWay(ref);
      aOptimalizeWay();
    }
    std::vector<int32_t> want;
    for (pAtom a = ref; a; a = a->Next)
      want.push_back(a->Index);
    aFreeList(ref);
    std::vector<int32_t> got;
    for (pAtom a = aBase; a; a = a->Next) {
      got.push_back(a->Index);
      // Every mark must be cleared after a pass.
      ASSERT_FALSE(a->Select);
    }
    ASSERT_EQ(got, want) << "seed " << seed << " pass " << pass << " atoms " << shape.atoms
                         << " range " << shape.range;
  }
  // The kept tail: appending goes behind the last atom.
  pAtom added = aAppend(tCircle, tCut, 0, 0, 0, 0, 1, 0, "");
  pAtom last = aBase;
  while (last->Next)
    last = last->Next;
  ASSERT_EQ(last, added);
}

TEST_F(MillingOrder, RandomBoardsMatchThePlainSearch) {
  // The shapes include an empty board, a single atom, tiny ranges that force ties, and a zero
  // range.
  const BoardShape shapes[] = {{0, 5, false},      {1, 5, false},   {12, 2, false},
                               {60, 3, false},     {200, 20, true}, {400, 1000, false},
                               {300, 50000, true}, {150, 0, false}};
  // One generator serves every shape of a seed, so each board depends on the boards drawn before
  // it.
  for (unsigned seed = 1; seed <= 150; seed++) {
    std::mt19937 rng(seed);
    for (const BoardShape &shape : shapes)
      ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(rng, shape, seed));
  }
}

TEST_F(MillingOrder, LargeRandomBoardsMatchThePlainSearch) {
  const BoardShape shapes[] = {{3000, 30000, false}, {3000, 40, true}, {2500, 200000, true}};
  for (unsigned seed = 1; seed <= 4; seed++) {
    std::mt19937 rng(1000 + seed);
    for (const BoardShape &shape : shapes)
      ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(rng, shape, seed));
  }
}

} // namespace
