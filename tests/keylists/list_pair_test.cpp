// The list pair, with the library's code linked in: a refused line leaves both lists line
// for line, lines are deleted, emptied and read in both, and a hold stills every
// visible-styled list (also in a parent not shown yet) without showing a hidden one.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "list_refusal.h"
#include "keylists/list_pair.h"
#include "key_list_fixture.h"

namespace {

class ListPairTest : public ::testing::Test {
protected:
    ListPair Pair() const
    {
        ListPair pair = {{lists.details, lists.shortList}};
        return pair;
    }
    ListBoxes lists;
};

TEST_F(ListPairTest, ARefusedLineLeavesBothListsLineForLine)
{
    struct Case {
        const char *name;
        ListForm refusing;
        LRESULT result;
    };
    static const Case Cases[] = {
        {"the details list full", FORM_DETAILS, LB_ERRSPACE},
        {"the short list full", FORM_SHORT, LB_ERRSPACE},
        {"the details list failing", FORM_DETAILS, LB_ERR},
        {"the short list failing", FORM_SHORT, LB_ERR},
    };
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.name);
        ListPairReset(Pair());
        std::vector<bool> added;
        {
            ListRefusal refusal(GetModuleHandleA(NULL), Pair().list[c.refusing], 3, c.result);
            ASSERT_TRUE(refusal.ok());
            for (int i = 0; i < 4; i++) {
                std::string n = std::to_string(i);
                added.push_back(ListPairAdd(Pair(), ("details " + n).c_str(), ("short " + n).c_str()));
            }
        }
        EXPECT_EQ(added, std::vector<bool>({true, true, false, true}));
        ExpectedLines read = ReadLists(lists.details, lists.shortList);
        EXPECT_EQ(read.details, std::vector<std::string>({"details 0", "details 1", "details 3"}));
        EXPECT_EQ(read.shortLines, std::vector<std::string>({"short 0", "short 1", "short 3"}));
    }
}

TEST_F(ListPairTest, DeletesEmptiesAndReadsBoth)
{
    for (const char *line : {"a", "b", "c"})
        ASSERT_TRUE(ListPairAdd(Pair(), (std::string("details ") + line).c_str(), line));
    EXPECT_EQ(ListPairCount(Pair()), 3);
    ListPairDelete(Pair(), 1);
    char line[LIST_LINE_SIZE];
    EXPECT_TRUE(ReadPairLine(Pair(), FORM_DETAILS, 1, line));
    EXPECT_STREQ(line, "details c");
    EXPECT_TRUE(ReadPairLine(Pair(), FORM_SHORT, 1, line));
    EXPECT_STREQ(line, "c");
    EXPECT_FALSE(ReadPairLine(Pair(), FORM_SHORT, 2, line)) << "a line past the end";
    EXPECT_STREQ(line, "");
    ListPairReset(Pair());
    EXPECT_EQ(ListPairCount(Pair()), 0);
    EXPECT_EQ(SendMessageA(lists.shortList, LB_GETCOUNT, 0, 0), 0);
}

bool StyledVisible(HWND window)
{
    return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The WM_SETREDRAW words each of a pair's lists is sent, in order, by subclassing them. On
// Windows WM_SETREDRAW TRUE gives a list the visible style; Wine's list box takes no style
// from it, so there a hidden list that was sent it would still look hidden: the words show it.
class RedrawLog {
public:
    explicit RedrawLog(const ListPair &pair) : pair_(pair)
    {
        Active = this;
        for (int f = 0; f < FORM_COUNT; f++)
            proc_[f] = (WNDPROC)SetWindowLongPtrA(pair_.list[f], GWLP_WNDPROC, (LONG_PTR)&Record);
    }
    ~RedrawLog()
    {
        for (int f = 0; f < FORM_COUNT; f++)
            SetWindowLongPtrA(pair_.list[f], GWLP_WNDPROC, (LONG_PTR)proc_[f]);
        Active = NULL;
    }
    RedrawLog(const RedrawLog &) = delete;
    RedrawLog &operator=(const RedrawLog &) = delete;

    std::vector<bool> words[FORM_COUNT];  // true: redraw on

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        int f = window == Active->pair_.list[FORM_DETAILS] ? FORM_DETAILS : FORM_SHORT;
        if (message == WM_SETREDRAW)
            Active->words[f].push_back(wParam != FALSE);
        return CallWindowProcA(Active->proc_[f], window, message, wParam, lParam);
    }
    static RedrawLog *Active;
    ListPair pair_;
    WNDPROC proc_[FORM_COUNT];
};
RedrawLog *RedrawLog::Active;

