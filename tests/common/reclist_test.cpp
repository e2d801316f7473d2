// The record list: block sizes and carving, walks in both directions, the search tree with
// its lookup and lookup-or-append, emptying and reuse, and the trace texts for misuse.
// The carving numbers are those of 32-bit pointers (a node header of 24 bytes).
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "qelw2x_32.h"
#include "common/notify.h"

// H is the size of a node header; the carving numbers below count it once for each record and once
// for each free chunk, and CarvingFollowsTheFreeChunks asserts it is 24.
static const LONG H = (LONG)sizeof(RecNode);

// Out-pointer sentinels: a test sees whether an operation wrote its outputs.
static RecNode *const NodeSentinel = reinterpret_cast<RecNode *>(0x5A5A5A5A);
static char *const DataSentinel = reinterpret_cast<char *>(0xA5A5A5A5);

// A NUL-terminated name as the library's callers pass it: the text and its terminator.
static std::string Name(const char *text)
{
    return std::string(text, strlen(text) + 1);
}

static std::string Bytes(const RecNode *node)
{
    // Copies exactly Size bytes, so records holding NULs or lacking a terminator come back whole.
    return std::string(node->Data, (size_t)node->Size);
}

// Checks one chain: Prev mirrors Next, Last is the end, Count is the length.
static ::testing::AssertionResult ChainIsWellFormed(const char *what, const ListAnchor &a)
{
    // Walks First through Next, checking each Prev against the node before it; after the loop prev
    // is the last node, or null for an empty chain, which is what Last must equal.
    LONG n = 0;
    const RecNode *prev = NULL;
    for (const RecNode *node = a.First; node; prev = node, node = node->Next) {
        if (node->Prev != prev)
            return ::testing::AssertionFailure() << what << ": element " << n << " has a wrong Prev";
        // A cycle in Next would loop forever; the cap turns it into a failure instead of a hang.
        if (++n > 1000000)
            return ::testing::AssertionFailure() << what << ": the chain does not end";
    }
    if (a.Last != prev)
        return ::testing::AssertionFailure() << what << ": Last is not the end of the chain";
    if (a.Count != n)
        return ::testing::AssertionFailure() << what << ": Count " << a.Count << ", chain length " << n;
    return ::testing::AssertionSuccess();
}

// Checks where records sit: inside a block, each header directly in front of its bytes,
// packed from the end of the block backwards, and behind the block's free chunk when that
// chunk is still free (otherwise at most 2H unused bytes in front of them).
static ::testing::AssertionResult LayoutIsSound(const RecList &list)
{
    // The anchors are checked first, since the layout checks below follow their Next links.
    for (const ListAnchor *a : {&list.Blocks, &list.Recs, &list.FreeChunks}) {
        ::testing::AssertionResult chain = ChainIsWellFormed(
            a == &list.Blocks ? "Blocks" : a == &list.Recs ? "Recs" : "FreeChunks", *a);
        if (!chain)
            return chain;
    }
    std::vector<const RecNode *> records;
    for (const RecNode *r = list.Recs.First; r; r = r->Next) {
        // Every record's bytes start exactly H past its header, and Size is at least 1, since
        // empty additions add nothing.
        if (r->Data != (const char *)r + H)
            return ::testing::AssertionFailure() << "a record's Data is not right behind its header";
        if (r->Size < 1)
            return ::testing::AssertionFailure() << "a record of size " << r->Size;
        records.push_back(r);
    }
    // Sorting by address gives each block's records in address order, which the backward packing
    // check below depends on.
    std::sort(records.begin(), records.end());
    size_t placed = 0;
    for (const RecNode *block = list.Blocks.First; block; block = block->Next) {
        // A block header is followed by Size bytes of space; the first H of them hold the chunk
        // header while the block's chunk is still free.
        const char *start = (const char *)block + H;          // the chunk header's place
        const char *end = (const char *)block + H + block->Size;
        std::vector<const RecNode *> inside;
        for (const RecNode *r : records)
            if ((const char *)r >= start && (const char *)r < end)
                inside.push_back(r);
        placed += inside.size();
        const char *expectedEnd = end;
        // From the highest address down, each record must end exactly where the next one's header
        // begins, and the highest must end at the block end. E.g. with 256-byte records the first
        // ends at the end and its header begins 280 bytes before it.
        for (size_t i = inside.size(); i-- > 0;) {
            if (inside[i]->Data + inside[i]->Size != expectedEnd)
                return ::testing::AssertionFailure() << "records of a block are not packed from its end";
            expectedEnd = (const char *)inside[i];
        }
        const RecNode *chunk = NULL;
        // A block's free chunk, while it is on FreeChunks, sits right at start.
        for (const RecNode *c = list.FreeChunks.First; c; c = c->Next)
            if ((const char *)c == start)
                chunk = c;
        if (chunk) {
            // The free bytes run from behind the chunk header to the lowest record: a 1024 block
            // has 976 free, and each 256-byte record takes 280, giving 696, 416, 136.
            if (start + H + chunk->Size != expectedEnd)
                return ::testing::AssertionFailure() << "a free chunk's space does not end at its first record";
        } else if (expectedEnd - start > 2 * H) {
            return ::testing::AssertionFailure() << "a used-up chunk left " << (expectedEnd - start) << " bytes";
        }
    }
    // Each record lies in at most one block, so any shortfall counts records that no block's range
    // contains.
    if (placed != records.size())
        return ::testing::AssertionFailure() << records.size() - placed << " records lie outside every block";
    return ::testing::AssertionSuccess();
}

