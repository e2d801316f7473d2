// The search tree stays shallow whatever order the names come in: the rebuilds that keep it
// so leave the chain, the lookups and the records a key finds as they were.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "reclist_fixture.h"

// The depth the tree may reach while the list holds n records: log_{3/2} n.
static int DepthLimit(LONG n)
{
    return n > 1 ? (int)floor(log((double)n) / log(1.5)) : 0;
}

struct TreeShape {
    std::vector<const RecNode *> inOrder;
    int depth = -1;  // of the deepest record, the root at 0; -1 for an empty tree
};

// The tree read in order, with its depth, without recursion.
static TreeShape Shape(const RecNode *root)
{
    TreeShape shape;
    std::vector<std::pair<const RecNode *, int>> stack;
    const RecNode *node = root;
    int depth = 0;
    while (node || !stack.empty()) {
        if (node) {
            stack.push_back({node, depth});
            node = node->Less;
            depth++;
        } else {
            node = stack.back().first;
            depth = stack.back().second;
            stack.pop_back();
            shape.inOrder.push_back(node);
            shape.depth = std::max(shape.depth, depth);
            node = node->Greater;
            depth++;
        }
    }
    return shape;
}

// Whole records in the tree's order: bytewise, a record that another begins with first.
static bool Before(const RecNode *a, const RecNode *b)
{
    return Bytes(a) < Bytes(b);  // std::string compares as unsigned bytes
}

static std::string KeyName(unsigned i)
{
    char text[QEL_KEY_ID_TEXT_SIZE];
    snprintf(text, sizeof text, "0x%08X", 0x10000000u + i);
    return Name(text);
}

enum Order { SORTED, REVERSED, SHUFFLED, SAWTOOTH };

static std::vector<std::string> Names(Order order, unsigned count)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < count; i++)
        names.push_back(KeyName(i));
    if (order == REVERSED)
        std::reverse(names.begin(), names.end());
    if (order == SHUFFLED)
        std::shuffle(names.begin(), names.end(), std::mt19937(7));
    if (order == SAWTOOTH) {  // runs of 100 ascending names, the runs descending
        for (unsigned i = 0; i + 100 <= count; i += 100)
            std::reverse(names.begin() + i, names.begin() + i + 100);
        std::reverse(names.begin(), names.end());
    }
    return names;
}

