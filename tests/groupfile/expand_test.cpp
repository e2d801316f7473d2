// The one-read expansion against the pass-by-pass model: random group files, deep chains
// and many groups with names in sorted order.
#include <stdint.h>
#include "expand_model.h"
#include "group_fixture.h"
#include "xorshift.h"
#include "groupfile/group_passes.h"

typedef Xorshift32 Rng;  // the same files on every run

static const char *const Names[] = {"A", "B", "C", "D", "E", "F", "a", "Friends", "friends", "", "A "};
static const char *const Statuses[] = {"   ", " 20", "exp", "rev", "rem", "dis", "EXP", "x"};

static std::string RandomName(Rng &rng) { return Names[rng.Below(sizeof Names / sizeof *Names)]; }

static std::string RandomKeyLine(Rng &rng)
{
    switch (rng.Below(10)) {
    case 0: return gb::ContinuationLine("user " + std::to_string(rng.Below(4)));
    case 1: return "";
    case 2: return "0x1\tshort";
    default:
        return gb::KeyLine(gb::KeyIdText((uint32_t)rng.Below(12)), "user " + std::to_string(rng.Below(3)),
                           Statuses[rng.Below(sizeof Statuses / sizeof *Statuses)]);
    }
}

static void AddRandomMember(Rng &rng, gb::GroupFile &file)
{
    switch (rng.Below(8)) {
    case 0: case 1: file.Group(RandomName(rng), rng.OneIn(3)); break;
    case 2: file.Rec((char)"MXK"[rng.Below(3)], (char)"GKX"[rng.Below(3)], RandomKeyLine(rng)); break;
    default: file.Key(RandomKeyLine(rng)); break;
    }
}

static gb::Bytes RandomGroupFile(Rng &rng)
{
    gb::GroupFile file;
    for (size_t n = rng.OneIn(4) ? rng.Below(3) : 0; n > 0; n--)
        AddRandomMember(rng, file);
    for (size_t groups = 1 + rng.Below(12); groups > 0; groups--) {
        file.Header(RandomName(rng));
        for (size_t n = rng.Below(7); n > 0; n--)
            AddRandomMember(rng, file);
    }
    if (rng.OneIn(8))
        return file.Truncated(file.bytes().size() - 1 - rng.Below(6));
    return file.bytes();
}

// SelectedKeys as both start it: the keys chosen directly.
static void StartSelected(RecList *list, const Lines &direct)
{
    StartList(list, 1024);
    for (const std::string &line : direct) {
        RecNode *node;
        char *data;
        FindAddTail(list, line.c_str(), (LONG)line.size() + 1, &node, &data);
    }
}

static void AddNames(RecList *list, const Lines &names)
{
    for (const std::string &name : names) {
        RecNode *node;
        char *data;
        FindAddTail(list, name.c_str(), (LONG)name.size() + 1, &node, &data);
    }
}

// The selected keys by the model and by the library, from the same file and choice.
static void ExpandBoth(const gb::Bytes &file, const Lines &chosen, const Lines &direct, Lines *byModel,
                       Lines *byLibrary, bool throughStream = false)
{
    RecList modelChosen = {}, modelKeys = {}, libraryChosen = {}, libraryKeys = {};
    StartList(&modelChosen, 1024);
    AddNames(&modelChosen, chosen);
    StartSelected(&modelKeys, direct);
    model::ExpandGroups(file.data(), file.size(), &modelChosen, &modelKeys);
    *byModel = RecordTexts(&modelKeys);
    FreeList(&modelKeys);

    StartList(&libraryChosen, 1024);
    AddNames(&libraryChosen, chosen);
    StartSelected(&libraryKeys, direct);
    gb::Bytes copy = file;
    ExpandResult result;
    if (throughStream) {
        TempDir dir;
        FILE *f = fopen(dir.Write("groups", file).c_str(), "rb");
        result = ExpandGroups(f, &libraryChosen, &libraryKeys);
        fclose(f);
    } else {
        result = ExpandGroupsInMemory(copy.data(), copy.size(), &libraryChosen, &libraryKeys);
    }
    EXPECT_EQ(result, EXPAND_DONE);
    *byLibrary = RecordTexts(&libraryKeys);
    FreeList(&libraryKeys);
    FreeList(&libraryChosen);
}