// Sizes in chain order; for FreeChunks these are free bytes and for Blocks the space behind each
// block header, newest first as the carving steps list them.
static std::vector<LONG> ChainSizes(const ListAnchor &a)
{
    std::vector<LONG> sizes;
    for (const RecNode *node = a.First; node; node = node->Next)
        sizes.push_back(node->Size);
    return sizes;
}

class RecListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Zeroed storage is an unstarted list; tests start it themselves or use it to check
        // misuse.
        memset(&list, 0, sizeof list);
        QelTrace("");
    }
    void TearDown() override
    {
        // Tests that freed the list themselves leave Started at 0, and freeing again would only
        // write a misuse trace.
        if (list.Started)
            FreeList(&list);
    }

    // The records from first to last, by NextRec from a fresh start.
    std::vector<std::string> Forward()
    {
        std::vector<std::string> out;
        // Makes the next NextRec start at the first record whatever earlier walks did; without it
        // a walk that had already ended would return nothing.
        SetFirstLastFlag(&list);
        RecNode *cursor = NULL;
        char *data = NULL;
        // NextRec returns the record's length and 0 at the end, so a zero-length record would end
        // the loop; none exist, since empty additions add nothing.
        for (LONG n; (n = NextRec(&list, &cursor, &data)) != 0;)
            out.push_back(std::string(data, (size_t)n));
        return out;
    }

    // The records from last to first, by PrevRec from a null cursor.
    std::vector<std::string> Backward()
    {
        std::vector<std::string> out;
        // PrevRec needs no flag: a null cursor starts it at the last record.
        RecNode *cursor = NULL;
        char *data = NULL;
        for (LONG n; (n = PrevRec(&list, &cursor, &data)) != 0;)
            out.push_back(std::string(data, (size_t)n));
        return out;
    }

    LONG FindAdd(const std::string &key, RecNode **node = NULL)
    {
        RecNode *n = NULL;
        char *d = NULL;
        LONG r = FindAddTail(&list, key.data(), (LONG)key.size(), &n, &d);
        // The node is optional; the data pointer is dropped, since tests read the bytes through
        // the node.
        if (node)
            *node = n;
        return r;
    }

    RecNode *Find(const std::string &key)
    {
        // The sentinels are not null, so an output FindRec leaves unwritten does not pass as a
        // plain miss.
        RecNode *node = NodeSentinel;
        char *data = DataSentinel;
        LONG r = FindRec(&list, key.data(), (LONG)key.size(), &node, &data);
        // FindRec returns 1 for a match and 0 for none; the node is null exactly on a miss, and
        // data then is null too.
        EXPECT_EQ(r, node ? 1 : 0) << "result and node disagree";
        EXPECT_EQ(data, node ? node->Data : NULL) << "data is not the node's bytes";
        return node;
    }

    RecList list;
};

// ---- starting and block sizes ----

TEST_F(RecListTest, BlockSizeIsAtLeast256)
{
    // Requests below 256, negative ones and INT_MIN included, become 256; larger ones are kept as
    // given, so 257 stays 257.
    static const struct { LONG requested, blockSize; } cases[] = {
        {0, 256}, {256, 256}, {257, 257}, {-1, 256}, {INT_MIN, 256}, {1024, 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.requested);
        StartList(&list, c.requested);
        EXPECT_EQ(list.BlockSize, c.blockSize);
        FreeList(&list);
    }
}

