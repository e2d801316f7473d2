// FillListBoxWithGroups: the group lines in both lists, the search, the old keys with their
// "exp" marks written back and the one warning, and the group file kept whole whatever
// stops the rewrite (a held file, damage, a failed write).
#include "file_holder.h"
#include "group_list_fixture.h"
#include "iat_patch.h"
#include "keylists/key_list.h"

static const std::string Fresh = gb::KeyLine("0x00000001", "Fresh", "   ", "Never");
static const std::string Revoked = gb::KeyLine("0x00000002", "Revoked", "rev");

class FillGroupsTest : public GroupListTest {
protected:
    LONG Fill(const char *search = NULL)
    {
        return FillListBoxWithGroups(NULL, details, shortList, NULL, search, &options);
    }
};

// Which groups are old, and what the file holds afterwards: an expiry date that has come is
// marked "exp", everything else is copied as it was, byte for byte.
TEST_F(FillGroupsTest, OldKeysLabelTheirGroupsAndAreMarked)
{
    const std::string today = UtcDay(), tomorrow = UtcDay(1), yesterday = UtcDay(-1);
    auto key = [](const std::string &status, const std::string &expiry) {
        return gb::KeyLine("0x00000003", "Dated", status, expiry);
    };
    struct {
        const char *name;
        gb::GroupFile before;
        Groups listed;
        gb::GroupFile after;
    } cases[] = {
        {"a group with no members", gb::GroupFile().Header("Empty"), {{"Empty", false}},
         gb::GroupFile().Header("Empty")},
        {"a revoked key, the only member",
         gb::GroupFile().Header("Old").Key(Revoked), {{"Old", true}}, gb::GroupFile().Header("Old").Key(Revoked)},
        {"disabled and removed keys",
         gb::GroupFile().Header("Dis").Key(gb::KeyLine("0x00000004", "D", "dis")).Header("Rem").Key(
             gb::KeyLine("0x00000005", "R", "rem")),
         {{"Dis", true}, {"Rem", true}},
         gb::GroupFile().Header("Dis").Key(gb::KeyLine("0x00000004", "D", "dis")).Header("Rem").Key(
             gb::KeyLine("0x00000005", "R", "rem"))},
        {"an expiry of today is marked",
         gb::GroupFile().Header("Today").Key(Fresh).Key(key("  0", today)),
         {{"Today", true}},
         gb::GroupFile().Header("Today").Key(Fresh).Key(key("exp", today))},
        {"an expiry of tomorrow is not",
         gb::GroupFile().Header("Tomorrow").Key(key("  1", tomorrow)),
         {{"Tomorrow", false}},
         gb::GroupFile().Header("Tomorrow").Key(key("  1", tomorrow))},
        {"a day count is judged by the expiry alone, and left as it is",
         gb::GroupFile().Header("Stale").Key(key("  5", yesterday)).Header("Wrong").Key(key("  0", UtcDay(400))),
         {{"Stale", true}, {"Wrong", false}},
         gb::GroupFile().Header("Stale").Key(key("exp", yesterday)).Header("Wrong").Key(key("  0", UtcDay(400)))},
        {"a member group's old keys do not label the group holding it",
         gb::GroupFile().Header("Outer").Group("Old").Key(Fresh).Header("Old").Key(Revoked),
         {{"Outer", false}, {"Old", true}},
         gb::GroupFile().Header("Outer").Group("Old").Key(Fresh).Header("Old").Key(Revoked)},
        {"continuation lines are not judged",
         gb::GroupFile().Header("A").Key(Fresh).Continuation("rev"),
         {{"A", false}},
         gb::GroupFile().Header("A").Key(Fresh).Continuation("rev")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteGroupFile(c.before);
        Empty();
        MessageBoxWatcher &boxes = Boxes();
        EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
        EXPECT_EQ(Read(), GroupLines(c.listed));
        bool anyOld = false;
        for (const auto &group : c.listed)
            anyOld |= group.second;
        // one warning per call, however many groups are old
        ASSERT_EQ(boxes.boxes.size(), anyOld ? 1u : 0u) << boxes.Summary();
        if (anyOld)
            ExpectOldKeysWarning(boxes.boxes[0]);
        EXPECT_EQ(GroupRecords(GroupFileBytes()), GroupRecords(c.after.text()));
        EXPECT_EQ(GroupFileBytes(), c.after.text());
        EXPECT_FALSE(TempFileExists());
    }
}

// Groups whose name holds the search text, ignoring case, in file order; an old key in a
// group the search hides still brings the warning.
TEST_F(FillGroupsTest, TheSearchChoosesGroupsByName)
{
    const std::string longName = std::string(340, 'n') + "Tail";
    const std::string tooLong(400, 'n'), bufferFull(335, 'N');
    WriteGroupFile(gb::GroupFile()
                       .Header("Friends")
                       .Key(Fresh)
                       .Header("Work")
                       .Key(Revoked)
                       .Header("Old friends")
                       .Header("FRIDAY")
                       .Header(longName));
    struct {
        const char *name;
        const char *search;
        Groups listed;
    } cases[] = {
        {"no search", NULL, {{"Friends", false}, {"Work", true}, {"Old friends", false}, {"FRIDAY", false},
                             {longName, false}}},
        {"an empty search", "", {{"Friends", false}, {"Work", true}, {"Old friends", false}, {"FRIDAY", false},
                                 {longName, false}}},
        {"FRI", "FRI", {{"Friends", false}, {"Old friends", false}, {"FRIDAY", false}}},
        {"friends", "friends", {{"Friends", false}, {"Old friends", false}}},
        {"oRK", "oRK", {{"Work", true}}},
        {"no group", "zzz", {}},
        // names are compared as far as their buffer holds them, and so are search texts
        {"beyond the name's buffer", "TAIL", {}},
        {"a search longer than its buffer", tooLong.c_str(), {}},
        {"the whole buffer's worth", bufferFull.c_str(), {{longName, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Empty();
        MessageBoxWatcher &boxes = Boxes();
        EXPECT_EQ(Fill(c.search), QEL_GROUPS_LISTED);
        EXPECT_EQ(Read(), GroupLines(c.listed));
        ASSERT_EQ(boxes.boxes.size(), 1u) << "Work's revoked key, listed or not: " << boxes.Summary();
        ExpectOldKeysWarning(boxes.boxes[0]);
    }
}

// Lines are added after what the lists hold; nothing else in them changes.
TEST_F(FillGroupsTest, LinesGoAfterThoseThere)
{
    WriteGroupFile(gb::GroupFile().Header("A").Header("B"));
    FillList(details, {"before"});
    FillList(shortList, {"before"});
    EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
    EXPECT_EQ(Read(), Joined({{"before"}, {"before"}}, GroupLines({{"A", false}, {"B", false}})));
}

TEST_F(FillGroupsTest, KeepsTheSettingsAndRebuildsThePaths)
{
    WriteGroupFile(gb::GroupFile().Header("A"));
    std::string wanted = GroupFile.GroupFilePath, wantedTemp = GroupFile.TempFilePath;
    strcpy(GroupFile.GroupFilePath, "elsewhere");
    strcpy(GroupFile.TempFilePath, "elsewhere");
    GroupFile.KeySelOptions = NULL;
    EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
    EXPECT_EQ(GroupFile.KeySelOptions, &options);
    EXPECT_EQ(GroupFile.GroupFilePath, wanted);
    EXPECT_EQ(GroupFile.TempFilePath, wantedTemp);
    EXPECT_EQ(Read(), GroupLines({{"A", false}}));
}

TEST_F(FillGroupsTest, NoGroupFileListsNothing)
{
    EXPECT_EQ(Fill(), QEL_GROUPS_NO_FILE);
    EXPECT_EQ(Read(), LinePair());
    EXPECT_FALSE(GroupFileExists());
    EXPECT_FALSE(TempFileExists());
    // without settings there is no directory to look in; the ones kept stay
    GroupFile.KeySelOptions = &options;
    WriteGroupFile(gb::GroupFile().Header("A"));
    EXPECT_EQ(FillListBoxWithGroups(NULL, details, shortList, NULL, NULL, NULL), QEL_GROUPS_NO_FILE);
    EXPECT_EQ(GroupFile.KeySelOptions, &options);
    EXPECT_EQ(Read(), LinePair());
}

// Another task writes the group file: the retry prompt, and after Cancel nothing listed.
TEST_F(FillGroupsTest, GroupFileHeldByAWriter)
{
    std::string before = WriteGroupFile(gb::GroupFile().Header("A").Key(Revoked));
    FileHolder holder(GroupFile.GroupFilePath, FileHolder::Writing, FileHolder::ShareNothing);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher &boxes = Boxes({IDCANCEL});
    EXPECT_EQ(Fill(), QEL_GROUPS_NO_FILE);
    holder.Release();
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(GroupFile.GroupFilePath));
    EXPECT_EQ(Read(), LinePair());
    EXPECT_EQ(GroupFileBytes(), before);
    EXPECT_FALSE(TempFileExists());
}

// A temporary file that cannot be opened: the groups are listed and the user warned, but
// nothing is written; the marks of this call are lost.
TEST_F(FillGroupsTest, HeldTemporaryFileListsButWritesNothing)
{
    std::string before = WriteGroupFile(
        gb::GroupFile().Header("Today").Key(gb::KeyLine("0x00000003", "Dated", "  0", UtcDay())).Header("B"));
    FileHolder holder(GroupFile.TempFilePath, FileHolder::Writing, FileHolder::ShareNothing);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher &boxes = Boxes({IDCANCEL});
    EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
    holder.Release();
    ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(GroupFile.TempFilePath));
    ExpectOldKeysWarning(boxes.boxes[1]);
    EXPECT_EQ(Read(), GroupLines({{"Today", true}, {"B", false}}));
    EXPECT_EQ(GroupFileBytes(), before);
}

// A damaged group file lists what stands before the damage and is not replaced.
TEST_F(FillGroupsTest, DamagedGroupFileIsListedAndKept)
{
    gb::GroupFile good = gb::GroupFile().Header("A").Key(Fresh).Header("B").Key(Fresh);
    struct {
        const char *name;
        gb::Bytes bytes;
        Groups listed;
    } cases[] = {
        {"cut inside the last record", good.Truncated(good.bytes().size() - 2), {{"A", false}, {"B", false}}},
        {"cut inside a length", gb::GroupFile(good).Raw({0x08}).bytes(), {{"A", false}, {"B", false}}},
        {"a length of 0xFFFF before a group",
         gb::GroupFile().Header("A").Raw(gb::RawRecord(0xFFFF, 'M', 'K', "x")).Header("B").bytes(),
         {{"A", false}}},
        {"a length of 3", gb::GroupFile().Raw(gb::RawRecord(3, 'P', 'G', "")).Header("A").bytes(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = WriteGroupFile(c.bytes);
        Empty();
        Boxes();
        EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
        EXPECT_EQ(Read(), GroupLines(c.listed));
        EXPECT_EQ(GroupFileBytes(), before);
        EXPECT_FALSE(TempFileExists());
    }
}

// Another task reads the group file: the groups are listed, the copy cannot take the
// file's place and goes, silently; the old file stays.
TEST_F(FillGroupsTest, GroupFileHeldByAReaderIsNotReplaced)
{
    std::string before = WriteGroupFile(
        gb::GroupFile().Header("Today").Key(gb::KeyLine("0x00000003", "Dated", "  0", UtcDay())));
    FileHolder holder(GroupFile.GroupFilePath, FileHolder::Reading, FileHolder::ShareRead);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher &boxes = Boxes();
    EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
    holder.Release();
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectOldKeysWarning(boxes.boxes[0]);
    EXPECT_EQ(Read(), GroupLines({{"Today", true}}));
    EXPECT_EQ(GroupFileBytes(), before);
    EXPECT_FALSE(TempFileExists());
}

// Every write to a file other than the standard streams fails, in this program's import
// table (the library is linked into it).
typedef size_t(__cdecl *FwriteFn)(const void *, size_t, size_t, FILE *);
static FwriteFn RealFwrite;
static size_t __cdecl FailingFwrite(const void *p, size_t size, size_t n, FILE *f)
{
    return f == stdout || f == stderr ? RealFwrite(p, size, n, f) : 0;
}

// A failed write stops the copy, not the listing: every group is listed, the old file stays.
TEST_F(FillGroupsTest, FailedWriteListsEveryGroupAndKeepsTheFile)
{
    std::string before = WriteGroupFile(gb::GroupFile()
                                            .Header("A")
                                            .Key(Fresh)
                                            .Header("B")
                                            .Key(gb::KeyLine("0x00000003", "Dated", "  0", UtcDay()))
                                            .Header("C"));
    MessageBoxWatcher &boxes = Boxes();
    {
        ImportPatch patch(GetModuleHandleA(NULL), "msvcrt.dll", "fwrite", (void *)&FailingFwrite);
        ASSERT_TRUE(patch.ok());
        RealFwrite = (FwriteFn)patch.original();
        EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
    }
    EXPECT_EQ(Read(), GroupLines({{"A", false}, {"B", true}, {"C", false}}));
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectOldKeysWarning(boxes.boxes[0]);
    EXPECT_EQ(GroupFileBytes(), before);
    EXPECT_FALSE(TempFileExists());
}

// ---- the lists ----

// A shown list is held still while the groups go in and draws again after; a hidden one is
// left alone (turning its redraw on would show it).
TEST_F(FillGroupsTest, AShownListDrawsOnceAfterTheFill)
{
    WriteGroupFile(gb::GroupFile().Header("A").Header("B").Header("C"));
    ShowWindow(details, SW_SHOWNA);
    ListWatch watch(details, shortList);
    ASSERT_TRUE(watch.ok());
    EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
    EXPECT_EQ(watch.lists[0].adds, 3);
    EXPECT_EQ(watch.lists[0].addedWhileDrawing, 0);
    EXPECT_TRUE(watch.lists[0].drawing);
    EXPECT_EQ(watch.lists[1].holds, 0);
    EXPECT_FALSE(IsWindowVisible(shortList));
}

// A list that refuses a line ends the group lines in both, which keep the same lines: also
// one that would take the lines after it (the groups after a gap would stand for others).
TEST_F(FillGroupsTest, ARefusedLineEndsTheGroupLinesInBoth)
{
    WriteGroupFile(gb::GroupFile().Header("A").Header("B").Header("C").Header("D"));
    static const struct {
        const char *name;
        int refusing;  // the list
        bool once;     // only the third line is refused
    } cases[] = {
        {"the details list full", 0, false},
        {"the short list full", 1, false},
        {"the details list refusing one line", 0, true},
        {"the short list refusing one line", 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Empty();
        {
            ListWatch watch(details, shortList);
            ASSERT_TRUE(watch.ok());
            watch.lists[c.refusing].refuseFrom = 3;
            watch.lists[c.refusing].refuseOnce = c.once;
            EXPECT_EQ(Fill(), QEL_GROUPS_LISTED);
        }
        EXPECT_EQ(Read(), GroupLines({{"A", false}, {"B", false}}));
    }
}