TEST(ExpandGroupsTest, AgreesWithThePassByPassModelOnRandomFiles)
{
    Rng rng = {0x6A09E667};
    size_t nonEmpty = 0;
    for (int i = 0; i < 3000; i++) {
        gb::Bytes file = RandomGroupFile(rng);
        Lines chosen, direct;
        for (size_t n = 1 + rng.Below(3); n > 0; n--)
            chosen.push_back(RandomName(rng));
        for (size_t n = rng.Below(3); n > 0; n--)
            direct.push_back(gb::SelectedLine(RandomKeyLine(rng)));
        Lines byModel, byLibrary;
        ExpandBoth(file, chosen, direct, &byModel, &byLibrary, i % 100 == 0);
        ASSERT_EQ(byLibrary, byModel) << "file " << i;
        nonEmpty += byModel.size() > direct.size();
    }
    EXPECT_GT(nonEmpty, 1000u) << "the random files expand into keys often enough to tell";
}

static std::string ChainName(int i)
{
    char name[16];
    snprintf(name, sizeof name, "g%05d", i);
    return name;
}
// Key IDs in no order (an odd multiplier mod 2^32 gives each its own), as real ones are:
// the selected-keys list finds duplicates in its search tree.
static std::string ChainKey(int i)
{
    return gb::KeyLine(gb::KeyIdText(0x9E3779B1u * (uint32_t)(i + 1)), "member of " + ChainName(i));
}

// Group i holds group i+1 (named before its own key, so each level is one pass) and a key.
static gb::GroupFile Chain(int depth)
{
    gb::GroupFile file;
    for (int i = 0; i < depth; i++) {
        file.Header(ChainName(i)).Group(ChainName(i + 1));
        file.Key(ChainKey(i));
    }
    return file;
}

TEST(ExpandGroupsTest, ADeepChainInTheModelsOrder)
{
    // the groups in reverse file order, so that every level of nesting is a pass of its own,
    // and a cycle back to the top
    gb::GroupFile file;
    for (int i = 299; i >= 0; i--)
        file.Header(ChainName(i)).Key(ChainKey(i)).Group(ChainName(i + 1)).Group(ChainName(0));
    Lines byModel, byLibrary;
    ExpandBoth(file.bytes(), {ChainName(0)}, {}, &byModel, &byLibrary);
    EXPECT_EQ(byLibrary, byModel);
    ASSERT_EQ(byLibrary.size(), 300u);
    EXPECT_EQ(byLibrary[299], gb::SelectedLine(ChainKey(299)) + std::string(1, '\0'));
}

// Read pass by pass, this chain would read the file 10,000 times.
TEST(ExpandGroupsTest, ATenThousandDeepChain)
{
    gb::GroupFile file = Chain(10000);
    RecList chosen = {}, keys = {};
    StartList(&chosen, 1024);
    AddNames(&chosen, {ChainName(0)});
    StartList(&keys, 1024);
    gb::Bytes copy = file.bytes();
    EXPECT_EQ(ExpandGroupsInMemory(copy.data(), copy.size(), &chosen, &keys), EXPAND_DONE);
    Lines got = RecordTexts(&keys);
    ASSERT_EQ(got.size(), 10000u);
    for (int i = 0; i < 10000; i++)
        ASSERT_EQ(got[i], gb::SelectedLine(ChainKey(i)) + std::string(1, '\0')) << "the key of " << ChainName(i);
    FreeList(&keys);
    FreeList(&chosen);
}

// Many groups named in sorted order, all chosen, each also named by the one before it.
TEST(ExpandGroupsTest, ManyGroupsWithSortedNames)
{
    gb::GroupFile file = Chain(3000);
    Lines all;
    for (int i = 0; i < 3000; i += 3)
        all.push_back(ChainName(i));
    Lines byModel, byLibrary;
    ExpandBoth(file.bytes(), all, {}, &byModel, &byLibrary);
    EXPECT_EQ(byLibrary, byModel);
    EXPECT_EQ(byLibrary.size(), 3000u);
}

TEST(ExpandGroupsTest, NothingChosenOrNothingInTheFile)
{
    Lines byModel, byLibrary;
    ExpandBoth({}, {"A"}, {"0x1"}, &byModel, &byLibrary);
    EXPECT_EQ(byLibrary, (Lines{std::string("0x1", 4)}));
    EXPECT_EQ(byLibrary, byModel);
    ExpandBoth(Chain(3).bytes(), {}, {}, &byModel, &byLibrary);
    EXPECT_TRUE(byLibrary.empty());
    EXPECT_EQ(byLibrary, byModel);
}