TEST_F(RecListTest, StartListClearsTheHeader)
{
    // Fills every field but Started with garbage, so the checks show StartList sets each anchor,
    // the flag and the count itself rather than depending on zeroed storage.
    memset(&list, 0xCD, sizeof list);
    list.Started = 0;
    StartList(&list, 1024);
    for (const ListAnchor *a : {&list.Blocks, &list.Recs, &list.FreeChunks}) {
        EXPECT_EQ(a->First, nullptr);
        EXPECT_EQ(a->Last, nullptr);
        EXPECT_EQ(a->Root, nullptr);
        EXPECT_EQ(a->Count, 0);
    }
    EXPECT_EQ(list.FirstLastFlag, 1);
    EXPECT_EQ(list.Started, 1);
    EXPECT_EQ(RecCount(&list), 0);
    EXPECT_STREQ(QelLastTrace(), "");
}

// ---- carving records from blocks ----

// After each record: the free bytes of the chunks on FreeChunks and the sizes of the blocks
// on Blocks, newest first.
struct CarveStep {
    LONG n;
    std::vector<LONG> chunks;
    std::vector<LONG> blocks;
};

struct CarveCase {
    const char *name;
    LONG blockSize;
    std::vector<CarveStep> steps;
};

// Worked numbers for a 1024 block: 1000 bytes follow the block header, the chunk header takes 24,
// leaving 976 free, and a record of n bytes takes n + 24. So 927 leaves 25, which stays free; 928
// leaves 24, which is dropped; 976 fills the block; 2000 gets a block of 2024; and 600 taken from
// 696 leaves 72. Size 0 means 256: 232 behind the header, 208 free, a 100-byte record leaves 84.
static const CarveCase CarveCases[] = {
    {"three 256-byte records fit a 1024 block, the fourth opens another", 1024,
     {{256, {696}, {1000}},
      {256, {416}, {1000}},
      {256, {136}, {1000}},
      {256, {696, 136}, {1000, 1000}}}},
    {"a chunk takes a record as large as its free bytes", 1024,
     {{256, {696}, {1000}}, {256, {416}, {1000}}, {256, {136}, {1000}}, {136, {}, {1000}}}},
    {"a 2000-byte record gets a 2048-byte block of its own", 1024,
     {{2000, {}, {2024}},
      {10, {942}, {1000, 2024}}}},
    {"a leftover of 25 bytes stays free and takes a 1-byte record", 1024,
     {{927, {25}, {1000}},
      {1, {}, {1000}},
      {1, {951}, {1000, 1000}}}},
    {"a leftover of 24 bytes is not kept", 1024,
     {{928, {}, {1000}}}},
    {"a record that fills a block exactly, then one byte more", 1024,
     {{976, {}, {1000}},
      {977, {}, {1001, 1000}}}},
    {"first fit passes over a chunk that is too small", 1024,
     {{256, {696}, {1000}}, {256, {416}, {1000}}, {256, {136}, {1000}},
      {256, {696, 136}, {1000, 1000}},
      {600, {72, 136}, {1000, 1000}},
      {100, {72}, {1000, 1000}}}},
    {"the smallest block size", 0,
     {{100, {84}, {232}},
      {100, {84, 84}, {232, 232}}}},
    {"a block size just above the minimum", 257,
     {{1, {184}, {233}}}},
};

// Each step adds one record of a new letter and checks both chains and the layout at once, so a
// wrong carve fails on the step that made it; the final walk then catches records written over one
// another.
TEST_F(RecListTest, CarvingFollowsTheFreeChunks)
{
    ASSERT_EQ(H, 24);
    for (const CarveCase &c : CarveCases) {
        SCOPED_TRACE(c.name);
        StartList(&list, c.blockSize);
        std::vector<std::string> added;
        for (size_t i = 0; i < c.steps.size(); i++) {
            const CarveStep &s = c.steps[i];
            SCOPED_TRACE("record " + std::to_string(i + 1) + " of " + std::to_string(s.n) + " bytes");
            std::string bytes((size_t)s.n, (char)('a' + i));
            ASSERT_EQ(AddRecAtTail(&list, bytes.data(), s.n), 1);
            added.push_back(bytes);
            EXPECT_EQ(ChainSizes(list.FreeChunks), s.chunks);
            EXPECT_EQ(ChainSizes(list.Blocks), s.blocks);
            EXPECT_TRUE(LayoutIsSound(list));
        }
        EXPECT_EQ(Forward(), added) << "a later record overwrote an earlier one";
        FreeList(&list);
    }
}

