// The search tree: lookup and lookup-or-append, how keys compare, and names added in
// sorted order.
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "reclist_fixture.h"

TEST_F(RecListTest, FindAddTailAddsANameOnceAndFindRecMatchesExactly)
{
    StartList(&list, 1024);
    RecNode *first = NULL, *again = NULL;
    std::string abc = Name("abc");
    // A new name comes back as QEL_LIST_APPENDED; the same name again comes back as QEL_LIST_FOUND
    // with the same node and adds no record.
    EXPECT_EQ(FindAdd(abc, &first), QEL_LIST_APPENDED);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RecCount(&list), 1);
    EXPECT_EQ(Bytes(first), abc);
    // The record's bytes sit in storage of the list's own, not in the caller's string buffer.
    EXPECT_NE(first->Data, abc.data()) << "the record is not a copy";
    // The first name added becomes the root of the tree.
    EXPECT_EQ(list.Recs.Root, first);
    EXPECT_EQ(FindAdd(abc, &again), QEL_LIST_FOUND);
    EXPECT_EQ(again, first);
    EXPECT_EQ(RecCount(&list), 1);
    EXPECT_EQ(Find(abc), first);
    // Lookups are exact and case-sensitive: a differently cased name, a shorter one and a longer
    // one all miss.
    EXPECT_EQ(Find(Name("ABC")), nullptr);
    EXPECT_EQ(Find(Name("ab")), nullptr);
    EXPECT_EQ(Find(Name("abcd")), nullptr);
}

TEST_F(RecListTest, TreeRecordsKeepTheirInsertionOrderOnTheChain)
{
    StartList(&list, 1024);
    for (const char *s : {"b", "a", "c"})
        EXPECT_EQ(FindAdd(Name(s)), QEL_LIST_APPENDED) << s;
    // The chain keeps the order in which records were added, whatever order the tree sorts them
    // in.
    EXPECT_EQ(Forward(), (std::vector<std::string>{Name("b"), Name("a"), Name("c")}));
    const RecNode *root = list.Recs.Root;
    ASSERT_NE(root, nullptr);
    // With "b" added first it stays the root, and "a" and "c" hang on its Less and Greater sides.
    EXPECT_EQ(Bytes(root), Name("b"));
    ASSERT_TRUE(root->Less && root->Greater);
    EXPECT_EQ(Bytes(root->Less), Name("a"));
    EXPECT_EQ(Bytes(root->Greater), Name("c"));
}

TEST_F(RecListTest, PlainRecordsAreNotInTheTree)
{
    StartList(&list, 1024);
    std::string abc = Name("abc");
    // Records added only at the tail or head join the chain but not the tree, so the tree lookup
    // cannot see them.
    AddRecAtTail(&list, abc.data(), (LONG)abc.size());
    AddRecAtHead(&list, abc.data(), (LONG)abc.size());
    EXPECT_EQ(Find(abc), nullptr);
    RecNode *added = NULL;
    // FindAdd therefore appends a third record with the same bytes at the tail of the chain, and
    // from then on Find returns that one.
    EXPECT_EQ(FindAdd(abc, &added), QEL_LIST_APPENDED);
    EXPECT_EQ(added, list.Recs.Last);
    EXPECT_EQ(RecCount(&list), 3);
    EXPECT_EQ(Find(abc), added);
}

TEST_F(RecListTest, TreeRecordsFollowPlainOnesAtTheEndOfTheChain)
{
    StartList(&list, 1024);
    // FindAdd appends at whatever the tail is when it runs, so the head and tail adds in between
    // decide the chain: "head", then "m", then "tail", then "a" last.
    FindAdd(Name("m"));
    AddRecAtHead(&list, "head", 4);
    AddRecAtTail(&list, "tail", 4);
    FindAdd(Name("a"));
    EXPECT_EQ(Forward(), (std::vector<std::string>{"head", Name("m"), "tail", Name("a")}));
    EXPECT_EQ(Find(Name("a")), list.Recs.Last);
}

// Keys compare like memcmp over their own length, as unsigned bytes, and never past the
// end of the record they are compared with.
TEST_F(RecListTest, KeysCompareAsUnsignedBytes)
{
    // The names mix an empty one, names that are prefixes of others, an upper-case letter and
    // bytes at and above 0x7f, so signed and unsigned byte order would sort them differently.
    static const char *const names[] = {"m", "b", "\xe9t\xe9", "a", "Z", "", "ab", "abc", "\x7f", "\x80", "z"};
    StartList(&list, 1024);
    for (const char *s : names)
        EXPECT_EQ(FindAdd(Name(s)), QEL_LIST_APPENDED) << s;
    for (const char *s : names) {
        const RecNode *found = Find(Name(s));
        EXPECT_TRUE(found && Bytes(found) == Name(s)) << "'" << s << "' not found";
    }

    // the tree read in order is sorted as unsigned bytes
    std::vector<std::string> inorder;
    std::vector<const RecNode *> stack;
    // An in-order walk with an explicit stack: go down the Less side as far as possible, then take
    // the node and continue on its Greater side.
    for (const RecNode *n = list.Recs.Root; n || !stack.empty();) {
        if (n) {
            stack.push_back(n);
            n = n->Less;
        } else {
            n = stack.back();
            stack.pop_back();
            inorder.push_back(Bytes(n));
            n = n->Greater;
        }
    }
    // Each of the eleven names must be in the tree exactly once for the count to match.
    ASSERT_EQ(inorder.size(), sizeof names / sizeof names[0]);
    for (size_t i = 1; i < inorder.size(); i++) {
        const std::string &x = inorder[i - 1], &y = inorder[i];
        // memcmp compares unsigned bytes over the shorter length, and the result must be strictly
        // negative, so every neighbouring pair has to differ within that length; 0x7f then sorts
        // before 0x80.
        EXPECT_LT(memcmp(x.data(), y.data(), std::min(x.size(), y.size())), 0)
            << "'" << x.c_str() << "' before '" << y.c_str() << "'";
    }
}

