// The group dialog's file operations: saving, removing and loading groups, with the group
// file read back byte for byte.
#include "group_fixture.h"
#include "groupdialog/group_store.h"
#include "keylines/line_columns.h"

// The three keys receive different extra arguments, so their lines differ in more than their ID
// and name.
static const std::string AliceId = "0xA11CE001", BobId = "0x0B0B0B0B", CarolId = "0xCA201000";
static const std::string Alice = gb::KeyLine(AliceId, "Alice <alice@example.org>", " 20", "2030/01/01");
static const std::string Bob = gb::KeyLine(BobId, "Bob", "   ", "Never", "e ");
static const std::string Carol = gb::KeyLine(CarolId, "Carol", "rev");

// The records of the definition saved from Alice and Bob, by the name given.
static gb::GroupFile FriendsDef(const std::string &name = "Friends")
{
    return gb::GroupFile().Header(name).Key(Alice).Key(Bob);
}

static std::string Text(const gb::GroupFile &file) { return file.text(); }

class SaveGroupTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        // A hidden popup window that serves only as the message box owner, so the test can check
        // that the saved notice is owned by it.
        owner = CreateWindowA("STATIC", "group dialog", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        // The details and short lines of each member are built from the same ID and name, so the
        // two lower lists agree line for line.
        FillMembers({Alice, Bob}, {gb::ShortKeyLine(AliceId, "Alice <alice@example.org>", " 20"),
                                   gb::ShortKeyLine(BobId, "Bob", "   ", "e ")});
    }
    void TearDown() override
    {
        DestroyWindow(owner);
        GroupTest::TearDown();
    }
    // Saves and checks the one message: saved, owned by the dialog.
    void SaveAndExpectSaved(const std::string &name, const std::string &savedName, LONG count = 2)
    {
        MessageBoxWatcher &boxes = Boxes();
        EXPECT_TRUE(SaveGroup(owner, name.c_str(), count, ListPair{{lowerDetails, lowerShort}}));
        ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
        // For "Friends" the expected text is "Group: Friends", then "Has been saved in group
        // file:", then the group file's path, on three lines.
        EXPECT_EQ(boxes.boxes[0].text,
                  "Group: " + savedName + "\nHas been saved in group file:\n" + GroupFile.GroupFilePath);
        EXPECT_EQ(boxes.boxes[0].caption, "QEL Message");
        EXPECT_EQ(boxes.boxes[0].style, (UINT)MB_OK);
        EXPECT_EQ(boxes.boxes[0].owner, owner);
        EXPECT_FALSE(TempFileExists());
    }
    HWND owner = NULL;
};