TEST_F(RecListTest, OversizedRecordTakesThePlaceOfTheChunkHeader)
{
    StartList(&list, 1024);
    std::string big(2000, 'x');
    ASSERT_EQ(AddRecAtTail(&list, big.data(), 2000), 1);
    // The block holds 2000 + 24 + 24 = 2048 bytes with no chunk: the record's header sits right
    // behind the block header, where a chunk header would be, and its bytes end at the block's
    // end.
    const char *block = (const char *)list.Blocks.First;
    EXPECT_EQ((const char *)list.Recs.First, block + H);
    EXPECT_EQ(list.Recs.First->Data + 2000, block + 2048);
    EXPECT_EQ(list.FreeChunks.Count, 0);
}

// ---- adding records ----

TEST_F(RecListTest, EmptyAndNegativeLengthsAddNothing)
{
    // Zero and negative lengths, INT_MIN included, return 1 yet add no record and take no block; a
    // null source is accepted with them too.
    static const LONG lengths[] = {0, -1, -24, INT_MIN};
    StartList(&list, 1024);
    for (LONG n : lengths) {
        SCOPED_TRACE(n);
        EXPECT_EQ(AddRecAtHead(&list, "x", n), 1);
        EXPECT_EQ(AddRecAtTail(&list, "x", n), 1);
        EXPECT_EQ(AddRecAtHead(&list, NULL, n), 1);
        EXPECT_EQ(RecCount(&list), 0);
        EXPECT_EQ(list.Blocks.Count, 0) << "a block was taken for nothing";
    }
}

TEST_F(RecListTest, HeadAndTailAdditionsKeepTheirOrder)
{
    StartList(&list, 1024);
    // Heads go before everything and tails after everything, so the last head added comes first;
    // the three-byte "c\0d" checks that bytes after a NUL are kept.
    AddRecAtTail(&list, "b", 1);
    AddRecAtHead(&list, "a", 1);
    AddRecAtTail(&list, "c\0d", 3);
    AddRecAtHead(&list, "\xff", 1);
    EXPECT_EQ(RecCount(&list), 4);
    EXPECT_EQ(Forward(), (std::vector<std::string>{"\xff", "a", "b", std::string("c\0d", 3)}));
    EXPECT_EQ(Backward(), (std::vector<std::string>{std::string("c\0d", 3), "b", "a", "\xff"}));
    EXPECT_TRUE(LayoutIsSound(list));
    for (const RecNode *r = list.Recs.First; r; r = r->Next) {
        EXPECT_EQ(r->Greater, nullptr);
        EXPECT_EQ(r->Less, nullptr);
    }
    EXPECT_EQ(list.Recs.Root, nullptr) << "plain additions joined the tree";
}

TEST_F(RecListTest, RecordsAreCopiesThatCallersMayChangeInPlace)
{
    StartList(&list, 1024);
    char buf[256];
    memset(buf, 'q', sizeof buf);
    ASSERT_EQ(AddRecAtTail(&list, buf, sizeof buf), 1);
    memset(buf, 0, sizeof buf);  // the caller's buffer is its own again
    RecNode *cursor = NULL;
    char *data = NULL;
    ASSERT_EQ(NextRec(&list, &cursor, &data), 256);
    EXPECT_EQ(std::string(data, 256), std::string(256, 'q'));
    // Data points into the list's own storage, so writing through it changes the stored record, as
    // a later walk shows.
    memcpy(data, "changed", 7);
    EXPECT_EQ(Forward()[0].substr(0, 8), "changedq");
}

// ---- walks ----

