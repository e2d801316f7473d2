// Groups already in the file: Edit Group loads one into the lower lists, Delete Group takes
// groups out of the upper lists and the file (and out of the groups that hold them), a
// group being edited can be deleted and saved anew, and a group can hold itself. The group
// file is read back byte for byte.
#include <gtest/gtest.h>
#include "group_dialog_fixture.h"

namespace {

// The upper lists with the fixture's file: 0 Friends, 1 Family, 2 All, 3 Alice, 4 Alice at
// work, 5 Bob, 6 Carol, 7 Carol at home, 8 Carol at sea.
enum { FRIENDS = 0, FAMILY = 1, ALL = 2, ALICE = 3, BOB = 5, CAROL = 6 };

void ExpectLower(const ModelessDriver &d, const ExpectedLines &expected)
{
    ExpectedLines lower = ListsOf(d, IDC_GROUPS_LOWER);
    EXPECT_EQ(Difference(expected.details, lower.details), "") << "lower details list";
    EXPECT_EQ(Difference(expected.shortLines, lower.shortLines), "") << "lower short list";
}

void ExpectName(const ModelessDriver &d, const std::string &name)
{
    for (HWND form : d.Forms())
        EXPECT_EQ(ControlText(form, IDC_GROUPS_NAME), name);
}

}  // namespace

class GroupStoredTest : public GroupDialogTest {
protected:
    GroupStoredTest()
    {
        WriteGroupFile(FriendsGroup().Append(FamilyGroup()).Append(AllGroup()));
    }
    static gb::GroupFile FriendsGroup()
    {
        gb::GroupFile f;
        f.Header("Friends");
        AddMembers(f, Alice());
        AddMembers(f, Bob());
        return f;
    }
    static gb::GroupFile FamilyGroup()
    {
        gb::GroupFile f;
        f.Header("Family");
        AddMembers(f, Carol());
        return f;
    }
    static gb::GroupFile AllGroup()
    {
        gb::GroupFile f;
        f.Header("All").Group("Friends").Group("Family");
        return f;
    }
    // A group's members as Edit Group shows them.
    static ExpectedLines Loaded(const gb::GroupFile &group)
    {
        std::vector<std::string> details;
        bool header = true;
        const gb::Bytes &bytes = group.bytes();
        for (size_t at = 0; at + 4 < bytes.size();) {
            size_t length = bytes[at] | bytes[at + 1] << 8;
            if (!header)
                details.push_back(std::string((const char *)&bytes[at + 4]));
            header = false;
            at += length;
        }
        return LoadedLines(details);
    }
};

// Edit Group wants exactly one group line chosen, and says which is wrong (no owner).
TEST_F(GroupStoredTest, EditGroupWantsOneGroupLine)
{
    static const struct {
        std::vector<int> chosen;
        const char *text;
    } cases[] = {
        {{}, "Please select a group in the upper box."},
        {{FRIENDS, FAMILY}, "Please select only one group to edit."},
        {{ALICE + 1}, "Please select a group item to edit a group."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        GroupDialogCall call = Call();
        GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
            Select(Shown(d), IDC_GROUPS_UPPER, c.chosen);
            Click(Shown(d), IDC_GROUPS_EDIT);
            ExpectLower(d, ExpectedLines());
            EXPECT_EQ(Chosen(Shown(d), IDC_GROUPS_UPPER), c.chosen) << "the choice stays";
            Click(Shown(d), IDOK);
        });
        ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
        EXPECT_EQ(run.boxes[0].text, c.text);
        EXPECT_EQ(run.boxes[0].caption, "Edit Group");
        EXPECT_EQ(run.boxes[0].owner, (HWND)NULL);
        EXPECT_EQ(run.boxes[0].style, (UINT)MB_OK);
    }
}

// Edit Group loads the chosen group, in either form: its members as stored into the lower
// details list and from their type column on into the lower short list, its name into
// both name fields. The group line is no longer chosen and the group is not modified.
TEST_F(GroupStoredTest, EditGroupLoadsTheGroup)
{
    static const struct {
        const char *name;
        int line;
        bool shortForm;
    } cases[] = {{"Family", FAMILY, false}, {"Friends", FRIENDS, true}, {"All", ALL, false}};
    const gb::GroupFile groups[] = {FriendsGroup(), FamilyGroup(), AllGroup()};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GroupDialogCall call = Call();
        GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
            if (c.shortForm)
                Click(Shown(d), IDC_GROUPS_HIDE_DETAILS);
            Select(Shown(d), IDC_GROUPS_UPPER, {c.line});
            Click(Shown(d), IDC_GROUPS_EDIT);
            ExpectLower(d, Loaded(groups[c.line]));
            ExpectName(d, c.name);
            EXPECT_TRUE(Chosen(Shown(d), IDC_GROUPS_UPPER).empty());
            Click(Shown(d), IDOK);
        });
        EXPECT_TRUE(run.boxes.empty()) << "nothing to ask at the close: " << BoxesSummary(run.boxes);
    }
}