TEST_F(SaveGroupTest, ReplacesOrAppendsTheDefinition)
{
    gb::GroupFile work = gb::GroupFile().Header("Work").Key(Carol);
    // Each header bearing the name gets the new definition in its own place, and its old members,
    // continuations included, are dropped. Names match by exact case, members that come before any
    // header stay, and a new name goes at the end.
    struct {
        const char *name;
        bool fileExists;
        gb::GroupFile before, after;
    } cases[] = {
        {"no group file yet", false, {}, FriendsDef()},
        {"an empty group file", true, {}, FriendsDef()},
        {"a new name is appended", true, work, gb::GroupFile(work).Append(FriendsDef())},
        {"an existing name keeps its place",
         true,
         gb::GroupFile().Header("A").Key(Carol).Header("Friends").Key(Carol).Continuation("old").Header("B").Key(Bob),
         gb::GroupFile().Header("A").Key(Carol).Append(FriendsDef()).Header("B").Key(Bob)},
        {"every header of the name is replaced",
         true,
         gb::GroupFile().Header("Friends").Key(Carol).Header("B").Key(Bob).Header("Friends").Group("B"),
         gb::GroupFile().Append(FriendsDef()).Header("B").Key(Bob).Append(FriendsDef())},
        {"members before the first header stay",
         true,
         gb::GroupFile().Key(Carol).Group("B").Header("Friends").Key(Carol),
         gb::GroupFile().Key(Carol).Group("B").Append(FriendsDef())},
        {"friends is not Friends",
         true,
         gb::GroupFile().Header("friends").Key(Carol),
         gb::GroupFile().Header("friends").Key(Carol).Append(FriendsDef())},
        {"an empty group of the name",
         true,
         gb::GroupFile().Header("Friends").Header("B"),
         gb::GroupFile().Append(FriendsDef()).Header("B")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is deleted before each case, so "no group file yet" really starts without one;
        // the other cases write their before file.
        DeleteFileA(GroupFile.GroupFilePath);
        if (c.fileExists)
            WriteGroupFile(c.before);
        SaveAndExpectSaved("Friends", "Friends");
        // Both the list of records and the raw bytes must match the expected file.
        EXPECT_EQ(GroupRecords(GroupFileBytes()), GroupRecords(Text(c.after)));
        EXPECT_EQ(GroupFileBytes(), Text(c.after));
    }
}

// Line i of each member list makes one member, as its short line says.
TEST_F(SaveGroupTest, MembersByTheirShortLines)
{
    // The short line decides what is stored. A key short line gives a Key record, a continuation
    // line a Continuation of its text, and a group line a Group record that keeps its old flag.
    // The short line " blank" gives no record at all, even though its details line has text, so
    // six lines make five members.
    FillMembers({Alice, gb::ContinuationLine("Alice at work"), gb::GroupLine("Work"), gb::GroupLine("Old", true),
                 "details of a blank short line", Bob},
                {gb::ShortKeyLine(AliceId, "Alice"), gb::ShortContinuationLine("Alice at work", AliceId),
                 gb::ShortGroupLine("Work"), gb::ShortGroupLine("Old", true), " blank", gb::ShortKeyLine(BobId, "Bob")});
    SaveAndExpectSaved("Friends", "Friends", 6);
    EXPECT_EQ(GroupFileBytes(), gb::GroupFile()
                                    .Header("Friends")
                                    .Key(Alice)
                                    .Continuation("Alice at work")
                                    .Group("Work")
                                    .Group("Old", true)
                                    .Key(Bob)
                                    .text());
}

TEST_F(SaveGroupTest, TheCountAndTheListsEndTheMembers)
{
    // A count of 1 stores only Alice. A count of 10 stops at the end of the two-line lists, so
    // Beyond gets Alice and Bob, appended after One.
    SaveAndExpectSaved("One", "One", 1);
    SaveAndExpectSaved("Beyond", "Beyond", 10);   // the lists end first
    EXPECT_EQ(GroupFileBytes(), gb::GroupFile().Header("One").Key(Alice).Append(FriendsDef("Beyond")).text());
}

TEST_F(SaveGroupTest, ALongNameIsCut)
{
    std::string name(200, 'n');
    // The stored name and the saved notice both use only the first GROUP_NAME_MAX characters.
    std::string cut = name.substr(0, GROUP_NAME_MAX);
    SaveAndExpectSaved(name, cut);
    EXPECT_EQ(GroupFileBytes(), Text(FriendsDef(cut)));
    // saved again under the long name, it replaces the same group
    SaveAndExpectSaved(name, cut);
    EXPECT_EQ(GroupFileBytes(), Text(FriendsDef(cut)));
}

// Member lines longer than a record holds are cut to its text.
TEST_F(SaveGroupTest, ALongMemberLineIsCut)
{
    std::string longLine = gb::KeyLine("0x11111111", std::string(400, 'u'));
    FillMembers({longLine}, {gb::ShortKeyLine("0x11111111", std::string(400, 'u'))});
    SaveAndExpectSaved("Long", "Long", 1);
    // Only the first GROUP_TEXT_MAX characters of the details line are kept as the record's text.
    EXPECT_EQ(GroupFileBytes(), gb::GroupFile().Header("Long").Key(longLine.substr(0, GROUP_TEXT_MAX)).text());
}

// ---- removing ----

class RemoveGroupsTest : public GroupTest {
protected:
    bool Remove(const Lines &names)
    {
        RecList list = {};
        StartList(&list, 1024);
        for (const std::string &name : names) {
            RecNode *node;
            char *data;
            // Each name goes in with its terminating null counted in its length. The list is freed
            // whatever RemoveGroups returned.
            FindAddTail(&list, name.c_str(), (LONG)name.size() + 1, &node, &data);
        }
        bool removed = RemoveGroups(&list);
        FreeList(&list);
        return removed;
    }
};

TEST_F(RemoveGroupsTest, GroupsAndEveryReferenceToThemGo)
{
    struct {
        const char *name;
        Lines names;
        gb::GroupFile before, after;
    } cases[] = {
        {"one group of three",
         {"B"},
         gb::GroupFile().Header("A").Key(Alice).Header("B").Key(Bob).Header("C").Key(Carol),
         gb::GroupFile().Header("A").Key(Alice).Header("C").Key(Carol)},
        {"its references in other groups",
         {"B"},
         gb::GroupFile().Header("A").Group("B").Key(Alice).Group("C", true).Header("B").Key(Bob).Header("C").Group("B", true),
         gb::GroupFile().Header("A").Key(Alice).Group("C", true).Header("C")},
        {"a group left empty keeps its header",
         {"B"},
         gb::GroupFile().Header("A").Group("B").Header("B").Key(Bob),
         gb::GroupFile().Header("A")},
        {"several names, and every header of a name",
         {"A", "C"},
         gb::GroupFile().Header("A").Key(Alice).Header("B").Group("A").Group("C").Key(Bob).Header("C").Header("A"),
         gb::GroupFile().Header("B").Key(Bob)},
        {"names differ by case",
         {"b", "Friends "},
         gb::GroupFile().Header("A").Group("B").Header("B").Key(Bob).Header("Friends"),
         gb::GroupFile().Header("A").Group("B").Header("B").Key(Bob).Header("Friends")},
        {"members before the first header",
         {"B"},
         gb::GroupFile().Key(Carol).Group("B").Group("A").Header("A").Header("B").Key(Bob),
         gb::GroupFile().Key(Carol).Group("A").Header("A")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteGroupFile(c.before);
        // The file is rewritten from each case's before, so the cases do not depend on each other.
        EXPECT_TRUE(Remove(c.names));
        EXPECT_EQ(GroupRecords(GroupFileBytes()), GroupRecords(Text(c.after)));
        EXPECT_EQ(GroupFileBytes(), Text(c.after));
        EXPECT_FALSE(TempFileExists());
    }
}

TEST_F(RemoveGroupsTest, NoGroupFileIsNothingToDo)
{
    // Without a group file the removal returns false and creates neither the group file nor a
    // temporary file.
    EXPECT_FALSE(Remove({"A"}));
    EXPECT_FALSE(GroupFileExists());
    EXPECT_FALSE(TempFileExists());
}

// ---- loading ----

class LoadGroupTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        FillMembers({}, {});
        // Filling name with '#' lets a test see which bytes LoadGroup wrote and which it left
        // alone.
        memset(name, '#', sizeof name);
    }
    bool Load(const std::string &shortLine, size_t nameSize = sizeof(char[GROUP_NAME_MAX + 1]))
    {
        // Both lists are emptied before each load, so a check sees the lines of one load only.
        SendMessageA(lowerDetails, LB_RESETCONTENT, 0, 0);
        SendMessageA(lowerShort, LB_RESETCONTENT, 0, 0);
        return LoadGroup(shortLine.c_str(), ListPair{{lowerDetails, lowerShort}}, name, nameSize);
    }
    char name[GROUP_NAME_MAX + 1];
};