TEST_F(RecListTest, NextRecWalksFromTheFirstToTheEnd)
{
    StartList(&list, 1024);
    AddRecAtTail(&list, "one", 3);
    AddRecAtTail(&list, "three", 5);
    RecNode *cursor = NodeSentinel;  // the first step does not read the cursor
    char *data = NULL;
    ASSERT_EQ(NextRec(&list, &cursor, &data), 3);
    EXPECT_EQ(cursor, list.Recs.First);
    EXPECT_EQ(data, list.Recs.First->Data);
    // The first step clears FirstLastFlag, so later calls follow the cursor instead of starting
    // over.
    EXPECT_EQ(list.FirstLastFlag, 0);
    ASSERT_EQ(NextRec(&list, &cursor, &data), 5);
    EXPECT_EQ(std::string(data, 5), "three");
    // Past the last record NextRec returns 0 and nulls both outputs.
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
    // With the flag cleared, NextRec keeps returning 0 although a record now follows; nulling the
    // cursor each time shows a null cursor alone does not restart it.
    for (int i = 0; i < 3; i++) {
        cursor = NULL;
        data = DataSentinel;
        EXPECT_EQ(NextRec(&list, &cursor, &data), 0) << "call " << i;
        EXPECT_EQ(cursor, nullptr);
        EXPECT_EQ(data, nullptr);
    }
    // Only SetFirstLastFlag restarts the walk, which then reaches the record added after the end
    // as well.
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
    // The cursor is null from PrevRec's end, and NextRec still starts at the first record because
    // the flag is still set.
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
    ASSERT_EQ(PrevRec(&list, &cursor, &data), 2);
    EXPECT_EQ(cursor, list.Recs.Last);
    EXPECT_EQ(list.FirstLastFlag, 1) << "PrevRec used the restart of NextRec";
    ASSERT_EQ(PrevRec(&list, &cursor, &data), 1);
    EXPECT_EQ(cursor, list.Recs.First);
    data = DataSentinel;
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
    // Next links hold the records in list order, so code outside the library can walk them
    // directly.
    for (const RecNode *r = list.Recs.First; r; r = r->Next)
        seen += Bytes(r) + "|";
    EXPECT_EQ(seen, "x|yy|zzz|");
}

// ---- the search tree ----

TEST_F(RecListTest, FindAddTailAddsANameOnceAndFindRecMatchesExactly)
{
    StartList(&list, 1024);
    RecNode *first = NULL, *again = NULL;
    std::string abc = Name("abc");
    // FindAddTail returns 2 when it appends and 1 when the key is already present, giving the node
    // in both cases.
    EXPECT_EQ(FindAdd(abc, &first), 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RecCount(&list), 1);
    EXPECT_EQ(Bytes(first), abc);
    EXPECT_NE(first->Data, abc.data()) << "the record is not a copy";
    EXPECT_EQ(list.Recs.Root, first);
    EXPECT_EQ(FindAdd(abc, &again), 1);
    EXPECT_EQ(again, first);
    EXPECT_EQ(RecCount(&list), 1);
    EXPECT_EQ(Find(abc), first);
    // Matching covers the key's whole length, terminator included, so a change of case or of
    // length misses.
    EXPECT_EQ(Find(Name("ABC")), nullptr);
    EXPECT_EQ(Find(Name("ab")), nullptr);
    EXPECT_EQ(Find(Name("abcd")), nullptr);
}

TEST_F(RecListTest, TreeRecordsKeepTheirInsertionOrderOnTheChain)
{
    StartList(&list, 1024);
    for (const char *s : {"b", "a", "c"})
        EXPECT_EQ(FindAdd(Name(s)), 2) << s;
    // The chain keeps insertion order while the tree orders by key: "b" came first and is the
    // root, "a" goes Less and "c" goes Greater.
    EXPECT_EQ(Forward(), (std::vector<std::string>{Name("b"), Name("a"), Name("c")}));
    const RecNode *root = list.Recs.Root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Bytes(root), Name("b"));
    ASSERT_TRUE(root->Less && root->Greater);
    EXPECT_EQ(Bytes(root->Less), Name("a"));
    EXPECT_EQ(Bytes(root->Greater), Name("c"));
}

TEST_F(RecListTest, PlainRecordsAreNotInTheTree)
{
    StartList(&list, 1024);
    std::string abc = Name("abc");
    // AddRecAtTail and AddRecAtHead put records on the chain only, so FindRec misses them and
    // FindAddTail appends a third record with the same bytes.
    AddRecAtTail(&list, abc.data(), (LONG)abc.size());
    AddRecAtHead(&list, abc.data(), (LONG)abc.size());
    EXPECT_EQ(Find(abc), nullptr);
    RecNode *added = NULL;
    EXPECT_EQ(FindAdd(abc, &added), 2);
    EXPECT_EQ(added, list.Recs.Last);
    EXPECT_EQ(RecCount(&list), 3);
    EXPECT_EQ(Find(abc), added);
}

