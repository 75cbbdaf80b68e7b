/*
 * Tests TAtomDatabase, a separate atom container with its own head bAtom, cursor cAtom and index
 * count, and checks that using it leaves the board's global cursor and counter untouched.
 */
#include <gtest/gtest.h>

#include "model/zk3atom_database.h"

TEST(ComponentContainer, NextAfterCreateIsFalse) {
  TAtomDatabase db;
  EXPECT_EQ(db.bAtom, nullptr);
  // A new container has no head, and Next on it returns false.
  EXPECT_FALSE(db.Next());
}

TEST(ComponentContainer, AppendCountsOwnIndexAndLeavesTheBoardAlone) {
  AtomSystemInit();
  aAppend(tHole, tCut, 0, 0, 0, 0, 80, 0, "");
  pAtom boardCursor = Atom;
  const int32_t boardCounter = aCounter;

  TAtomDatabase db;
  db.Append(tWay, tCopper, 0, 0, 1, 1, 0, 0, "old");
  // Clearing twice is allowed. The appends that follow number from 0 again, so clearing this
  // container resets its index, unlike the board list.
  db.AllDelete();
  db.AllDelete(); // an empty container is left alone
  for (int i = 0; i < 3; i++)
    db.Append(tWay, tCopper, i, 0, 0, 0, 0, 0, std::string(55, 'n'));
  std::vector<int32_t> indexes;
  db.First();
  do {
    if (db.cAtom) {
      indexes.push_back(db.cAtom->Index);
      EXPECT_EQ(db.cAtom->Name.size(), 50u);
    }
  } while (db.Next());
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(Atom, boardCursor);
  EXPECT_EQ(aCounter, boardCounter);
  aAllDelete();
}

TEST(ComponentContainer, SearchByTypeLandsOnTheLastMatch) {
  TAtomDatabase db;
  pAtom first = db.Append(tMetaData, 0, 1, 1, 0, 0, 0, 0, "a.tnf");
  db.Append(tWay, tCopper, 0, 0, 0, 0, 0, 0, "");
  pAtom second = db.Append(tMetaData, 0, 2, 2, 0, 0, 0, 0, "b.tnf");
  db.Append(tWay, tCopper, 0, 0, 0, 0, 0, 0, "");
  // Type 255 finds the tMetaData atoms. The search goes on to the end and stops on the last match,
  // not the first.
  EXPECT_TRUE(db.SearchByType(255));
  EXPECT_EQ(db.cAtom, second);
  EXPECT_NE(db.cAtom, first);
  // Values outside 0..255 never match, even 511 whose low byte is 255, and a failed search leaves
  // the cursor where it was.
  for (int32_t outside : {-1, 256, 255 + 256}) {
    db.cAtom = first;
    EXPECT_FALSE(db.SearchByType(outside)) << outside;
    EXPECT_EQ(db.cAtom, first);
  }
}