// Editing another group while the one in the lower list is modified asks first; Yes saves
// the modified group (appended, as it is new) before the other is loaded.
TEST_F(GroupStoredTest, EditGroupAsksToSaveTheModifiedOne)
{
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        Select(Shown(d), IDC_GROUPS_UPPER, {BOB});
        Click(Shown(d), IDC_GROUPS_ADD);
        Type(Shown(d), IDC_GROUPS_NAME, "New");
        Select(Shown(d), IDC_GROUPS_UPPER, {FAMILY});
        Click(Shown(d), IDC_GROUPS_EDIT);
        ExpectLower(d, Loaded(FamilyGroup()));
        ExpectName(d, "Family");
        Click(Shown(d), IDOK);
    }, {IDYES});
    ASSERT_EQ(run.boxes.size(), 2u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].text, SaveQuestionText);
    EXPECT_EQ(run.boxes[1].caption, "QEL Message");
    EXPECT_EQ(run.saved, (Texts{"New"}));
    gb::GroupFile expected = FriendsGroup().Append(FamilyGroup()).Append(AllGroup());
    expected.Header("New").Key(DetailsLine(Bob()));
    EXPECT_EQ(GroupFileBytes(), expected.text());
}

// Delete Group without a group line chosen says so: with nothing chosen in two lines, with
// only keys chosen in one; nothing changes.
TEST_F(GroupStoredTest, DeleteGroupWantsGroupLines)
{
    static const struct {
        std::vector<int> chosen;
        const char *text;
    } cases[] = {
        {{}, "Please select one or more \ngroup items in the upper box."},
        {{ALICE, BOB}, "Please select one or more group items in the upper box."},
    };
    const std::string before = GroupFileBytes();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        GroupDialogCall call = Call();
        ExpectedLines upperBefore, upperAfter;
        GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
            upperBefore = ListsOf(d, IDC_GROUPS_UPPER);
            Select(Shown(d), IDC_GROUPS_UPPER, c.chosen);
            Click(Shown(d), IDC_GROUPS_DELETE);
            upperAfter = ListsOf(d, IDC_GROUPS_UPPER);
            Click(Shown(d), IDOK);
        });
        EXPECT_EQ(upperAfter.details, upperBefore.details);
        EXPECT_EQ(upperAfter.shortLines, upperBefore.shortLines);
        EXPECT_EQ(GroupFileBytes(), before);
        EXPECT_TRUE(run.deleted.empty());
        ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
        EXPECT_EQ(run.boxes[0].text, c.text);
        EXPECT_EQ(run.boxes[0].caption, "Delete Group");
        EXPECT_EQ(run.boxes[0].owner, (HWND)NULL);
    }
}

// Delete Group takes the chosen group lines out of both upper lists (key lines chosen with
// them stay), tells on-deleted each name, and removes the groups from the file with every
// membership in another group; a group left empty keeps its header.
TEST_F(GroupStoredTest, DeleteGroupRemovesTheGroupsEverywhere)
{
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        Click(Shown(d), IDC_GROUPS_HIDE_DETAILS);
        Select(Shown(d), IDC_GROUPS_UPPER, {FRIENDS, FAMILY, ALICE});
        Click(Shown(d), IDC_GROUPS_DELETE);
        ExpectedLines upper = ListsOf(d, IDC_GROUPS_UPPER);
        ExpectedLines expected = Join({GroupLines("All"), KeyLines(Alice()), KeyLines(Bob()), KeyLines(Carol())});
        EXPECT_EQ(Difference(expected.details, upper.details), "") << "upper details list";
        EXPECT_EQ(Difference(expected.shortLines, upper.shortLines), "") << "upper short list";
        EXPECT_EQ(Chosen(Shown(d), IDC_GROUPS_UPPER), (std::vector<int>{1})) << "Alice, still chosen";
        Click(Shown(d), IDOK);
    });
    EXPECT_TRUE(run.boxes.empty()) << "no confirmation: " << BoxesSummary(run.boxes);
    EXPECT_EQ(run.deleted, (Texts{"Friends", "Family"}));
    EXPECT_EQ(GroupFileBytes(), gb::GroupFile().Header("All").text());
}

// The group being edited can be deleted: its members and name stay in the dialog, and
// saving it then writes it anew at the end of the file.
TEST_F(GroupStoredTest, DeletedWhileEditedThenSavedAnew)
{
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        Select(Shown(d), IDC_GROUPS_UPPER, {FRIENDS});
        Click(Shown(d), IDC_GROUPS_EDIT);
        Select(Shown(d), IDC_GROUPS_UPPER, {FRIENDS});
        Click(Shown(d), IDC_GROUPS_DELETE);
        ExpectLower(d, Loaded(FriendsGroup()));
        ExpectName(d, "Friends");
        Click(Shown(d), IDC_GROUPS_SAVE);
        Click(Shown(d), IDOK);
    });
    EXPECT_EQ(run.deleted, (Texts{"Friends"}));
    EXPECT_EQ(run.saved, (Texts{"Friends"}));
    gb::GroupFile expected = FamilyGroup();
    expected.Header("All").Group("Family").Append(FriendsGroup());
    EXPECT_EQ(GroupFileBytes(), expected.text());
}

// A group line added to the group it names: the group holds itself, stored as a member
// group after its keys.
TEST_F(GroupStoredTest, GroupAddedToItself)
{
    GroupDialogCall call = Call();
    Run(call, [&](ModelessDriver &d) {
        Select(Shown(d), IDC_GROUPS_UPPER, {FRIENDS});
        Click(Shown(d), IDC_GROUPS_EDIT);
        Select(Shown(d), IDC_GROUPS_UPPER, {FRIENDS});
        Click(Shown(d), IDC_GROUPS_ADD);
        ExpectLower(d, Join({Loaded(FriendsGroup()), GroupLines("Friends")}));
        Click(Shown(d), IDC_GROUPS_SAVE);
        Click(Shown(d), IDOK);
    });
    gb::GroupFile expected = FriendsGroup();
    expected.Group("Friends").Append(FamilyGroup()).Append(AllGroup());
    EXPECT_EQ(GroupFileBytes(), expected.text());
}