TEST_F(LoadGroupTest, MembersGoIntoBothListsAsStored)
{
    // Only the members under the first "Friends" header are loaded. The Carol records before the
    // first header, under Other and Work, and under the later "Friends" header are not in the
    // lists.
    WriteGroupFile(gb::GroupFile()
                       .Key(Carol)  // before the first header: no group's
                       .Header("Other")
                       .Key(Carol)
                       .Header("Friends")
                       .Key(Alice)
                       .Continuation("Alice at work")
                       .Group("Work", true)
                       .Key(Bob)
                       .Header("Work")
                       .Key(Carol)
                       .Header("Friends")
                       .Key(Carol));
    ASSERT_TRUE(Load(gb::ShortGroupLine("Friends")));
    EXPECT_STREQ(name, "Friends");
    EXPECT_EQ(ListLines(lowerDetails), (Lines{Alice, "\t\t\t\tAlice at work", gb::GroupLine("Work", true), Bob}));
    // Each short line is the stored details line from its type column on; the continuation's
    // details line has four leading tabs and keeps one of them.
    EXPECT_EQ(ListLines(lowerShort), (Lines{"es  20\tAlice <alice@example.org>\t2030/01/01", "\tAlice at work",
                                            "groupx\tWork", "e     \tBob\tNever"}));
}

