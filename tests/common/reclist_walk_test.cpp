// Walking a record list with NextRec and PrevRec, and along the chain itself.
#include <string.h>
#include <string>
#include <vector>
#include "reclist_fixture.h"

TEST_F(RecListTest, NextRecWalksFromTheFirstToTheEnd)
{
    StartList(&list, 1024);
    AddRecAtTail(&list, "one", 3);
    AddRecAtTail(&list, "three", 5);
    RecNode *cursor = NodeSentinel;  // the first step does not read the cursor
    char *data = NULL;
    // NextRec returns the record's length and points cursor and data at it; the first call starts
    // at First.
    ASSERT_EQ(NextRec(&list, &cursor, &data), 3);
    EXPECT_EQ(cursor, list.Recs.First);
    EXPECT_EQ(data, list.Recs.First->Data);
    // Taking the first step clears FirstLastFlag, after which each call continues from the cursor.
    EXPECT_EQ(list.FirstLastFlag, 0);
    ASSERT_EQ(NextRec(&list, &cursor, &data), 5);
    EXPECT_EQ(std::string(data, 5), "three");
    // Past the last record it returns 0 and nulls both cursor and data.
    EXPECT_EQ(NextRec(&list, &cursor, &data), 0);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(data, nullptr);
}

TEST_F(RecListTest, AnEndedWalkStaysEndedUntilRestarted)
{
    StartList(&list, 1024);
    AddRecAtTail(&list, "a", 1);
    RecNode *cursor = NULL;
    char *data = NULL;
    ASSERT_EQ(NextRec(&list, &cursor, &data), 1);
    ASSERT_EQ(NextRec(&list, &cursor, &data), 0);
    AddRecAtTail(&list, "b", 1);  // a record added after the end does not revive the walk
    // With the flag cleared, even a null cursor does not start a new walk: every call returns 0
    // and nulls its outputs.
    for (int i = 0; i < 3; i++) {
        cursor = NULL;
        data = DataSentinel;
        EXPECT_EQ(NextRec(&list, &cursor, &data), 0) << "call " << i;
        EXPECT_EQ(cursor, nullptr);
        EXPECT_EQ(data, nullptr);
    }
    // SetFirstLastFlag restarts the walk at First, and this time it also reaches the record added
    // after the end.
    SetFirstLastFlag(&list);
    ASSERT_EQ(NextRec(&list, &cursor, &data), 1);
    EXPECT_EQ(*data, 'a');
    ASSERT_EQ(NextRec(&list, &cursor, &data), 1);
    EXPECT_EQ(*data, 'b');
}

TEST_F(RecListTest, WalksOfAnEmptyListEndAtOnce)
{
    StartList(&list, 1024);
    RecNode *cursor = NodeSentinel;
    char *data = DataSentinel;
    // On an empty list both walks return 0 at once and null their outputs.
    EXPECT_EQ(NextRec(&list, &cursor, &data), 0);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(data, nullptr);
    cursor = NULL;
    data = DataSentinel;
    EXPECT_EQ(PrevRec(&list, &cursor, &data), 0);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(data, nullptr);
    // the restart was not used up by the empty walk
    AddRecAtTail(&list, "x", 1);
    // The empty walk left FirstLastFlag set, so this call starts at the new first record.
    EXPECT_EQ(NextRec(&list, &cursor, &data), 1);
    EXPECT_EQ(*data, 'x');
}

TEST_F(RecListTest, PrevRecWalksFromTheLastAndIgnoresTheRestartFlag)
{
    StartList(&list, 1024);
    AddRecAtTail(&list, "a", 1);
    AddRecAtTail(&list, "bb", 2);
    RecNode *cursor = NULL;
    char *data = NULL;
    // A null cursor makes PrevRec start at Last and return its length, here 2.
    ASSERT_EQ(PrevRec(&list, &cursor, &data), 2);
    EXPECT_EQ(cursor, list.Recs.Last);
    EXPECT_EQ(list.FirstLastFlag, 1) << "PrevRec used the restart of NextRec";
    ASSERT_EQ(PrevRec(&list, &cursor, &data), 1);
    EXPECT_EQ(cursor, list.Recs.First);
    data = DataSentinel;
    // Stepping back from the first record returns 0 and nulls the cursor, so the next call starts
    // at Last again.
    EXPECT_EQ(PrevRec(&list, &cursor, &data), 0);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(data, nullptr);
    // a null cursor starts over at the last record
    EXPECT_EQ(PrevRec(&list, &cursor, &data), 2);
}

TEST_F(RecListTest, CallersMayWalkTheChainThemselves)
{
    StartList(&list, 1024);
    for (const char *s : {"x", "yy", "zzz"})
        AddRecAtTail(&list, s, (LONG)strlen(s));
    std::string seen;
    // The last record's Next is null, which ends the loop.
    for (const RecNode *r = list.Recs.First; r; r = r->Next)
        seen += Bytes(r) + "|";
    EXPECT_EQ(seen, "x|yy|zzz|");
}
