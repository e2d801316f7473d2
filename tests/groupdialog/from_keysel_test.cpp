// Define Groups in a running key selection dialog: the group dialog runs its loop nested in
// the key selection dialog's, over it (disabled meanwhile); what it saves and deletes shows
// in the key selection lists at once; afterwards the key selection dialog goes on, and a
// group that holds itself expands into its keys once each.
#include <gtest/gtest.h>
#include "group_dialog_fixture.h"
#include "keysel_dialog_fixture.h"

class GroupKeySelTest : public GroupDialogTest {
protected:
    KeySelCall KeySelWithGroups()
    {
        KeySelCall call(path);
        call.extraButton = QEL_KEYSEL_DEFINE_GROUPS;
        call.options.GroupDefDir = &groupDirText[0];
        call.options.ShowKeyDetails = 1;
        return call;
    }
};

// Keys only at first (no show-groups bit); a group made in the group dialog shows at the top
// of the key selection lists as soon as it is saved; made to hold itself and chosen, it
// hands over Alice and Bob once each.
TEST_F(GroupKeySelTest, DefineGroupsSavesIntoTheOpenKeySelection)
{
    KeySelCall call = KeySelWithGroups();
    RunOptions options;
    options.boxAnswers = {IDOK, IDOK};  // the two "saved" notices
    bool disabled = false, ownedByIt = false;
    std::vector<std::string> listedOnSave, listedAfter;
    int steps = 0;
    KeySelRun run = RunKeySel(call, [&](HWND dialog) {
        ModelessDriver groups(2, [&](ModelessDriver &d) {
            disabled = !IsWindowEnabled(dialog);
            ownedByIt = GetWindow(Shown(d), GW_OWNER) == dialog;
            Select(Shown(d), IDC_GROUPS_UPPER, {0, 2});  // Alice, Bob
            Click(Shown(d), IDC_GROUPS_ADD);
            Type(Shown(d), IDC_GROUPS_NAME, "Friends");
            Click(Shown(d), IDC_GROUPS_SAVE);
            listedOnSave = Lines(GetDlgItem(dialog, IDC_KEYSEL_SHORT));
            Select(Shown(d), IDC_GROUPS_UPPER, {0});      // the group itself
            Click(Shown(d), IDC_GROUPS_ADD);
            Click(Shown(d), IDC_GROUPS_SAVE);
            Click(Shown(d), IDOK);
        });
        Click(dialog, IDC_KEYSEL_DEFINE_GROUPS);  // returns once the group dialog has closed
        steps = groups.StepsRun();
        EXPECT_TRUE(IsWindowEnabled(dialog));
        listedAfter = Lines(GetDlgItem(dialog, IDC_KEYSEL_DETAILS));
        SelectLines(dialog, IDC_KEYSEL_DETAILS, {0});
        Click(dialog, IDOK);
    }, options);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(disabled) << "the key selection dialog is disabled under the group dialog";
    EXPECT_TRUE(ownedByIt);
    ASSERT_FALSE(listedOnSave.empty());
    EXPECT_EQ(listedOnSave[0], gb::ShortGroupLine("Friends"));
    ASSERT_FALSE(listedAfter.empty());
    EXPECT_EQ(listedAfter[0], gb::GroupLine("Friends"));
    EXPECT_EQ(run.result, QEL_KEYSEL_OK);
    EXPECT_EQ(run.handedOver, (Handed{{"0xA11CE001", "Alice"}, {"0xB0B00002", "Bob"}}));
    ASSERT_EQ(run.boxes.size(), 2u) << BoxesSummary(run.boxes);
    for (const SeenBox &box : run.boxes)
        EXPECT_EQ(box.caption, "QEL Message");

    gb::GroupFile expected;
    expected.Header("Friends");
    AddMembers(expected, Alice());
    AddMembers(expected, Bob());
    expected.Group("Friends");
    EXPECT_EQ(GroupFileBytes(), expected.text());
}

// A group deleted in the group dialog leaves the key selection lists at once; the key
// selection dialog's search still works afterwards, over its own keyrings.
TEST_F(GroupKeySelTest, DefineGroupsDeletesFromTheOpenKeySelection)
{
    gb::GroupFile file;
    file.Header("Friends").Key(DetailsLine(Bob())).Header("Family").Key(DetailsLine(Carol()));
    WriteGroupFile(file);
    KeySelCall call = KeySelWithGroups();
    call.flags = QEL_KEYSEL_SHOW_GROUPS;
    std::vector<std::string> listedOnDelete, afterSearch;
    KeySelRun run = RunKeySel(call, [&](HWND dialog) {
        ModelessDriver groups(2, [&](ModelessDriver &d) {
            Select(Shown(d), IDC_GROUPS_UPPER, {0});
            Click(Shown(d), IDC_GROUPS_DELETE);
            listedOnDelete = Lines(GetDlgItem(dialog, IDC_KEYSEL_SHORT));
            Click(Shown(d), IDOK);
        });
        Click(dialog, IDC_KEYSEL_DEFINE_GROUPS);
        TypeSearch(dialog, "a");
        Click(dialog, IDOK);  // the search
        afterSearch = Lines(GetDlgItem(dialog, IDC_KEYSEL_SHORT));
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run.result, QEL_KEYSEL_CANCELLED);
    ASSERT_FALSE(listedOnDelete.empty());
    EXPECT_EQ(listedOnDelete[0], gb::ShortGroupLine("Family")) << "Friends is gone";
    ExpectedLines expected = Join({GroupLines("Family"), KeyLines(Alice()), KeyLines(Carol())});
    EXPECT_EQ(Difference(expected.shortLines, afterSearch), "");
    EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
}