TEST_F(LoadGroupTest, ByTheNameAfterTheLastTab)
{
    WriteGroupFile(gb::GroupFile().Header("Friends").Key(Alice).Header("friends").Key(Bob).Header("Empty"));
    struct {
        std::string shortLine;
        bool found;
        Lines details;
    } cases[] = {
        {gb::ShortGroupLine("Friends"), true, {Alice}},
        {gb::ShortGroupLine("friends", true), true, {Bob}},
        {"Friends", true, {Alice}},
        {gb::ShortGroupLine("Empty"), true, {}},
        {gb::ShortGroupLine("FRIENDS"), false, {}},
        {gb::ShortGroupLine("Friend"), false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shortLine);
        memset(name, '#', sizeof name);
        EXPECT_EQ(Load(c.shortLine), c.found);
        EXPECT_EQ(ListLines(lowerDetails), c.details);
        EXPECT_EQ(ListLines(lowerShort).size(), c.details.size());
        // On a miss the lists stay empty and name is not written, so its first byte is still '#'.
        if (c.found)
            EXPECT_STREQ(name, ShortGroupName(c.shortLine.c_str()));
        else
            EXPECT_EQ(name[0], '#') << "the name is left alone";
    }
}

TEST_F(LoadGroupTest, TheNameIsCutToItsBuffer)
{
    WriteGroupFile(gb::GroupFile().Header("Friends").Key(Alice));
    // A buffer size of 4 holds three characters and the terminating null, so the byte at index 4
    // keeps its '#'.
    ASSERT_TRUE(Load(gb::ShortGroupLine("Friends"), 4));
    EXPECT_STREQ(name, "Fri");
    EXPECT_EQ(name[4], '#');
}

TEST_F(LoadGroupTest, NoGroupFileLoadsNothing)
{
    EXPECT_FALSE(Load(gb::ShortGroupLine("Friends")));
    EXPECT_TRUE(ListLines(lowerDetails).empty());
}

// A damaged file gives the members before the damage.
TEST_F(LoadGroupTest, DamageEndsTheMembers)
{
    gb::GroupFile file = gb::GroupFile().Header("Friends").Key(Alice).Key(Bob);
    // Cutting off the last three bytes damages Bob's record; Alice, read before the damage, is
    // still loaded and the load still returns true.
    WriteGroupFile(file.Truncated(file.bytes().size() - 3));
    ASSERT_TRUE(Load(gb::ShortGroupLine("Friends")));
    EXPECT_EQ(ListLines(lowerDetails), (Lines{Alice}));
}
