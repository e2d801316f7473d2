// The key selection dialog's confirm with real list boxes: chosen key lines, continuation
// lines, duplicates, and groups expanded from the group file.
#include "file_holder.h"
#include "group_fixture.h"
#include "iat_patch.h"
#include "keysel/selected_keys.h"

// A key as the two lists show it: its first line and the lines of its further user IDs.
struct ListedKey {
    std::string id, userId, status, expiry;
    Lines moreUserIds;
    std::string Line() const { return gb::KeyLine(id, userId, status, expiry); }
    std::string Selected() const { return gb::SelectedLine(Line()); }
};

static const ListedKey Alice = {"0xA11CE001", "Alice <alice@example.org>", " 20", "2030/01/01", {"Alice at work"}};
static const ListedKey Bob = {"0x0B0B0B0B", "Bob", "   ", "Never", {}};
static const ListedKey Carol = {"0xCA201000", "Carol", "   ", "Never", {"Carol 2", "Carol 3"}};
static const ListedKey Dave = {"0xDA7E0000", "Dave", "   ", "Never", {}};

class SelectedKeysTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        StartList(&selected, 1024);
    }
    void TearDown() override
    {
        FreeList(&selected);
        if (details)
            DestroyWindow(details);
        if (shortList)
            DestroyWindow(shortList);
        GroupTest::TearDown();
    }
    // Lists the groups, then the keys with their continuation lines, in both forms.
    void Show(const Lines &groups, const std::vector<ListedKey> &keys, DWORD style = LBS_EXTENDEDSEL)
    {
        if (details)
            DestroyWindow(details);
        if (shortList)
            DestroyWindow(shortList);
        details = MakeListBox(style);
        shortList = MakeListBox(style);
        for (const std::string &name : groups) {
            FillList(details, {gb::GroupLine(name)});
            FillList(shortList, {gb::ShortGroupLine(name)});
        }
        for (const ListedKey &k : keys) {
            FillList(details, {k.Line()});
            FillList(shortList, {gb::ShortKeyLine(k.id, k.userId, k.status)});
            for (const std::string &u : k.moreUserIds) {
                FillList(details, {gb::ContinuationLine(u)});
                FillList(shortList, {gb::ShortContinuationLine(u, k.id)});
            }
        }
    }
    LONG Confirm(const std::vector<int> &lines, bool detailsShown = true)
    {
        SelectLines(detailsShown ? details : shortList, lines);
        return GetSelectedKeys(ListPair{{details, shortList}}, (detailsShown) ? FORM_DETAILS : FORM_SHORT, &options, &selected);
    }
    Lines Selected() const { return RecordTexts(&selected); }

    RecList selected = {};
    HWND details = NULL, shortList = NULL;
};

// The records of SelectedKeys: key lines cut before the expiry, with their terminator.
static Lines Records(const std::vector<ListedKey> &keys)
{
    Lines out;
    for (const ListedKey &k : keys)
        out.push_back(k.Selected() + std::string(1, '\0'));
    return out;
}
static Lines Records(const Lines &keyLines)
{
    Lines out;
    for (const std::string &line : keyLines)
        out.push_back(gb::SelectedLine(line) + std::string(1, '\0'));
    return out;
}

// Lines: 0 Alice, 1 Alice at work, 2 Bob, 3 Carol, 4 Carol 2, 5 Carol 3, 6 Dave.
TEST_F(SelectedKeysTest, KeyLinesWithoutDuplicates)
{
    struct {
        const char *name;
        std::vector<int> lines;
        bool detailsShown;
        std::vector<ListedKey> keys;
    } cases[] = {
        {"two key lines", {0, 2}, true, {Alice, Bob}},
        {"in list order", {6, 3, 0}, true, {Alice, Carol, Dave}},
        {"a continuation line chooses its key", {1}, true, {Alice}},
        {"the last continuation line of three", {5}, true, {Carol}},
        {"a key and its continuation line: once", {3, 4, 5, 0, 1}, true, {Alice, Carol}},
        {"from the short list when it is shown", {2, 4}, false, {Bob, Carol}},
        {"nothing selected", {}, true, {}},
    };
    for (DWORD style : {(DWORD)LBS_EXTENDEDSEL, (DWORD)LBS_MULTIPLESEL}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            FreeList(&selected);
            StartList(&selected, 1024);
            Show({}, {Alice, Bob, Carol, Dave}, style);
            EXPECT_EQ(Confirm(c.lines, c.detailsShown), (LONG)c.lines.size());
            EXPECT_EQ(Selected(), Records(c.keys));
        }
    }
}

