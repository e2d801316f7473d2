// Building a group in the dialog: Add Keys and Remove Keys by whole entries (a key's first
// line and its continuation lines), the duplicate refused, Save Group into the group file
// (read back byte for byte), Clear Group, and the close with its save question. Every
// change stands in the lists of both forms.
#include <gtest/gtest.h>
#include "group_dialog_fixture.h"
#include "list_refusal.h"

namespace {

// The upper lists hold, with no group file: 0 Alice, 1 Alice at work, 2 Bob, 3 Carol,
// 4 Carol at home, 5 Carol at sea.
void AddLines(HWND form, const std::vector<int> &lines)
{
    Select(form, IDC_GROUPS_UPPER, lines);
    Click(form, IDC_GROUPS_ADD);
}

void ExpectLower(const ModelessDriver &d, const ExpectedLines &expected)
{
    ExpectedLines lower = ListsOf(d, IDC_GROUPS_LOWER);
    EXPECT_EQ(Difference(expected.details, lower.details), "") << "lower details list";
    EXPECT_EQ(Difference(expected.shortLines, lower.shortLines), "") << "lower short list";
}

}  // namespace

class GroupEditTest : public GroupDialogTest {
protected:
    ExpectedLines AliceLines() const { return KeyLines(Alice()); }
    ExpectedLines BobLines() const { return KeyLines(Bob()); }
    ExpectedLines CarolLines() const { return KeyLines(Carol()); }
    std::string SavedText(const std::string &name) const
    {
        return "Group: " + name + "\nHas been saved in group file:\n" + groupDir.File("GROUPDEF.QEL");
    }
};

// Whatever lines of an entry are chosen, in either form, the entry is added once and whole,
// and the chosen lines are cleared; a key whose continuation lines end the list too. A
// double-click adds what is chosen with the line clicked.
TEST_F(GroupEditTest, AddKeysTakesWholeEntries)
{
    static const struct {
        const char *name;
        std::vector<int> chosen;
        bool shortForm, doubleClick;
        std::vector<int> keys;  // 0 Alice, 1 Bob, 2 Carol, in the order added
    } cases[] = {
        {"a continuation line", {1}, false, false, {0}},
        {"two lines of one key", {0, 1}, false, false, {0}},
        {"the last line of the list", {5}, false, false, {2}},
        {"two continuation lines at the end", {4, 5}, true, false, {2}},
        {"three keys", {1, 2, 5}, true, false, {0, 1, 2}},
        {"a double-click", {4}, false, true, {1, 2}},  // Bob chosen, Carol's line clicked
    };
    const ExpectedLines keys[] = {AliceLines(), BobLines(), CarolLines()};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GroupDialogCall call = Call();
        Run(call, [&](ModelessDriver &d) {
            if (c.shortForm)
                Click(Shown(d), IDC_GROUPS_HIDE_DETAILS);
            HWND form = Shown(d);
            if (c.doubleClick) {
                Select(form, IDC_GROUPS_UPPER, {2});
                DoubleClickLine(form, IDC_GROUPS_UPPER, c.chosen[0]);
            } else {
                AddLines(form, c.chosen);
            }
            std::vector<ExpectedLines> added;
            for (int k : c.keys)
                added.push_back(keys[k]);
            ExpectLower(d, Join(added));
            EXPECT_TRUE(Chosen(form, IDC_GROUPS_UPPER).empty()) << "the added entries are no longer chosen";
            Click(Shown(d), IDOK);
        }, {IDNO});
    }
}

// An entry goes whole or not at all: when the lower lists refuse a line of a key, the lines
// of that key already copied are taken out again, and both lower lists keep the same lines.
TEST_F(GroupEditTest, AddKeysRefusedMidEntryAddsNothingOfIt)
{
    GroupDialogCall call = Call();
    Run(call, [&](ModelessDriver &d) {
        {
            // Alice's two lines, then Carol's second of three
            ListRefusal refusal(GetModuleHandleA("qelw2x_32.dll"), Item(ShortForm(d), IDC_GROUPS_LOWER), 4);
            ASSERT_TRUE(refusal.ok());
            AddLines(Shown(d), {0, 3});
        }
        ExpectLower(d, AliceLines());
        AddLines(Shown(d), {2});
        ExpectLower(d, Join({AliceLines(), BobLines()}));
        Click(Shown(d), IDOK);
    }, {IDNO});
}