TEST_F(RecListTest, TreeRecordsFollowPlainOnesAtTheEndOfTheChain)
{
    StartList(&list, 1024);
    FindAdd(Name("m"));
    AddRecAtHead(&list, "head", 4);
    AddRecAtTail(&list, "tail", 4);
    FindAdd(Name("a"));
    // FindAddTail appends at the tail like AddRecAtTail, so the chain holds both kinds in call
    // order, with heads in front.
    EXPECT_EQ(Forward(), (std::vector<std::string>{"head", Name("m"), "tail", Name("a")}));
    EXPECT_EQ(Find(Name("a")), list.Recs.Last);
}

// Keys compare like memcmp over their own length, as unsigned bytes, and never past the
// end of the record they are compared with.
TEST_F(RecListTest, KeysCompareAsUnsignedBytes)
{
    static const char *const names[] = {"m", "b", "\xe9t\xe9", "a", "Z", "", "ab", "abc", "\x7f", "\x80", "z"};
    StartList(&list, 1024);
    for (const char *s : names)
        EXPECT_EQ(FindAdd(Name(s)), 2) << s;
    for (const char *s : names) {
        const RecNode *found = Find(Name(s));
        EXPECT_TRUE(found && Bytes(found) == Name(s)) << "'" << s << "' not found";
    }

    // the tree read in order is sorted as unsigned bytes
    std::vector<std::string> inorder;
    std::vector<const RecNode *> stack;
    // An in-order walk without recursion: go Less as far as possible, stacking nodes, then pop
    // one, record it and turn to its Greater side.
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
    ASSERT_EQ(inorder.size(), sizeof names / sizeof names[0]);
    for (size_t i = 1; i < inorder.size(); i++) {
        const std::string &x = inorder[i - 1], &y = inorder[i];
        // memcmp compares unsigned bytes over the shorter length; every name carries its
        // terminator, so two different names differ within that length and each pair must compare
        // strictly less.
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
    // The key's length, not the record's, sets how many bytes are compared, and a key longer than
    // the record compares greater. E.g. the 2-byte "ab" against "abc" with its NUL matches on two
    // equal bytes, while the 6-byte key runs past the 3 bytes stored for "ab" and misses.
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
        ASSERT_EQ(FindAdd(c.stored, &stored), 2);
        EXPECT_EQ(Find(c.key), c.found ? stored : nullptr);
        FreeList(&list);
    }
}

TEST_F(RecListTest, AKeyThatRunsOnPastARecordLivesBesideIt)
{
    StartList(&list, 1024);
    std::string shortKey = Name("ab"), longKey("ab\0zzz", 6);
    RecNode *shortRec = NULL, *longRec = NULL;
    ASSERT_EQ(FindAdd(shortKey, &shortRec), 2);
    // The 6-byte key equals the 3-byte record over its length and runs on, so it compares greater
    // and becomes its Greater child, a record of its own.
    ASSERT_EQ(FindAdd(longKey, &longRec), 2);
    EXPECT_NE(shortRec, longRec);
    EXPECT_EQ(shortRec->Greater, longRec);
    EXPECT_EQ(Find(shortKey), shortRec);
    EXPECT_EQ(Find(longKey), longRec);
    EXPECT_EQ(Bytes(longRec), longKey);
    // Looking the long key up again finds it, so there is no third record.
    EXPECT_EQ(FindAdd(longKey), 1);
    EXPECT_EQ(RecCount(&list), 2);
}

TEST_F(RecListTest, AnEmptyKeyIsNotAppended)
{
    StartList(&list, 1024);
    RecNode *node = NodeSentinel;
    char *data = DataSentinel;
    // Only the result and the unchanged list are checked; the outputs may hold anything.
    EXPECT_NE(FindAddTail(&list, "", 0, &node, &data), 2);
    EXPECT_EQ(RecCount(&list), 0);
    EXPECT_EQ(list.Recs.Root, nullptr);
}

// Names added in sorted order make the tree one long chain; adding and finding them must
// not depend on the depth of the tree. It runs on a thread with a small stack (Wine gives
// a thread at least 1 MB, still less than a descent by recursion would take).
struct SortedNamesRun {
    RecList *list;
    int count;
    // Counts failed adds and finds; the test reads it only after the thread has ended.
    int faults;
    bool finished;  // a thread ended by an overflowed stack does not get here
};

