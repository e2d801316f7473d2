// The key selection dialog's two layouts, to the pixel: the details pair across the dialog,
// or the short pair in a dialog narrower by twice half the difference of the two lists'
// widths, with every other control moved left by that half; the switch between them.
#include <gtest/gtest.h>
#include "keysel_dialog_fixture.h"

using kb::Keyring;
using kb::MakeKey;

namespace {

// The controls that move with the layout; the lists and their headers stay at the left.
const int Moved[] = {IDC_KEYSEL_SEARCH_LABEL, IDC_KEYSEL_SEARCH, IDOK, IDCANCEL, IDC_KEYSEL_HELP,
                     IDC_KEYSEL_LAYOUT, IDC_KEYSEL_DEFINE_GROUPS, IDC_KEYSEL_COPY, IDC_KEYSEL_CHECK, IDC_KEYSEL_IDEA};

// What one layout looks like.
struct Layout {
    RECT window;
    RECT client;
    std::vector<RECT> moved;  // Moved, in order
    RECT detailsHeader, details, shortHeader, shortList;
    bool detailsShown, detailsEnabled, shortShown, shortEnabled, detailsHeaderShown, shortHeaderShown;
    std::string layoutText;
};

Layout Take(HWND dialog)
{
    Layout l;
    l.window = WindowRect(dialog);
    GetClientRect(dialog, &l.client);
    for (int id : Moved)
        l.moved.push_back(RectInDialog(dialog, id));
    l.detailsHeader = RectInDialog(dialog, IDC_KEYSEL_DETAILS_HEADER);
    l.details = RectInDialog(dialog, IDC_KEYSEL_DETAILS);
    l.shortHeader = RectInDialog(dialog, IDC_KEYSEL_SHORT_HEADER);
    l.shortList = RectInDialog(dialog, IDC_KEYSEL_SHORT);
    l.detailsShown = Shown(dialog, IDC_KEYSEL_DETAILS);
    l.detailsEnabled = Enabled(dialog, IDC_KEYSEL_DETAILS);
    l.shortShown = Shown(dialog, IDC_KEYSEL_SHORT);
    l.shortEnabled = Enabled(dialog, IDC_KEYSEL_SHORT);
    l.detailsHeaderShown = Shown(dialog, IDC_KEYSEL_DETAILS_HEADER);
    l.shortHeaderShown = Shown(dialog, IDC_KEYSEL_SHORT_HEADER);
    l.layoutText = ControlText(dialog, IDC_KEYSEL_LAYOUT);
    return l;
}

std::string Show(const RECT &r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

RECT Shifted(RECT r, LONG dx)
{
    OffsetRect(&r, dx, 0);
    return r;
}

// The details layout: the details header at the top-left across the client, its list under
// it as wide; the short pair at the top-left too, narrower by twice the half difference.
void ExpectDetails(const Layout &l, LONG half)
{
    EXPECT_TRUE(l.detailsShown && l.detailsEnabled && l.detailsHeaderShown);
    EXPECT_FALSE(l.shortShown || l.shortEnabled || l.shortHeaderShown);
    EXPECT_EQ(l.layoutText, "Hide Key Details");
    EXPECT_TRUE(l.detailsHeader.left == 0 && l.detailsHeader.top == 0 && l.detailsHeader.right == l.client.right)
        << Show(l.detailsHeader);
    EXPECT_TRUE(l.details.left == 0 && l.details.top == l.detailsHeader.bottom && l.details.right == l.client.right)
        << Show(l.details);
    EXPECT_TRUE(l.shortHeader.left == 0 && l.shortHeader.top == 0 && l.shortHeader.right == l.client.right - 2 * half)
        << Show(l.shortHeader);
    EXPECT_TRUE(l.shortList.left == 0 && l.shortList.top == l.shortHeader.bottom &&
                l.shortList.right == l.client.right - 2 * half)
        << Show(l.shortList);
}

// The short layout against the details one: the window narrower by 2 x half and moved right
// by half, the lists where they were, every other control half to the left.
void ExpectShort(const Layout &l, const Layout &details, LONG half)
{
    EXPECT_TRUE(l.shortShown && l.shortEnabled && l.shortHeaderShown);
    EXPECT_FALSE(l.detailsShown || l.detailsEnabled || l.detailsHeaderShown);
    EXPECT_EQ(l.layoutText, "Show Key Details");
    EXPECT_EQ(l.window.left, details.window.left + half);
    EXPECT_EQ(l.window.top, details.window.top);
    EXPECT_EQ(l.window.right - l.window.left, details.window.right - details.window.left - 2 * half);
    EXPECT_EQ(l.window.bottom - l.window.top, details.window.bottom - details.window.top);
    EXPECT_EQ(l.client.right, details.client.right - 2 * half);
    EXPECT_EQ(Show(l.shortList), Show(details.shortList)) << "the short list is where it was placed";
    EXPECT_EQ(Show(l.shortList), Show({0, l.shortHeader.bottom, l.client.right, l.shortList.bottom}))
        << "across the narrow dialog";
    for (size_t i = 0; i < l.moved.size(); i++)
        EXPECT_EQ(Show(l.moved[i]), Show(Shifted(details.moved[i], -half))) << "control " << Moved[i];
}

class KeySelLayout : public ::testing::Test {
protected:
    Rings rings;
    std::string path = rings.Save(Keyring().SimpleKey(MakeKey(0xA11CE001), {"Alice"}));
};

}  // namespace

// Started with showDetails 0 the dialog is the details one narrowed: the same window, less
// 2 x half in width, half to the right.
TEST_F(KeySelLayout, StartsShortWithoutDetails)
{
    Layout details, narrow;
    LONG half = 0;
    for (LONG showDetails : {1, 0}) {
        KeySelCall call(path);
        call.showDetails = showDetails;
        RunKeySel(call, [&](HWND dialog) {
            half = HalfWidthDiffOf(dialog);
            (showDetails ? details : narrow) = Take(dialog);
            Click(dialog, IDCANCEL);
        });
    }
    ASSERT_GT(half, 0);
    ExpectDetails(details, half);
    ExpectShort(narrow, details, half);
}

// Hide Key Details switches to the short layout and Show Key Details back, to the pixel; OK
// stays the default button and the search field takes the focus.
TEST_F(KeySelLayout, SwitchingAndBack)
{
    for (LONG several : {1, 0}) {
        SCOPED_TRACE(several ? "several keys" : "one key");
        KeySelCall call(path);
        call.multiSelect = several;
        RunKeySel(call, [&](HWND dialog) {
            LONG half = HalfWidthDiffOf(dialog);
            Layout details = Take(dialog);
            ExpectDetails(details, half);
            HWND search = GetDlgItem(dialog, IDC_KEYSEL_SEARCH), layout = GetDlgItem(dialog, IDC_KEYSEL_LAYOUT);
            for (int round = 0; round < 2; round++) {
                SCOPED_TRACE("round " + std::to_string(round));
                SetFocus(layout);
                Click(dialog, IDC_KEYSEL_LAYOUT);
                ExpectShort(Take(dialog), details, half);
                EXPECT_EQ(GetFocus(), search);
                EXPECT_EQ(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), IDOK);
                EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
                EXPECT_EQ(GetWindowLongA(layout, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
                Click(dialog, IDC_KEYSEL_LAYOUT);
                Layout back = Take(dialog);
                ExpectDetails(back, half);
                EXPECT_EQ(Show(back.window), Show(details.window));
                for (size_t i = 0; i < back.moved.size(); i++)
                    EXPECT_EQ(Show(back.moved[i]), Show(details.moved[i])) << "control " << Moved[i];
                EXPECT_EQ(GetFocus(), search);
            }
            Click(dialog, IDCANCEL);
        });
    }
}

// The layout switch and the IDEA button's removal together: the narrow dialog is 22 pixels
// shorter too.
TEST_F(KeySelLayout, ShortWithoutTheIdeaButton)
{
    Layout details, narrow;
    LONG half = 0;
    for (LONG showDetails : {1, 0}) {
        KeySelCall call(path);
        call.showDetails = showDetails;
        call.ideaButton = showDetails;
        RunKeySel(call, [&](HWND dialog) {
            half = HalfWidthDiffOf(dialog);
            (showDetails ? details : narrow) = Take(dialog);
            Click(dialog, IDCANCEL);
        });
    }
    EXPECT_EQ(narrow.window.right - narrow.window.left, details.window.right - details.window.left - 2 * half);
    EXPECT_EQ(narrow.window.bottom - narrow.window.top, details.window.bottom - details.window.top - 22);
}