// Add Keys with nothing chosen says so (no owner) and changes nothing: the close that
// follows has nothing to ask.
TEST_F(GroupEditTest, AddKeysWithNothingChosen)
{
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        Click(Shown(d), IDC_GROUPS_ADD);
        ExpectLower(d, ExpectedLines());
        Click(Shown(d), IDOK);
    });
    ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].text, "Please select one or more keys in the upper box.");
    EXPECT_EQ(run.boxes[0].caption, "Add Keys");
    EXPECT_EQ(run.boxes[0].owner, (HWND)NULL);
    EXPECT_EQ(run.boxes[0].style, (UINT)MB_OK);
}

// A key already in the lower list is refused with a message, shown chosen in both lower
// lists while the message is up; the other chosen keys are added, and nothing stays chosen.
TEST_F(GroupEditTest, DuplicateRefused)
{
    GroupDialogCall call = Call();
    std::vector<std::vector<int>> chosenWhileShown;
    HWND forms[2] = {NULL, NULL};
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        forms[0] = DetailsForm(d);
        forms[1] = ShortForm(d);
        AddLines(Shown(d), {2});
        AddLines(Shown(d), {0, 2, 3});
        ExpectLower(d, Join({BobLines(), AliceLines(), CarolLines()}));
        for (HWND form : d.Forms())
            EXPECT_TRUE(Chosen(form, IDC_GROUPS_LOWER).empty());
        EXPECT_TRUE(Chosen(Shown(d), IDC_GROUPS_UPPER).empty());
        Click(Shown(d), IDOK);
    }, {IDOK, IDNO}, [&](size_t index, const SeenBox &) {
        if (index == 0)
            for (HWND form : forms)
                chosenWhileShown.push_back(Chosen(form, IDC_GROUPS_LOWER));
    });
    ASSERT_EQ(run.boxes.size(), 2u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].text, "This group or key ID has already been added to the group.");
    EXPECT_EQ(run.boxes[0].caption, "Add Keys");
    EXPECT_EQ(run.boxes[0].owner, (HWND)NULL);
    EXPECT_EQ(chosenWhileShown, (std::vector<std::vector<int>>{{0}, {0}})) << "Bob, in both lower lists";
    EXPECT_EQ(run.boxes[1].text, SaveQuestionText);
}

// Remove Keys takes out the entries of the chosen lines, whole, from both lower lists; a
// double-click removes what is chosen with the line clicked.
TEST_F(GroupEditTest, RemoveKeysTakesWholeEntries)
{
    // the lower lists hold Alice (0, 1), Bob (2) and Carol (3, 4, 5)
    static const struct {
        const char *name;
        std::vector<int> chosen;
        bool shortForm, doubleClick;
        std::vector<int> left;  // 0 Alice, 1 Bob, 2 Carol
    } cases[] = {
        {"a continuation line", {1}, false, false, {1, 2}},
        {"the last line", {5}, true, false, {0, 1}},
        {"lines of two entries", {1, 2}, false, false, {2}},
        {"every line of two keys", {0, 1, 3, 4, 5}, true, false, {1}},
        {"a first line and a later continuation line", {2, 4}, false, false, {0}},
        {"a double-click", {4}, false, true, {0, 1}},
    };
    const ExpectedLines keys[] = {AliceLines(), BobLines(), CarolLines()};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GroupDialogCall call = Call();
        Run(call, [&](ModelessDriver &d) {
            AddLines(Shown(d), {0, 2, 3});
            if (c.shortForm)
                Click(Shown(d), IDC_GROUPS_HIDE_DETAILS);
            HWND form = Shown(d);
            if (c.doubleClick)
                DoubleClickLine(form, IDC_GROUPS_LOWER, c.chosen[0]);
            else {
                Select(form, IDC_GROUPS_LOWER, c.chosen);
                Click(form, IDC_GROUPS_REMOVE);
            }
            std::vector<ExpectedLines> left;
            for (int k : c.left)
                left.push_back(keys[k]);
            ExpectLower(d, Join(left));
            Click(Shown(d), IDOK);
        }, {IDNO});
    }
}

TEST_F(GroupEditTest, RemoveKeysWithNothingChosen)
{
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        AddLines(Shown(d), {2});
        Click(Shown(d), IDC_GROUPS_REMOVE);
        ExpectLower(d, BobLines());
        Click(Shown(d), IDOK);
    }, {IDOK, IDNO});
    ASSERT_EQ(run.boxes.size(), 2u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].text, "Please select one or more items in the lower box.");
    EXPECT_EQ(run.boxes[0].caption, "Remove Keys");
    EXPECT_EQ(run.boxes[0].owner, (HWND)NULL);
}

