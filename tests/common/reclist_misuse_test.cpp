// Emptying a record list and starting it again, and what calls on an unstarted list do.
#include <string.h>
#include <functional>
#include <string>
#include <vector>
#include "common/notify.h"
#include "reclist_fixture.h"

// ---- emptying and reuse ----

TEST_F(RecListTest, FreeListEmptiesEverything)
{
    StartList(&list, 256);
    for (int i = 0; i < 20; i++)
        FindAdd(Name(std::to_string(i).c_str()));
    AddRecAtTail(&list, std::string(1000, 'b').data(), 1000);
    // The 1000-byte record is larger than a 256-byte block and gets one of its own, so FreeList
    // has several blocks to release.
    ASSERT_GT(list.Blocks.Count, 1);
    FreeList(&list);
    for (const ListAnchor *a : {&list.Blocks, &list.Recs, &list.FreeChunks}) {
        EXPECT_EQ(a->First, nullptr);
        EXPECT_EQ(a->Last, nullptr);
        EXPECT_EQ(a->Count, 0);
    }
    EXPECT_EQ(list.Recs.Root, nullptr);
    EXPECT_EQ(list.Started, 0);
    // Freeing a started list leaves no trace; only misuse writes one.
    EXPECT_STREQ(QelLastTrace(), "");

    // The same storage starts again, with another block size, and behaves as a new list.
    StartList(&list, 1024);
    EXPECT_EQ(RecCount(&list), 0);
    EXPECT_TRUE(Forward().empty());
    EXPECT_EQ(Find(Name("3")), nullptr);
    EXPECT_EQ(FindAdd(Name("3")), QEL_LIST_APPENDED);
    EXPECT_EQ(Forward(), std::vector<std::string>{Name("3")});
    EXPECT_STREQ(QelLastTrace(), "");
}

// ---- misuse ----

TEST_F(RecListTest, OperationsOnAnUnstartedListLeaveATrace)
{
    struct Case {
        const char *text;
        std::function<void(RecList *)> call;
    };
    RecNode *node = NULL;
    char *data = NULL;
    const Case cases[] = {
        {"FreeList() for unstarted list.", [](RecList *l) { FreeList(l); }},
        {"RecCount() for unstarted list.", [](RecList *l) { RecCount(l); }},
        {"AddRecAtHead() for unstarted list.", [](RecList *l) { AddRecAtHead(l, "x", 0); }},
        {"AddRecAtTail() for unstarted list.", [](RecList *l) { AddRecAtTail(l, "x", 0); }},
        {"SetFirstLastFlag() for unstarted list.", [](RecList *l) { SetFirstLastFlag(l); }},
        {"NextRec() for unstarted list.", [&](RecList *l) { NextRec(l, &node, &data); }},
        {"PrevRec() for unstarted list.", [&](RecList *l) { PrevRec(l, &node, &data); }},
        {"FindAddTail() for unstarted list.", [&](RecList *l) { FindAddTail(l, "x", 0, &node, &data); }},
        {"FindRec() for unstarted list.", [&](RecList *l) { FindRec(l, "x", 2, &node, &data); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case runs twice, on zeroed storage never started and on the fixture list after a
        // start and a free, so both ways of being unstarted must give the same text.
        RecList fresh;
        memset(&fresh, 0, sizeof fresh);
        QelTrace("");
        // Resets the out-pointer shared by the capturing lambdas before each call.
        node = NULL;
        c.call(&fresh);
        EXPECT_STREQ(QelLastTrace(), c.text);

        // a freed list is unstarted again
        StartList(&list, 1024);
        FreeList(&list);
        QelTrace("");
        c.call(&list);
        EXPECT_STREQ(QelLastTrace(), c.text);
    }
}

TEST_F(RecListTest, StartingAStartedListLeavesATraceAndStartsItAgain)
{
    StartList(&list, 1024);
    SetFirstLastFlag(&list);
    RecNode *node = NULL;
    char *data = NULL;
    NextRec(&list, &node, &data);
    EXPECT_STREQ(QelLastTrace(), "");
    // A second start leaves a trace yet still takes the new block size and leaves Started and the
    // walk flag at 1.
    StartList(&list, 300);
    EXPECT_STREQ(QelLastTrace(), "StartList() for already started list.");
    EXPECT_EQ(list.BlockSize, 300);
    EXPECT_EQ(list.FirstLastFlag, 1);
    EXPECT_EQ(list.Started, 1);
}

TEST_F(RecListTest, MisuseIsNotAnError)
{
    // a list in zeroed storage works, with a trace for each call
    EXPECT_EQ(AddRecAtTail(&list, "abc", 3), QEL_LIST_ADDED);
    // The record is still added; the trace is the only sign that the list was never started.
    EXPECT_STREQ(QelLastTrace(), "AddRecAtTail() for unstarted list.");
    EXPECT_EQ(FindAdd(Name("k")), QEL_LIST_APPENDED);
    // FindAdd also works on the unstarted list, and the count covers both records.
    EXPECT_EQ(RecCount(&list), 2);
    EXPECT_NE(Find(Name("k")), nullptr);
    FreeList(&list);
    EXPECT_STREQ(QelLastTrace(), "FreeList() for unstarted list.");
    // FreeList on storage that was never started still releases the blocks the earlier calls took.
    EXPECT_EQ(list.Blocks.Count, 0);
}
