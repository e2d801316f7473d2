// The random-bits dialog's progress bar, read back from its pixels, and the GDI objects the
// dialog makes and gives back.
//
// The share drawn blue is measured on the bar itself: the test prefix's null display
// driver keeps every window's pixels, so GetPixel on the bar's device context reads what
// the DLL drew. One row through the middle of the bar is compared, as runs of colours, with
// the row the drawing should leave for a split at x (see ExpectedBarRow): blue over [0, x)
// and white over [x, width), each outlined in the device context's black pen.
#include <limits.h>
#include <algorithm>
#include <gtest/gtest.h>
#include "dialog_driver.h"
#include "rand_support.h"
#include "resource_ledger.h"
#include "resources/resource.h"

static const COLORREF Red = RGB(255, 0, 0);

static LONG BarWidth(HWND dlg)
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(GetDlgItem(dlg, IDC_RAND_BAR), &client);
    return client.right;
}

// ---- the split ----

// One event, then the bar (painted red before, so the event's drawing shows); the split is
// num/den of the width, truncated to whole pixels.
TEST(RandomBar, OneEventSplitsTheBarByTheShareCollected)
{
    static const struct {
        const char *name;
        LONG needed, answer;
        LONG num, den;
        LONG result;
    } cases[] = {
        {"a quarter collected", 512, 384, 1, 4, QEL_RAND_CANCELLED},
        {"a seventh, truncated", 7, 6, 1, 7, QEL_RAND_CANCELLED},
        {"all but one bit of 1000", 1000, 1, 999, 1000, QEL_RAND_CANCELLED},
        {"nothing collected", 512, 512, 0, 1, QEL_RAND_CANCELLED},
        {"all collected", 512, 0, 1, 1, QEL_RAND_DONE},
        // the split stays within the bar whatever the answer
        {"more than needed", 512, -100, 1, 1, QEL_RAND_DONE},
        {"fewer than none", 512, 1000, 0, 1, QEL_RAND_CANCELLED},
        // with nothing needed the bar counts as full
        {"0 needed", 0, 0, 1, 1, QEL_RAND_DONE},
        {"-5 needed", -5, 3, 1, 1, QEL_RAND_CANCELLED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AccumulatorLog log({c.answer});
        LONG width = 0;
        std::string row;
        DialogDriver driver([&](HWND dlg) {
            width = BarWidth(dlg);
            FillBar(GetDlgItem(dlg, IDC_RAND_BAR), Red);
            MoveMouse(dlg, 1, 1);
            row = BarRow(GetDlgItem(dlg, IDC_RAND_BAR));
            if (c.result == QEL_RAND_CANCELLED)
                Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(QELW_Rand_Accum(c.needed, Accumulate, NULL), c.result);
        ASSERT_GT(width, 8) << "the bar has no room to measure";
        EXPECT_EQ(row, ExpectedBarRow((LONG)((LONGLONG)width * c.num / c.den), width));
    }
}

// An answer so far below zero that bits needed minus it does not fit 32 bits: the count
// collected is held at its limit instead of wrapping negative, so the bar shows full for
// the moment before the dialog closes.
TEST(RandomBar, AnswerFarBelowZeroFillsTheBar)
{
    AccumulatorLog log({LONG_MIN});
    LONG width = 0;
    std::string row;
    DialogDriver driver([&](HWND dlg) {
        width = BarWidth(dlg);
        MoveMouse(dlg, 1, 1);
        row = BarRow(GetDlgItem(dlg, IDC_RAND_BAR));
    });
    EXPECT_EQ(QELW_Rand_Accum(512, Accumulate, NULL), QEL_RAND_DONE);
    EXPECT_EQ(row, ExpectedBarRow(width, width));
}

// The bar is drawn again at each event, key or mouse, also when the share did not change:
// the test paints it red before each event.
TEST(RandomBar, RedrawnAtEachEvent)
{
    static const struct {
        bool key;
        LONG answer;
        LONG eighths;  // of the width
    } steps[] = {
        {false, 448, 1}, {true, 384, 2}, {false, 384, 2}, {true, 128, 6}, {true, 128, 6}, {false, 0, 8},
    };
    std::vector<LONG> answers;
    for (const auto &s : steps)
        answers.push_back(s.answer);
    AccumulatorLog log(answers);
    LONG width = 0;
    std::vector<std::string> rows;
    DialogDriver driver([&](HWND dlg) {
        HWND bar = GetDlgItem(dlg, IDC_RAND_BAR);
        width = BarWidth(dlg);
        for (const auto &s : steps) {
            FillBar(bar, Red);
            if (s.key)
                PressKey(GetDlgItem(dlg, IDC_RAND_ENTRY), 'R', 0x00130001);
            else
                MoveMouse(dlg, 40, 2);
            rows.push_back(BarRow(bar));
        }
    });
    EXPECT_EQ(QELW_Rand_Accum(512, Accumulate, NULL), QEL_RAND_DONE);
    ASSERT_EQ(rows.size(), sizeof steps / sizeof steps[0]);
    for (size_t i = 0; i < rows.size(); i++)
        EXPECT_EQ(rows[i], ExpectedBarRow(width * steps[i].eighths / 8, width)) << "step " << i;
}

// Before the first event a repaint of the dialog draws the bar empty (or full when nothing
// is needed) over whatever was there.
// A repaint after collection has started draws the bar at its share again, so covering
// and uncovering the dialog between events does not wipe it.
TEST(RandomBar, RepaintAfterAnEventKeepsTheShare)
{
    AccumulatorLog log({384, 384});
    LONG width = 0;
    std::string repainted;
    DialogDriver driver([&](HWND dlg) {
        HWND bar = GetDlgItem(dlg, IDC_RAND_BAR);
        width = BarWidth(dlg);
        MoveMouse(dlg, 1, 1);
        FillBar(bar, Red);
        RedrawWindow(dlg, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        repainted = BarRow(bar);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(QELW_Rand_Accum(512, Accumulate, NULL), QEL_RAND_CANCELLED);
    EXPECT_EQ(repainted, ExpectedBarRow(width / 4, width));
}

TEST(RandomBar, RepaintBeforeTheFirstEventDrawsTheBar)
{
    static const struct {
        LONG needed;
        bool full;
    } cases[] = {{512, false}, {1, false}, {0, true}, {-5, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE("bits needed " + std::to_string(c.needed));
        LONG width = 0;
        std::string painted, repainted;
        DialogDriver driver([&](HWND dlg) {
            HWND bar = GetDlgItem(dlg, IDC_RAND_BAR);
            width = BarWidth(dlg);
            FillBar(bar, Red);
            painted = BarRow(bar);
            RedrawWindow(dlg, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            repainted = BarRow(bar);
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(QELW_Rand_Accum(c.needed, NULL, NULL), QEL_RAND_CANCELLED);
        EXPECT_EQ(painted, std::to_string(width) + "?") << "the test could not paint the bar";
        EXPECT_EQ(repainted, ExpectedBarRow(c.full ? width : 0, width));
    }
}

// ---- GDI objects ----

static bool Has(const std::vector<HANDLE> &list, HANDLE object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Every brush and font the dialog makes is deleted, every device context it takes is given
// back, and nothing else is deleted. The dialog font stays until the dialog's windows go.
TEST(RandomGdi, EverythingMadeIsGivenBack)
{
    static const struct {
        const char *name;
        std::vector<LONG> answers;
        LONG result;
    } cases[] = {
        {"cancelled", {500, 450, 400, 350, 300, 250}, QEL_RAND_CANCELLED},
        {"ended by the accumulator", {500, 450, 400, 350, 300, 0}, QEL_RAND_DONE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // GetGuiResources is a stub answering 0 under Wine: there the ledger is what counts
        DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        AccumulatorLog log(c.answers);
        std::vector<HGDIOBJ> childFonts;
        DWORD fontTypeAtEnd = 0;
        ResourceLedger ledger;
        ASSERT_TRUE(ledger.ok());
        BrushColours colours;
        ASSERT_TRUE(colours.ok());
        DialogDriver driver([&](HWND dlg) {
            for (int id : {IDC_RAND_COUNT, IDC_RAND_ENTRY, IDC_RAND_BAR, IDCANCEL})
                childFonts.push_back((HGDIOBJ)SendDlgItemMessageA(dlg, id, WM_GETFONT, 0, 0));
            HWND edit = GetDlgItem(dlg, IDC_RAND_ENTRY);
            RedrawWindow(dlg, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);  // a paint's drawing too
            for (size_t i = 0; i < c.answers.size(); i++) {
                if (i % 2)
                    PressKey(edit, 'G', 0x00220001);
                else
                    MoveMouse(dlg, 7 * (int)i, 3);
            }
            if (c.result == QEL_RAND_CANCELLED)
                Click(dlg, IDCANCEL);
            // the dialog has ended but its windows are still there, and use the font
            std::vector<HANDLE> fonts = ledger.Made("CreateFontIndirectA");
            fontTypeAtEnd = fonts.empty() ? 0 : GetObjectType(fonts[0]);
        });
        EXPECT_EQ(QELW_Rand_Accum(512, Accumulate, NULL), c.result);
        ASSERT_EQ(log.events.size(), c.answers.size());

        std::vector<HANDLE> fonts = ledger.Made("CreateFontIndirectA"), brushes = ledger.Made("CreateSolidBrush"),
                            deleted = ledger.Released(RESOURCE_GDI_OBJECT);
        ASSERT_EQ(fonts.size(), 1u) << "the dialog font";
        HGDIOBJ font = fonts[0];
        for (HGDIOBJ f : childFonts)
            EXPECT_EQ(f, font) << "a control without the dialog font";
        EXPECT_EQ(fontTypeAtEnd, (DWORD)OBJ_FONT) << "the font went while the dialog's windows were there";
        EXPECT_TRUE(Has(deleted, font)) << "the dialog font was not deleted";
        EXPECT_EQ(GetObjectType(font), 0u);

        EXPECT_GE(brushes.size(), c.answers.size()) << "a bar drawing per event at least";
        ASSERT_EQ(colours.colours.size(), brushes.size());
        for (size_t i = 0; i < brushes.size(); i++) {
            EXPECT_EQ(colours.colours[i], BarBlue) << "brush " << i;
            EXPECT_TRUE(Has(deleted, brushes[i])) << "brush " << i << " was not deleted";
            EXPECT_EQ(GetObjectType(brushes[i]), 0u) << "brush " << i;
        }
        for (HANDLE d : deleted)
            EXPECT_TRUE(Has(brushes, d) || Has(fonts, d)) << "deleted an object it did not make";
        EXPECT_EQ(deleted.size(), brushes.size() + fonts.size()) << "an object deleted twice";

        std::vector<HANDLE> taken = ledger.Made("GetDC"), released = ledger.Released(RESOURCE_DC);
        std::sort(taken.begin(), taken.end());
        std::sort(released.begin(), released.end());
        EXPECT_EQ(taken, released) << "device contexts taken and not given back";

        if (gdiBefore != 0) {
            EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
        }
    }
}