TEST_F(RecListTest, KeyLengthDecidesWhatIsCompared)
{
    struct Case {
        const char *name;
        std::string stored;  // the one record in the tree
        std::string key;
        bool found;
    };
    // Each row builds a one-record tree in a fresh list and looks up one key, so nothing else in
    // the tree affects the result.
    const Case cases[] = {
        {"a key without terminator matches the start of a record", Name("abc"), "ab", true},
        {"an empty key compares equal", Name("abc"), "", true},
        {"a key running past an equal record is greater", Name("ab"), std::string("ab\0zzz", 6), false},
        {"a key running past a record without terminator", "ab", "abc", false},
        {"a shorter terminated key", Name("abc"), Name("ab"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartList(&list, 1024);
        RecNode *stored = NULL;
        ASSERT_EQ(FindAdd(c.stored, &stored), QEL_LIST_APPENDED);
        EXPECT_EQ(Find(c.key), c.found ? stored : nullptr);
        // Frees the row's list before the next row starts a new one.
        FreeList(&list);
    }
}

TEST_F(RecListTest, AKeyThatRunsOnPastARecordLivesBesideIt)
{
    StartList(&list, 1024);
    std::string shortKey = Name("ab"), longKey("ab\0zzz", 6);
    RecNode *shortRec = NULL, *longRec = NULL;
    ASSERT_EQ(FindAdd(shortKey, &shortRec), QEL_LIST_APPENDED);
    // The longer key compares greater than the shorter record, so it is placed as that record's
    // Greater child rather than found as equal.
    ASSERT_EQ(FindAdd(longKey, &longRec), QEL_LIST_APPENDED);
    EXPECT_NE(shortRec, longRec);
    EXPECT_EQ(shortRec->Greater, longRec);
    EXPECT_EQ(Find(shortKey), shortRec);
    EXPECT_EQ(Find(longKey), longRec);
    EXPECT_EQ(Bytes(longRec), longKey);
    // Adding the longer key again finds its own record and leaves the count at two.
    EXPECT_EQ(FindAdd(longKey), QEL_LIST_FOUND);
    EXPECT_EQ(RecCount(&list), 2);
}

TEST_F(RecListTest, AnEmptyKeyIsNotAppended)
{
    StartList(&list, 1024);
    // The outputs start as sentinels; only the return value and the still-empty list are checked.
    RecNode *node = NodeSentinel;
    char *data = DataSentinel;
    EXPECT_NE(FindAddTail(&list, "", 0, &node, &data), QEL_LIST_APPENDED);
    EXPECT_EQ(RecCount(&list), 0);
    EXPECT_EQ(list.Recs.Root, nullptr);
}

// Names added in sorted order would make a tree that is never rebuilt one long chain; adding
// and finding them, and the rebuilds, must take no stack in proportion to the names. It runs
// on a thread with a small stack (Wine gives a thread at least 1 MB, still less than a
// descent by recursion through such a chain would take).
struct SortedNamesRun {
    RecList *list;
    int count;
    // Counts each add or lookup whose result differed from the expected one; the test checks it
    // after the thread ends.
    int faults;
    bool finished;  // a thread ended by an overflowed stack does not get here
};

// Adds every name in ascending order, looks up a sample of them from the top down, then looks up
// one name that was never added.
static DWORD WINAPI AddAndFindSortedNames(void *arg)
{
    SortedNamesRun *run = static_cast<SortedNamesRun *>(arg);
    char name[16];
    RecNode *node;
    char *data;
    for (int i = 0; i < run->count; i++) {
        // Six zero-padded digits make byte order match numeric order, so each name sorts after all
        // names before it; n + 1 takes the terminating NUL into the key.
        int n = snprintf(name, sizeof name, "name%06d", i);
        if (FindAddTail(run->list, name, n + 1, &node, &data) != QEL_LIST_APPENDED)
            run->faults++;
    }
    // Stepping down by 997 from 99999 checks 101 names for a count of 100000, the last being 299.
    for (int i = run->count - 1; i >= 0; i -= 997) {
        int n = snprintf(name, sizeof name, "name%06d", i);
        // strcmp on the returned data confirms the record holds the name's bytes, not merely that
        // a lookup succeeded.
        if (FindRec(run->list, name, n + 1, &node, &data) != QEL_LIST_FOUND || strcmp(data, name) != 0)
            run->faults++;
    }
    // The names added run only up to name099999, so name999999 must be reported as not found.
    if (FindRec(run->list, "name999999", 11, &node, &data) != QEL_LIST_NOT_FOUND)
        run->faults++;
    run->finished = true;
    return 0;
}

TEST_F(RecListTest, SortedNamesDoNotExhaustTheStack)
{
    StartList(&list, 1024);
    SortedNamesRun run = {&list, 100000, 0, false};
    // Only 64 KB of stack is reserved for the thread.
    HANDLE thread = CreateThread(NULL, 64 * 1024, AddAndFindSortedNames, &run,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
    ASSERT_NE(thread, (HANDLE)NULL);
    // Waits at most 300000 ms, five minutes, for the 100000 adds and the lookups.
    ASSERT_EQ(WaitForSingleObject(thread, 300000), (DWORD)WAIT_OBJECT_0);
    CloseHandle(thread);
    // A thread ended by an overflowed stack never sets finished, so this catches it even when the
    // wait itself returned.
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.faults, 0);
    EXPECT_EQ(RecCount(&list), 100000);
}