// A fill adds lines into a dialog's lists before the dialog is shown: those with a visible
// style are held there too; a list without one stays hidden after the hold, and is never
// told to draw.
TEST_F(ListPairTest, HoldStillsVisibleStyledListsAndShowsNoHiddenOne)
{
    struct Case {
        const char *name;
        bool ownerShown;
    };
    static const Case Cases[] = {{"in a shown window", true}, {"in a window not shown yet", false}};
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.name);
        ShowWindow(lists.owner, c.ownerShown ? SW_SHOWNA : SW_HIDE);
        for (HWND list : Pair().list)
            SendMessageA(list, LB_SETHORIZONTALEXTENT, 900, 0);

        RedrawLog redraws(Pair());
        ListHold hold = HoldListPair(Pair());
        EXPECT_TRUE(hold.redrawHeld[FORM_DETAILS]) << "the visible-styled details list";
        EXPECT_FALSE(hold.redrawHeld[FORM_SHORT]) << "the hidden short list";
        EXPECT_EQ(SendMessageA(lists.details, LB_GETHORIZONTALEXTENT, 0, 0), 0) << "scroll width put aside";
        ListPairAdd(Pair(), "details", "short");
        ReleaseListPair(Pair(), hold);

        EXPECT_TRUE(StyledVisible(lists.details));
        EXPECT_FALSE(StyledVisible(lists.shortList)) << "the hidden list was shown";
        EXPECT_EQ(redraws.words[FORM_DETAILS], std::vector<bool>({false, true})) << "the details list: held, then drawing";
        EXPECT_EQ(redraws.words[FORM_SHORT], std::vector<bool>()) << "the hidden list was told to draw";
        EXPECT_EQ(IsWindowVisible(lists.details) != FALSE, c.ownerShown);
        for (HWND list : Pair().list)
            EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 900) << "scroll width put back";
    }
}

// A list of whole-line height shrinks to whole lines when its scroll bar comes or goes: the
// hold puts its scroll width aside and back, and the list keeps its size all the same, fill
// after fill.
TEST_F(ListPairTest, AListOfWholeLineHeightKeepsItsSize)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_USETABSTOPS;
    HWND details = CreateWindowA("LISTBOX", "", style, 0, 0, 300, 107, lists.owner, NULL, NULL, NULL);
    HWND shortList = CreateWindowA("LISTBOX", "", style, 0, 0, 200, 107, lists.owner, NULL, NULL, NULL);
    ListPair pair = {{details, shortList}};
    for (HWND list : pair.list)
        SendMessageA(list, LB_SETHORIZONTALEXTENT, 900, 0);
    RECT before[FORM_COUNT];
    for (int f = 0; f < FORM_COUNT; f++)
        GetWindowRect(pair.list[f], &before[f]);
    for (int fill = 0; fill < 3; fill++) {
        SCOPED_TRACE("fill " + std::to_string(fill));
        ListPairReset(pair);
        ListHold hold = HoldListPair(pair);
        for (int i = 0; i < 20; i++)
            ListPairAdd(pair, "details", "short");
        ReleaseListPair(pair, hold);
        for (int f = 0; f < FORM_COUNT; f++) {
            RECT after;
            GetWindowRect(pair.list[f], &after);
            EXPECT_EQ(after.bottom - after.top, before[f].bottom - before[f].top) << "list " << f << " height";
            EXPECT_EQ(after.right - after.left, before[f].right - before[f].left) << "list " << f << " width";
        }
    }
}

}  // namespace