// Save Group writes the group as the lower details list holds it, tells where, lists the
// groups again in both upper lists and calls on-saved; the close then has nothing to ask.
TEST_F(GroupEditTest, SaveGroupWritesTheFile)
{
    GroupDialogCall call = Call();
    HWND savedFrom = NULL;
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        Click(Shown(d), IDC_GROUPS_HIDE_DETAILS);  // saved from the short form
        savedFrom = Shown(d);
        AddLines(savedFrom, {1, 5});
        Type(savedFrom, IDC_GROUPS_NAME, "Friends");
        Click(savedFrom, IDC_GROUPS_SAVE);
        ExpectedLines upper = ListsOf(d, IDC_GROUPS_UPPER);
        ExpectedLines expected = Join({GroupLines("Friends"), AliceLines(), BobLines(), CarolLines()});
        EXPECT_EQ(Difference(expected.details, upper.details), "") << "upper details list";
        EXPECT_EQ(Difference(expected.shortLines, upper.shortLines), "") << "upper short list";
        ExpectLower(d, Join({AliceLines(), CarolLines()}));
        Click(Shown(d), IDOK);
    });
    gb::GroupFile expected;
    expected.Header("Friends");
    AddMembers(expected, Alice());
    AddMembers(expected, Carol());
    EXPECT_EQ(GroupFileBytes(), expected.text());
    EXPECT_EQ(run.saved, (Texts{"Friends"}));
    ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].text, SavedText("Friends"));
    EXPECT_EQ(run.boxes[0].caption, "QEL Message");
    EXPECT_EQ(run.boxes[0].owner, savedFrom);
    EXPECT_EQ(run.boxes[0].style, (UINT)MB_OK);
}

// A group saved under a name already in the file takes the old one's place; a name longer
// than 126 characters is stored cut.
TEST_F(GroupEditTest, SaveGroupReplacesInPlaceAndCutsTheName)
{
    const std::string longName(130, 'n');
    gb::GroupFile before;
    before.Header("First").Key(DetailsLine(Bob())).Header("Friends").Key(DetailsLine(Bob())).Header("Last");
    WriteGroupFile(before);
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        AddLines(Shown(d), {3});  // Alice, under the three groups
        Type(Shown(d), IDC_GROUPS_NAME, "Friends");
        Click(Shown(d), IDC_GROUPS_SAVE);
        SetDlgItemTextA(Shown(d), IDC_GROUPS_NAME, longName.c_str());
        Click(Shown(d), IDC_GROUPS_SAVE);
        Click(Shown(d), IDOK);
    });
    gb::GroupFile expected;
    expected.Header("First").Key(DetailsLine(Bob())).Header("Friends");
    AddMembers(expected, Alice());
    expected.Header("Last").Header(longName.substr(0, 126));
    AddMembers(expected, Alice());
    EXPECT_EQ(GroupFileBytes(), expected.text());
    EXPECT_EQ(run.saved, (Texts{"Friends", longName.substr(0, 126)}));
}

// Without a name or without members nothing is stored, each with its message owned by the
// form; the group stays modified, so the close asks.
TEST_F(GroupEditTest, SaveGroupNeedsANameAndMembers)
{
    static const struct {
        const char *name;
        bool member;
        const char *text;
    } cases[] = {
        {"", true, "Please enter a Group Name to save a group."},
        {"Friends", false, "You cannot save a group that contains no keys."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        GroupDialogCall call = Call();
        HWND form = NULL;
        GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
            form = Shown(d);
            if (c.member)
                AddLines(form, {2});
            Type(form, IDC_GROUPS_NAME, c.name);
            Click(form, IDC_GROUPS_SAVE);
            Click(form, IDOK);
        }, {IDOK, IDNO});
        EXPECT_FALSE(GroupFileExists());
        EXPECT_TRUE(run.saved.empty());
        ASSERT_EQ(run.boxes.size(), 2u) << BoxesSummary(run.boxes);
        EXPECT_EQ(run.boxes[0].text, c.text);
        EXPECT_EQ(run.boxes[0].caption, "Save Group");
        EXPECT_EQ(run.boxes[0].owner, form);
        EXPECT_EQ(run.boxes[1].text, SaveQuestionText) << "still modified";
    }
}