// The single-selection form of the dialog: one line, chosen with LB_SETCURSEL.
TEST_F(SelectedKeysTest, ASingleSelectionList)
{
    Show({}, {Alice, Bob, Carol}, 0);
    SendMessageA(shortList, LB_SETCURSEL, 4, 0);  // Carol's second user ID
    EXPECT_EQ(GetSelectedKeys(ListPair{{details, shortList}}, (false) ? FORM_DETAILS : FORM_SHORT, &options, &selected), 1);
    EXPECT_EQ(Selected(), Records({Carol}));
}

// Only the shown list's selection counts.
TEST_F(SelectedKeysTest, TheHiddenListsSelectionIsNotRead)
{
    Show({}, {Alice, Bob});
    SelectLines(shortList, {0, 2});
    EXPECT_EQ(GetSelectedKeys(ListPair{{details, shortList}}, (true) ? FORM_DETAILS : FORM_SHORT, &options, &selected), 0);
    EXPECT_TRUE(Selected().empty());
}

// A continuation line with no key line above it stands for nothing.
TEST_F(SelectedKeysTest, AContinuationLineAtTheTop)
{
    Show({}, {});
    FillList(details, {gb::ContinuationLine("orphan"), Bob.Line()});
    FillList(shortList, {gb::ShortContinuationLine("orphan", "0x1"), gb::ShortKeyLine(Bob.id, Bob.userId)});
    EXPECT_EQ(Confirm({0, 1}), 2);
    EXPECT_EQ(Selected(), Records({Bob}));
}

// Keys already in the list (chosen directly) are not added again by a group.
TEST_F(SelectedKeysTest, GroupsExpandIntoKeys)
{
    std::string dExp = gb::KeyLine("0xD0000001", "expired", "exp"), dRev = gb::KeyLine("0xD0000002", "rev", "rev");
    std::string dRem = gb::KeyLine("0xD0000003", "rem", "rem"), dDis = gb::KeyLine("0xD0000004", "dis", "dis");
    std::string days = gb::KeyLine("0xD0000005", "days", "  7"), blank = gb::KeyLine("0xD0000006", "blank", "   ");
    WriteGroupFile(gb::GroupFile()
                       .Key(Dave.Line())  // before the first header: no group's
                       .Group("Friends")
                       .Header("Friends")
                       .Key(Alice.Line())
                       .Continuation("Alice at work")
                       .Group("Work")
                       .Key(Bob.Line())
                       .Header("Work")
                       .Key(Carol.Line())
                       .Group("Friends")  // a cycle
                       .Group("Nowhere")  // no such group
                       .Group("Old", true)
                       .Header("Old")
                       .Key(dExp).Key(dRev).Key(dRem).Key(dDis).Key(days).Key(blank)
                       .Header("Work")  // a second header of a name is never expanded
                       .Key(Dave.Line())
                       .Header("friends")
                       .Key(Dave.Line()));
    struct {
        const char *name;
        std::vector<int> lines;
        LONG count;
        Lines keys;
    } cases[] = {
        {"a group: its keys, then its groups' keys, breadth first",
         {0}, 1, {Alice.Line(), Bob.Line(), Carol.Line(), days, blank}},
        {"a group and a key of it chosen directly", {4, 0}, 2,
         {Bob.Line(), Alice.Line(), Carol.Line(), days, blank}},
        {"two groups that name each other", {0, 1}, 2, {Alice.Line(), Bob.Line(), Carol.Line(), days, blank}},
        {"old statuses are left out", {2}, 1, {days, blank}},
        {"names are exact", {3}, 1, {Dave.Line()}},
        {"a group not in the file", {5}, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreeList(&selected);
        StartList(&selected, 1024);
        // lines 0-3 groups, 4 Bob, 5 the group Nowhere after the keys
        Show({"Friends", "Work", "Old", "friends"}, {Bob});
        FillList(details, {gb::GroupLine("Nowhere")});
        FillList(shortList, {gb::ShortGroupLine("Nowhere")});
        EXPECT_EQ(Confirm(c.lines), c.count);
        EXPECT_EQ(Selected(), Records(c.keys));
    }
}

// Damage ends the file: the groups before it expand, those behind it do not.
TEST_F(SelectedKeysTest, DamagedGroupFile)
{
    gb::GroupFile file = gb::GroupFile().Header("A").Key(Alice.Line()).Group("B").Header("B").Key(Bob.Line());
    WriteGroupFile(file.Truncated(file.bytes().size() - 1));
    Show({"A", "B"}, {});
    EXPECT_EQ(Confirm({0, 1}), 2);
    EXPECT_EQ(Selected(), Records({Alice}));
}

// Without a group file the chosen keys are still collected and counted.
TEST_F(SelectedKeysTest, NoGroupFile)
{
    Show({"Friends"}, {Alice});
    EXPECT_EQ(Confirm({0, 1}), 2);
    EXPECT_EQ(Selected(), Records({Alice}));
}

TEST_F(SelectedKeysTest, GroupFileHeldByAnotherTask)
{
    WriteGroupFile(gb::GroupFile().Header("Friends").Key(Bob.Line()));
    Show({"Friends"}, {Alice});
    FileHolder holder(GroupFile.GroupFilePath, FileHolder::Writing, FileHolder::ShareNothing);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher &boxes = Boxes({IDCANCEL});
    EXPECT_EQ(Confirm({0, 1}), 2);
    EXPECT_EQ(Selected(), Records({Alice}));
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(GroupFile.GroupFilePath));
}