static DWORD WINAPI AddAndFindSortedNames(void *arg)
{
    SortedNamesRun *run = static_cast<SortedNamesRun *>(arg);
    char name[16];
    RecNode *node;
    char *data;
    for (int i = 0; i < run->count; i++) {
        int n = snprintf(name, sizeof name, "name%06d", i);
        // n + 1 includes the terminator, so strcmp on the stored data below compares the whole
        // name.
        if (FindAddTail(run->list, name, n + 1, &node, &data) != 2)
            run->faults++;
    }
    // Checks about one name in every 997, from the last added down, so finds also reach the deep
    // end of the tree.
    for (int i = run->count - 1; i >= 0; i -= 997) {
        int n = snprintf(name, sizeof name, "name%06d", i);
        if (FindRec(run->list, name, n + 1, &node, &data) != 1 || strcmp(data, name) != 0)
            run->faults++;
    }
    // This name sorts after every added one, so the miss descends the whole depth.
    if (FindRec(run->list, "name999999", 11, &node, &data) != 0)
        run->faults++;
    run->finished = true;
    return 0;
}

TEST_F(RecListTest, SortedNamesDoNotExhaustTheStack)
{
    StartList(&list, 1024);
    SortedNamesRun run = {&list, 100000, 0, false};
    // STACK_SIZE_PARAM_IS_A_RESERVATION makes 64 KB the reserved stack size rather than the
    // initial commit.
    HANDLE thread = CreateThread(NULL, 64 * 1024, AddAndFindSortedNames, &run,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
    ASSERT_NE(thread, (HANDLE)NULL);
    // Waits up to 300000 ms; finished then shows the thread body ran to its end.
    ASSERT_EQ(WaitForSingleObject(thread, 300000), (DWORD)WAIT_OBJECT_0);
    CloseHandle(thread);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.faults, 0);
    EXPECT_EQ(RecCount(&list), 100000);
}

// ---- emptying and reuse ----

TEST_F(RecListTest, FreeListEmptiesEverything)
{
    StartList(&list, 256);
    for (int i = 0; i < 20; i++)
        FindAdd(Name(std::to_string(i).c_str()));
    AddRecAtTail(&list, std::string(1000, 'b').data(), 1000);
    // The 1000-byte record alone needs its own block, so the chain holds more than one.
    ASSERT_GT(list.Blocks.Count, 1);
    FreeList(&list);
    for (const ListAnchor *a : {&list.Blocks, &list.Recs, &list.FreeChunks}) {
        EXPECT_EQ(a->First, nullptr);
        EXPECT_EQ(a->Last, nullptr);
        EXPECT_EQ(a->Count, 0);
    }
    EXPECT_EQ(list.Recs.Root, nullptr);
    EXPECT_EQ(list.Started, 0);
    EXPECT_STREQ(QelLastTrace(), "");

    // The freed storage starts again with another block size and acts as a new list.
    StartList(&list, 1024);
    EXPECT_EQ(RecCount(&list), 0);
    EXPECT_TRUE(Forward().empty());
    EXPECT_EQ(Find(Name("3")), nullptr);
    EXPECT_EQ(FindAdd(Name("3")), 2);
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
        // Zeroed storage that was never started must give the same trace as the freed fixture list
        // below.
        RecList fresh;
        memset(&fresh, 0, sizeof fresh);
        QelTrace("");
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
    // Restarting keeps nothing from before: the new block size is taken and both Started and the
    // flag are set to 1.
    StartList(&list, 300);
    EXPECT_STREQ(QelLastTrace(), "StartList() for already started list.");
    EXPECT_EQ(list.BlockSize, 300);
    EXPECT_EQ(list.FirstLastFlag, 1);
    EXPECT_EQ(list.Started, 1);
}

TEST_F(RecListTest, MisuseIsNotAnError)
{
    // a list in zeroed storage works, with a trace for each call
    EXPECT_EQ(AddRecAtTail(&list, "abc", 3), 1);
    EXPECT_STREQ(QelLastTrace(), "AddRecAtTail() for unstarted list.");
    EXPECT_EQ(FindAdd(Name("k")), 2);
    EXPECT_EQ(RecCount(&list), 2);
    EXPECT_NE(Find(Name("k")), nullptr);
    FreeList(&list);
    EXPECT_STREQ(QelLastTrace(), "FreeList() for unstarted list.");
    // The blocks taken by the unstarted calls are released all the same.
    EXPECT_EQ(list.Blocks.Count, 0);
}