TEST_F(RecListTest, NamesInAnyOrderKeepTheTreeShallow)
{
    struct Case {
        const char *name;
        Order order;
        unsigned count;
        LONG plainFirst;  // plain records added before the names
    };
    const Case cases[] = {
        {"sorted", SORTED, 20000, 0},
        {"reverse sorted", REVERSED, 20000, 0},
        {"shuffled", SHUFFLED, 20000, 0},
        {"ascending runs in descending order", SAWTOOTH, 20000, 0},
        {"sorted, after many plain records", SORTED, 3000, 50000},
        {"a few sorted", SORTED, 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartList(&list, 1024);
        for (LONG i = 0; i < c.plainFirst; i++)
            AddRecAtTail(&list, "plain", 5);
        std::vector<std::string> names = Names(c.order, c.count);
        std::vector<RecNode *> added;
        for (const std::string &n : names) {
            RecNode *node = NULL;
            ASSERT_EQ(FindAdd(n, &node), QEL_LIST_APPENDED) << n.c_str();
            added.push_back(node);
        }

        TreeShape shape = Shape(list.Recs.Root);
        EXPECT_LE(shape.depth, DepthLimit(RecCount(&list)));
        ASSERT_EQ(shape.inOrder.size(), names.size()) << "records in the tree";
        EXPECT_TRUE(std::is_sorted(shape.inOrder.begin(), shape.inOrder.end(), Before)) << "tree order";

        // the chain: the plain records, then the names in the order they came
        const RecNode *r = list.Recs.First;
        for (LONG i = 0; i < c.plainFirst && r; i++)
            r = r->Next;
        for (size_t i = 0; i < added.size(); i++, r = r->Next)
            ASSERT_EQ(r, added[i]) << "chain position of " << names[i].c_str();
        EXPECT_EQ(r, nullptr);

        for (size_t i = 0; i < names.size(); i++) {
            RecNode *again = NULL;
            EXPECT_EQ(Find(names[i]), added[i]) << names[i].c_str();
            EXPECT_EQ(FindAdd(names[i], &again), QEL_LIST_FOUND);
            EXPECT_EQ(again, added[i]);
            if (HasFailure())
                break;
        }
        EXPECT_EQ(Find(KeyName(c.count)), nullptr);
        EXPECT_EQ(RecCount(&list), c.plainFirst + (LONG)c.count);
        FreeList(&list);
    }
}

// The depth stays within the bound after every single addition, not only at the end.
TEST_F(RecListTest, EveryAdditionLeavesTheTreeWithinTheBound)
{
    StartList(&list, 1024);
    for (unsigned i = 0; i < 600; i++) {
        ASSERT_EQ(FindAdd(KeyName(i)), QEL_LIST_APPENDED);
        ASSERT_LE(Shape(list.Recs.Root).depth, DepthLimit(RecCount(&list))) << "after name " << i;
    }
}

// A key without its terminator may find a record that merely begins with it. Of several such
// records it finds the one added first, as a tree grown without rebuilds gave, and it goes
// on finding that one after the rebuilds have moved the records around. Records added beside
// the tree (AddRecAtHead, AddRecAtTail) that begin like the names, and stand before them on
// the chain, are never found.
struct PrefixCase {
    const char *name;
    std::vector<std::string> records;  // added with FindAddTail, in this order
};

static const PrefixCase PrefixCases[] = {
    {"names sharing a start, in sorted order", {Name("ab"), Name("abc"), Name("abd"), Name("abcd")}},
    {"the same, in reverse", {Name("abcd"), Name("abd"), Name("abc"), Name("ab")}},
    {"the longest first", {Name("abcde"), Name("ab"), Name("abcd"), Name("b"), Name("abc")}},
    {"a record without terminator before its extensions", {"ab", Name("abx"), Name("aby"), "abz"}},
    {"a record without terminator after its extensions", {Name("abx"), Name("aby"), "ab", "a"}},
    {"records between them", {Name("abq"), Name("aa"), Name("abc"), Name("ac"), Name("ab"), Name("abz")}},
};

// Filler names that bring rebuilds about around the records: sorted runs before, among
// (beginning with "ab") and after them.
static std::vector<std::string> Fillers()
{
    std::vector<std::string> names;
    for (const char *format : {"aa%05d", "abz%05d", "ac%05d"})
        for (int i = 0; i < 700; i++) {
            char text[16];
            snprintf(text, sizeof text, format, i);
            names.push_back(Name(text));
        }
    return names;
}

TEST_F(RecListTest, AKeyFindsTheEarliestRecordThatBeginsWithItBeforeAndAfterRebuilds)
{
    for (const PrefixCase &c : PrefixCases) {
        SCOPED_TRACE(c.name);
        StartList(&list, 1024);
        std::vector<RecNode *> added;  // the tree records, in the order added
        auto add = [&](const std::string &bytes) {
            RecNode *node = NULL;
            LONG r = FindAdd(bytes, &node);
            if (r == QEL_LIST_APPENDED)
                added.push_back(node);
        };
        for (const std::string &record : c.records) {
            std::string head = record + "+head", tail = record + "+tail";
            ASSERT_EQ(AddRecAtHead(&list, head.data(), (LONG)head.size()), QEL_LIST_ADDED);
            ASSERT_EQ(AddRecAtTail(&list, tail.data(), (LONG)tail.size()), QEL_LIST_ADDED);
        }
        for (const std::string &record : c.records)
            add(record);
        // every start of every record, as a key without terminator (the empty key too)
        std::map<std::string, RecNode *> earliest;
        for (RecNode *node : added)
            for (LONG k = 0; k <= node->Size; k++)
                earliest.insert({std::string(node->Data, (size_t)k), node});

        auto checkKeys = [&](const char *when) {
            SCOPED_TRACE(when);
            for (const auto &e : earliest) {
                RecNode *viaAdd = NULL;
                EXPECT_EQ(Find(e.first), e.second) << "key '" << e.first.c_str() << "' (" << e.first.size() << ")";
                EXPECT_EQ(FindAdd(e.first, &viaAdd), QEL_LIST_FOUND);
                EXPECT_EQ(viaAdd, e.second) << "FindAddTail, key '" << e.first.c_str() << "'";
            }
        };
        checkKeys("before the fillers");
        const RecNode *rootBefore = list.Recs.Root;
        for (const std::string &filler : Fillers())
            add(filler);
        checkKeys("after the fillers");
        EXPECT_NE(list.Recs.Root, rootBefore) << "the fillers did not rebuild the tree from its root";
        EXPECT_LE(Shape(list.Recs.Root).depth, DepthLimit(RecCount(&list)));
        FreeList(&list);
    }
}

// A record that cannot be made joins neither the chain nor the tree, and no rebuild happens:
// the tree keeps its exact shape. A key longer than any block can hold fails without
// allocating, as an exhausted heap would.
TEST_F(RecListTest, AnAdditionWithoutMemoryLeavesTheTreeAsItWas)
{
    StartList(&list, 1024);
    for (unsigned i = 0; i < 1000; i++)
        ASSERT_EQ(FindAdd(KeyName(i)), QEL_LIST_APPENDED);
    struct Links {
        const RecNode *node, *less, *greater;
        bool operator==(const Links &o) const { return node == o.node && less == o.less && greater == o.greater; }
    };
    auto links = [&]() {
        std::vector<Links> all;
        for (const RecNode *n : Shape(list.Recs.Root).inOrder)
            all.push_back({n, n->Less, n->Greater});
        return all;
    };
    std::vector<Links> before = links();
    const RecNode *rootBefore = list.Recs.Root, *lastBefore = list.Recs.Last;

    // past the last name, where the descent is deepest; only its stored length is compared
    std::string key = KeyName(5000) + std::string(64, 'z');
    const LONG tooLong = 0x7FFFFFFF - (LONG)sizeof(RecNode);
    RecNode *node = NodeSentinel;
    char *data = DataSentinel;
    EXPECT_EQ(FindAddTail(&list, key.data(), tooLong, &node, &data), QEL_LIST_NO_MEMORY);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(RecCount(&list), 1000);
    EXPECT_EQ(list.Recs.Last, lastBefore);
    EXPECT_EQ(list.Recs.Root, rootBefore);
    EXPECT_TRUE(links() == before) << "the tree changed";

    // the list goes on as before
    RecNode *added = NULL;
    EXPECT_EQ(FindAdd(KeyName(5000), &added), QEL_LIST_APPENDED);
    EXPECT_EQ(Find(KeyName(5000)), added);
    EXPECT_EQ(Find(KeyName(0)), list.Recs.First);
}
