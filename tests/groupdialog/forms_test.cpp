// The two forms kept in step: the search and Group Name fields copied into the hidden form
// as they are typed, the search (Close turns into Search in both forms, Enter or Escape
// runs it through the dialog's loop, then Close again), and the swap, which keeps texts and
// members while each form keeps its own selection.
#include <gtest/gtest.h>
#include "group_dialog_fixture.h"

namespace {

void PressKey(HWND form, int id, WPARAM key)
{
    PostMessageA(Item(form, id), WM_KEYDOWN, key, 0);
    PostMessageA(Item(form, id), WM_KEYUP, key, 0);
}

// Types at the end of the field's text, as a user who clicked after it would.
void TypeAtEnd(HWND form, int id, const char *text)
{
    int length = GetWindowTextLengthA(Item(form, id));
    SendMessageA(Item(form, id), EM_SETSEL, (WPARAM)length, (LPARAM)length);
    Type(form, id, text);
}

}  // namespace

// Text typed into either field of the shown form stands in the same field of the hidden
// one at once, both ways round; typing a search turns Close into Search in both forms.
TEST_F(GroupDialogTest, FieldsCopiedIntoTheHiddenForm)
{
    GroupDialogCall call = Call();
    Run(call, [&](ModelessDriver &d) {
        Type(Shown(d), IDC_GROUPS_SEARCH, "car");
        Type(Shown(d), IDC_GROUPS_NAME, "Fri");
        for (HWND form : d.Forms()) {
            SCOPED_TRACE(form == Shown(d) ? "shown form" : "hidden form");
            EXPECT_EQ(ControlText(form, IDC_GROUPS_SEARCH), "car");
            EXPECT_EQ(ControlText(form, IDC_GROUPS_NAME), "Fri");
            EXPECT_EQ(ControlText(form, IDOK), "Search");
        }
        Click(Shown(d), IDC_GROUPS_HIDE_DETAILS);
        TypeAtEnd(Shown(d), IDC_GROUPS_NAME, "ends");
        TypeAtEnd(Shown(d), IDC_GROUPS_SEARCH, "ol");
        EXPECT_EQ(ControlText(DetailsForm(d), IDC_GROUPS_NAME), "Friends");
        EXPECT_EQ(ControlText(DetailsForm(d), IDC_GROUPS_SEARCH), "carol");
        SetDlgItemTextA(Shown(d), IDC_GROUPS_NAME, "");
        EXPECT_EQ(ControlText(DetailsForm(d), IDC_GROUPS_NAME), "") << "a text set, not typed, is copied too";
        Click(Shown(d), IDOK);  // the search
        Click(Shown(d), IDOK);
    }, {IDNO});
}

// The search lists again, in both forms, the groups whose name and the keys whose user ID
// hold the text; Close comes back in both forms and the focus is in the search field.
// Clicking Search, Enter and Escape all run it (the keys go through the dialog's loop), and
// the same again then closes the dialog.
TEST_F(GroupDialogTest, SearchThenCloseAgain)
{
    gb::GroupFile file;
    file.Header("Cars").Key(DetailsLine(Bob())).Header("Friends").Key(DetailsLine(Bob()));
    WriteGroupFile(file);
    static const struct {
        const char *name;
        WPARAM key;  // 0: a click on button 1
    } cases[] = {{"click", 0}, {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}};
    const ExpectedLines found = Join({GroupLines("Cars"), KeyLines(Carol())});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GroupDialogCall call = Call();
        auto press = [&](HWND form) {
            if (c.key)
                PressKey(form, IDC_GROUPS_SEARCH, c.key);
            else
                Click(form, IDOK);
        };
        GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
            Type(Shown(d), IDC_GROUPS_SEARCH, "CAR");
            press(Shown(d));
            d.Next([&](ModelessDriver &after) {
                ExpectedLines upper = ListsOf(after, IDC_GROUPS_UPPER);
                EXPECT_EQ(Difference(found.details, upper.details), "") << "upper details list";
                EXPECT_EQ(Difference(found.shortLines, upper.shortLines), "") << "upper short list";
                for (HWND form : after.Forms())
                    EXPECT_EQ(ControlText(form, IDOK), "Close");
                EXPECT_EQ(GetFocus(), Item(Shown(after), IDC_GROUPS_SEARCH));
                press(Shown(after));
            });
        });
        EXPECT_EQ(run.steps, 2);
        EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
        EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
    }
}

// Hide Details and Show Details swap the forms: the name, the search text and the members
// are the same in both, the focus goes to the search field of the form shown, and the
// dialog's loop works for that form (Escape there closes); each form keeps its own chosen
// lines.
TEST_F(GroupDialogTest, SwapKeepsTextsAndMembersButNotSelections)
{
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        HWND details = DetailsForm(d), brief = ShortForm(d);
        Type(details, IDC_GROUPS_NAME, "Friends");
        Select(details, IDC_GROUPS_UPPER, {2});
        Click(details, IDC_GROUPS_ADD);
        Select(details, IDC_GROUPS_UPPER, {0});
        Click(details, IDC_GROUPS_HIDE_DETAILS);
        EXPECT_EQ(Shown(d), brief);
        EXPECT_FALSE(IsWindowVisible(details));
        EXPECT_EQ(GetFocus(), Item(brief, IDC_GROUPS_SEARCH));
        EXPECT_EQ(ControlText(brief, IDC_GROUPS_NAME), "Friends");
        EXPECT_EQ(Lines(Item(brief, IDC_GROUPS_LOWER)), KeyLines(Bob()).shortLines);
        EXPECT_TRUE(Chosen(brief, IDC_GROUPS_UPPER).empty()) << "the short form's own selection";
        Select(brief, IDC_GROUPS_UPPER, {3});
        Click(brief, IDC_GROUPS_SHOW_DETAILS);
        EXPECT_EQ(Shown(d), details);
        EXPECT_EQ(GetFocus(), Item(details, IDC_GROUPS_SEARCH));
        EXPECT_EQ(Chosen(details, IDC_GROUPS_UPPER), (std::vector<int>{0}));
        EXPECT_EQ(Chosen(brief, IDC_GROUPS_UPPER), (std::vector<int>{3}));
        Click(details, IDC_GROUPS_HIDE_DETAILS);
        PressKey(brief, IDC_GROUPS_SEARCH, VK_ESCAPE);
    }, {IDNO});
    EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
    ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].text, SaveQuestionText);
}