// The group file's path comes from the settings given, not from GroupFile's.
TEST_F(SelectedKeysTest, TheGroupDirectoryOfTheSettings)
{
    WriteGroupFile(gb::GroupFile().Header("Friends").Key(Bob.Line()));
    TempDir other;
    std::string otherDir = other.Path();
    FrontEndOptions otherOptions = {};
    otherOptions.GroupDefDir = &otherDir[0];
    BuildGroupFilePaths(&otherOptions);  // GroupFile now names the other directory
    Show({"Friends"}, {});
    EXPECT_EQ(Confirm({0}), 1);
    EXPECT_EQ(Selected(), Records({Bob}));
}

// malloc refusing the block for the group file's bytes: the groups are not expanded, the
// user is told, and the result says the choice was not collected (Alice alone is not it).
static void *(__cdecl *RealMalloc)(size_t);
static size_t MallocLimit;
static void *__cdecl LimitedMalloc(size_t n)
{
    return n > MallocLimit ? NULL : RealMalloc(n);
}

TEST_F(SelectedKeysTest, AGroupFileTooLargeForMemory)
{
    gb::GroupFile file;
    file.Header("Big");
    for (int i = 0; i < 3000; i++)
        file.Key(gb::KeyLine(gb::KeyIdText(0x10000000 + i), "member " + std::to_string(i)));
    WriteGroupFile(file);
    Show({"Big"}, {Alice});
    MessageBoxWatcher &boxes = Boxes();
    SelectLines(details, {0, 1});
    LONG count;
    {
        MallocLimit = file.bytes().size() / 2;
        RealMalloc = malloc;
        ImportPatch patch(GetModuleHandleA(NULL), "msvcrt.dll", "malloc", (void *)&LimitedMalloc);
        ASSERT_TRUE(patch.ok());
        RealMalloc = (void *(__cdecl *)(size_t))patch.original();
        count = GetSelectedKeys(ListPair{{details, shortList}}, FORM_DETAILS, &options, &selected);
    }
    EXPECT_EQ(count, SELECTED_KEYS_NO_MEMORY) << "Alice alone given as the whole choice";
    EXPECT_EQ(OnlyErrorBox(), std::string("Not enough memory to read the group file: \n") + GroupFile.GroupFilePath +
                                  "\nThe chosen groups were not expanded.");
    (void)boxes;
}