// A save that cannot open the temporary file (a folder has its name) tells so and stores
// nothing, lists nothing again and calls no one; the group counts as saved all the same.
TEST_F(GroupEditTest, FailedSaveLeavesTheGroupUnmodified)
{
    ASSERT_TRUE(CreateDirectoryA(groupDir.File("TEMPDEF.QEL").c_str(), NULL));
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        AddLines(Shown(d), {2});
        Type(Shown(d), IDC_GROUPS_NAME, "Friends");
        Click(Shown(d), IDC_GROUPS_SAVE);
        ExpectLower(d, BobLines());
        Click(Shown(d), IDOK);
    });
    RemoveDirectoryA(groupDir.File("TEMPDEF.QEL").c_str());
    EXPECT_FALSE(GroupFileExists());
    EXPECT_TRUE(run.saved.empty());
    ASSERT_EQ(run.boxes.size(), 1u) << "no save question at the close: " << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].caption, "Key Group Error");
    EXPECT_EQ(run.boxes[0].text, "Cannot open temporary group file: \n" + groupDir.File("TEMPDEF.QEL"));
}

// Closing a modified group asks once, owned by the form: Yes saves it (and the close goes on
// even when that save could not be made), No closes without saving.
TEST_F(GroupEditTest, CloseAsksToSave)
{
    static const struct {
        const char *name;
        const char *groupName;
        int answer;
        bool stored;
        std::vector<std::string> after;  // the texts of the boxes after the question
    } cases[] = {
        {"yes", "Friends", IDYES, true, {"saved"}},
        {"no", "Friends", IDNO, false, {}},
        {"yes without a name", "", IDYES, false, {"Please enter a Group Name to save a group."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(groupDir.File("GROUPDEF.QEL").c_str());
        GroupDialogCall call = Call();
        HWND form = NULL;
        GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
            form = Shown(d);
            AddLines(form, {0});
            Type(form, IDC_GROUPS_NAME, c.groupName);
            Click(form, IDOK);
        }, {c.answer});
        EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
        ASSERT_EQ(run.boxes.size(), 1 + c.after.size()) << BoxesSummary(run.boxes);
        EXPECT_EQ(run.boxes[0].text, SaveQuestionText);
        EXPECT_EQ(run.boxes[0].caption, "Define Groups");
        EXPECT_EQ(run.boxes[0].owner, form);
        EXPECT_EQ(run.boxes[0].style, (UINT)MB_YESNO);
        for (size_t i = 0; i < c.after.size(); i++)
            EXPECT_EQ(run.boxes[1 + i].text, c.after[i] == std::string("saved") ? SavedText("Friends") : c.after[i]);
        EXPECT_EQ(GroupFileExists(), c.stored);
        EXPECT_EQ(run.saved, c.stored ? Texts{"Friends"} : Texts{});
    }
}

// Clear Group empties both lower lists and both name fields, asking first when the group
// is modified; with nothing to clear it explains itself.
TEST_F(GroupEditTest, ClearGroup)
{
    GroupDialogCall call = Call();
    HWND form = NULL;
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        form = Shown(d);
        Click(form, IDC_GROUPS_CLEAR);  // nothing to clear
        AddLines(form, {0, 2});
        Type(form, IDC_GROUPS_NAME, "Friends");
        Click(form, IDC_GROUPS_CLEAR);  // modified: asks
        ExpectLower(d, ExpectedLines());
        for (HWND f : d.Forms())
            EXPECT_EQ(ControlText(f, IDC_GROUPS_NAME), "");
        Type(form, IDC_GROUPS_NAME, "Family");
        AddLines(form, {3});
        Click(form, IDC_GROUPS_SAVE);
        Click(form, IDC_GROUPS_CLEAR);  // saved: nothing to ask
        ExpectLower(d, ExpectedLines());
        Click(form, IDOK);              // cleared: nothing to ask either
    }, {IDOK, IDNO});
    ASSERT_EQ(run.boxes.size(), 3u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].text, "The Clear Group button \nclears the Group Name \nand all group member entries.");
    EXPECT_EQ(run.boxes[0].caption, "Clear Group");
    EXPECT_EQ(run.boxes[0].owner, form);
    EXPECT_EQ(run.boxes[1].text, SaveQuestionText);
    EXPECT_EQ(run.boxes[2].text, SavedText("Family"));
}
