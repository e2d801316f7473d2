// Building a record list: block sizes, carving records from blocks and their free chunks,
// and adding records at either end. The carving numbers are those of 32-bit pointers (a
// node header of 24 bytes).
#include <limits.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "common/notify.h"
#include "reclist_fixture.h"

// The size of a node header. The carving numbers below hold only when it is 24, which
// CarvingFollowsTheFreeChunks asserts first.
static const LONG H = (LONG)sizeof(RecNode);

// Checks one chain: Prev mirrors Next, Last is the end, Count is the length.
static ::testing::AssertionResult ChainIsWellFormed(const char *what, const ListAnchor &a)
{
    // The walk gives up after a million elements, so a cycle fails the check instead of looping
    // for ever.
    LONG n = 0;
    const RecNode *prev = NULL;
    for (const RecNode *node = a.First; node; prev = node, node = node->Next) {
        // The first element's Prev must be NULL, and every later one must point to the element
        // walked just before.
        if (node->Prev != prev)
            return ::testing::AssertionFailure() << what << ": element " << n << " has a wrong Prev";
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
    // All three chains are checked first, so the walks below are known to end.
    for (const ListAnchor *a : {&list.Blocks, &list.Recs, &list.FreeChunks}) {
        ::testing::AssertionResult chain = ChainIsWellFormed(
            a == &list.Blocks ? "Blocks" : a == &list.Recs ? "Recs" : "FreeChunks", *a);
        if (!chain)
            return chain;
    }
    std::vector<const RecNode *> records;
    for (const RecNode *r = list.Recs.First; r; r = r->Next) {
        if (r->Data != (const char *)r + H)
            return ::testing::AssertionFailure() << "a record's Data is not right behind its header";
        if (r->Size < 1)
            return ::testing::AssertionFailure() << "a record of size " << r->Size;
        records.push_back(r);
    }
    // Sorting by address keeps each block's records in address order, which the backward walk
    // below depends on.
    std::sort(records.begin(), records.end());
    size_t placed = 0;
    for (const RecNode *block = list.Blocks.First; block; block = block->Next) {
        // A block's Size bytes follow its header. The first H of them are where its free chunk's
        // header sits. For example, a 1024-byte block has Size 1000.
        const char *start = (const char *)block + H;          // the chunk header's place
        const char *end = (const char *)block + H + block->Size;
        std::vector<const RecNode *> inside;
        for (const RecNode *r : records)
            if ((const char *)r >= start && (const char *)r < end)
                inside.push_back(r);
        placed += inside.size();
        const char *expectedEnd = end;
        // Walking from the highest address down, each record's bytes must end exactly where the
        // next higher record's header begins, starting at the block's end.
        for (size_t i = inside.size(); i-- > 0;) {
            if (inside[i]->Data + inside[i]->Size != expectedEnd)
                return ::testing::AssertionFailure() << "records of a block are not packed from its end";
            expectedEnd = (const char *)inside[i];
        }
        const RecNode *chunk = NULL;
        for (const RecNode *c = list.FreeChunks.First; c; c = c->Next)
            if ((const char *)c == start)
                chunk = c;
        if (chunk) {
            // A chunk's free bytes run from behind its own header up to the lowest record.
            if (start + H + chunk->Size != expectedEnd)
                return ::testing::AssertionFailure() << "a free chunk's space does not end at its first record";
        } else if (expectedEnd - start > 2 * H) {
            return ::testing::AssertionFailure() << "a used-up chunk left " << (expectedEnd - start) << " bytes";
        }
    }
    if (placed != records.size())
        return ::testing::AssertionFailure() << records.size() - placed << " records lie outside every block";
    return ::testing::AssertionSuccess();
}

static std::vector<LONG> ChainSizes(const ListAnchor &a)
{
    std::vector<LONG> sizes;
    for (const RecNode *node = a.First; node; node = node->Next)
        sizes.push_back(node->Size);
    return sizes;
}

// ---- starting and block sizes ----

TEST_F(RecListTest, BlockSizeIsAtLeast256)
{
    // Requests below 256, including 0, negatives and INT_MIN, get 256. Larger requests are kept as
    // given.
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
    // The 0xCD filler leaves every field holding garbage except Started. StartList must then set
    // each anchor and flag itself.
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
    // Starting a list leaves no trace message behind.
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

// Worked numbers for a 1024 block: Size 1000, minus a 24-byte chunk header, leaves 976 free. A
// 256-byte record takes 280, giving 696, then 416, then 136. A fourth record needs 280, so a new
// block opens, listed first. A 136-byte record needs 160, which is the chunk's 136 free bytes plus
// its header, so the chunk disappears. A 2000-byte record gets Size 2024 (2000 plus its header) in
// a 2048 allocation. In the first-fit case, 600 takes 624 of 696, leaving 72. Then 100 needs 124,
// skips the 72 and empties the 136.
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

TEST_F(RecListTest, CarvingFollowsTheFreeChunks)
{
    // Every expected size in CarveCases assumes 24-byte headers, as with 32-bit pointers.
    ASSERT_EQ(H, 24);
    for (const CarveCase &c : CarveCases) {
        SCOPED_TRACE(c.name);
        StartList(&list, c.blockSize);
        std::vector<std::string> added;
        for (size_t i = 0; i < c.steps.size(); i++) {
            const CarveStep &s = c.steps[i];
            SCOPED_TRACE("record " + std::to_string(i + 1) + " of " + std::to_string(s.n) + " bytes");
            // Each record is filled with its own letter, so a record written over an earlier one
            // shows up in the Forward check.
            std::string bytes((size_t)s.n, (char)('a' + i));
            ASSERT_EQ(AddRecAtTail(&list, bytes.data(), s.n), QEL_LIST_ADDED);
            added.push_back(bytes);
            EXPECT_EQ(ChainSizes(list.FreeChunks), s.chunks);
            EXPECT_EQ(ChainSizes(list.Blocks), s.blocks);
            EXPECT_TRUE(LayoutIsSound(list));
        }
        EXPECT_EQ(Forward(), added) << "a later record overwrote an earlier one";
        FreeList(&list);
    }
}

// With no free chunk in the block, the record's header takes the chunk header's place at block +
// H. Its 2000 bytes then end at block + 2048.
TEST_F(RecListTest, OversizedRecordTakesThePlaceOfTheChunkHeader)
{
    StartList(&list, 1024);
    std::string big(2000, 'x');
    ASSERT_EQ(AddRecAtTail(&list, big.data(), 2000), QEL_LIST_ADDED);
    const char *block = (const char *)list.Blocks.First;
    EXPECT_EQ((const char *)list.Recs.First, block + H);
    EXPECT_EQ(list.Recs.First->Data + 2000, block + 2048);
    EXPECT_EQ(list.FreeChunks.Count, 0);
}

// ---- adding records ----

TEST_F(RecListTest, EmptyAndNegativeLengthsAddNothing)
{
    // Zero and negative lengths answer QEL_LIST_ADDED without adding a record or taking a block.
    // NULL data with such lengths is accepted too.
    static const LONG lengths[] = {0, -1, -24, INT_MIN};
    StartList(&list, 1024);
    for (LONG n : lengths) {
        SCOPED_TRACE(n);
        EXPECT_EQ(AddRecAtHead(&list, "x", n), QEL_LIST_ADDED);
        EXPECT_EQ(AddRecAtTail(&list, "x", n), QEL_LIST_ADDED);
        EXPECT_EQ(AddRecAtHead(&list, NULL, n), QEL_LIST_ADDED);
        EXPECT_EQ(RecCount(&list), 0);
        EXPECT_EQ(list.Blocks.Count, 0) << "a block was taken for nothing";
    }
}

TEST_F(RecListTest, HeadAndTailAdditionsKeepTheirOrder)
{
    StartList(&list, 1024);
    // Tail b, head a, tail "c\0d", head 0xFF gives the order 0xFF, a, b, "c\0d". The embedded NUL
    // survives because the length is passed explicitly.
    AddRecAtTail(&list, "b", 1);
    AddRecAtHead(&list, "a", 1);
    AddRecAtTail(&list, "c\0d", 3);
    AddRecAtHead(&list, "\xff", 1);
    EXPECT_EQ(RecCount(&list), 4);
    EXPECT_EQ(Forward(), (std::vector<std::string>{"\xff", "a", "b", std::string("c\0d", 3)}));
    EXPECT_EQ(Backward(), (std::vector<std::string>{std::string("c\0d", 3), "b", "a", "\xff"}));
    EXPECT_TRUE(LayoutIsSound(list));
    // Plain additions leave the tree links NULL.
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
    ASSERT_EQ(AddRecAtTail(&list, buf, sizeof buf), QEL_LIST_ADDED);
    // Clearing the caller's buffer after the addition shows that the record holds its own copy.
    memset(buf, 0, sizeof buf);  // the caller's buffer is its own again
    RecNode *cursor = NULL;
    char *data = NULL;
    // From a NULL cursor, NextRec yields the first record and answers its size, 256.
    ASSERT_EQ(NextRec(&list, &cursor, &data), 256);
    EXPECT_EQ(std::string(data, 256), std::string(256, 'q'));
    // Writing through the returned pointer changes the stored record itself.
    memcpy(data, "changed", 7);
    EXPECT_EQ(Forward()[0].substr(0, 8), "changedq");
}
