// The random-bits dialog and the two window procedures that feed the accumulator.
#include <limits.h>
#include <stdio.h>
#include "random/random_bits.h"
#include "common/dialog_start.h"
#include "common/module.h"
#include "resources/resource.h"
#include "settings/settings.h"

RandomBitsState RandomBits;

static const DWORD RandomBitsHelpIds[] = {
    IDC_RAND_COUNT, IDH_RAND_COUNT,
    IDC_RAND_ENTRY, IDH_RAND_ENTRY,
    IDC_RAND_BAR, IDH_RAND_BAR,
    IDCANCEL, IDH_RAND_CANCEL,
    0, 0,
};

static const COLORREF BarBlue = RGB(0, 0, 255);
enum { KEY_DATA_TEXT_SIZE = 11 };  // "4294967295" and its terminator: the key data in decimal

// The bar's blue part ends at this x: collected / needed of the width, kept within the bar.
static LONG ProgressBarSplit(LONG collected, LONG needed, LONG right)
{
    // nothing needed counts as everything collected
    double share = needed > 0 ? (double)collected / (double)needed : 1.0;
    double x = share * (double)right;
    if (!(x >= 0.0))  // negative, or not a number
        return 0;
    if (x > (double)right)
        return right;
    return (LONG)x;
}

static void DrawProgressBar(void)
{
    HWND bar = RandomBits.bar;
    RECT client;
    if (!bar || !GetClientRect(bar, &client))
        return;
    LONG x = ProgressBarSplit(RandomBits.bitsCollected, RandomBits.bitsNeeded, client.right);
    UpdateWindow(bar);  // the bar's own painting first, so it cannot paint over ours
    HDC dc = GetDC(bar);
    if (!dc)
        return;
    GetClientRect(bar, &client);
    HBRUSH blue = CreateSolidBrush(BarBlue);
    HGDIOBJ old = SelectObject(dc, blue);
    Rectangle(dc, client.left, client.top, x, client.bottom);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, x, client.top, client.right, client.bottom);
    SelectObject(dc, old);
    DeleteObject(blue);
    ReleaseDC(bar, dc);
}

// Bits needed minus the answer, held at the limits of 32 bits instead of wrapping, so an
// answer far below zero still fills the bar.
static LONG CollectedBits(LONG needed, LONG stillNeeded)
{
    LONGLONG collected = (LONGLONG)needed - stillNeeded;
    if (collected > LONG_MAX)
        return LONG_MAX;
    if (collected < LONG_MIN)
        return LONG_MIN;
    return (LONG)collected;
}

// One event: the accumulator's answer is shown, and ends the dialog when no more is needed.
static void ReportRandomEvent(DWORD value, const char *extra, LONG extraLength)
{
    if (!RandomBits.accumulator)
        return;
    LONG stillNeeded = RandomBits.accumulator(value, GetTickCount() / QEL_RAND_TICK_MS, extra, extraLength);
    RandomBits.bitsCollected = CollectedBits(RandomBits.bitsNeeded, stillNeeded);
    SetDlgItemInt(RandomBits.dialog, IDC_RAND_COUNT, (UINT)stillNeeded, TRUE);
    DrawProgressBar();
    if (stillNeeded <= 0) {
        RandomBits.enough = true;
        EndDialog(RandomBits.dialog, QEL_RAND_DONE);
    }
}

LONG WINAPI QELW_Rand_Accum(LONG bitsNeeded, QelRandAccumulator accumulator, HWND owner)
{
    DialogDefaults.owner = owner;
    RandomBits.bitsNeeded = bitsNeeded;
    RandomBits.accumulator = accumulator;
    RandomBits.bitsCollected = 0;
    RandomBits.enough = false;
    INT_PTR endCode = DialogBoxParamA(QelInstance(), MAKEINTRESOURCEA(IDD_RANDOM_BITS), owner,
                                      RandomBitsDlgProc, 0);
    // a dialog that went without the accumulator's say-so was closed, not completed
    if (endCode == QEL_RAND_DONE && !RandomBits.enough)
        endCode = QEL_RAND_CANCELLED;
    return (LONG)endCode;
}

static WNDPROC Subclass(HWND window, WNDPROC replacement)
{
    WNDPROC saved = (WNDPROC)GetWindowLongA(window, GWL_WNDPROC);
    SetWindowLongA(window, GWL_WNDPROC, (LONG)replacement);
    return saved;
}

static void StartRandomBitsDialog(HWND dialog)
{
    DeleteDialogFont(&RandomBits.font);
    RandomBits.font = MakeDialogFont(dialog, DialogDefaults.bold);
    FillHelpFileNames(&RandomBits.help);
    SetDlgItemInt(dialog, IDC_RAND_COUNT, (UINT)RandomBits.bitsNeeded, TRUE);
    RandomBits.dialog = dialog;
    RandomBits.bar = GetDlgItem(dialog, IDC_RAND_BAR);
    ShowTypedAsBlanks(dialog, IDC_RAND_ENTRY);
    RandomBits.savedEditProc = Subclass(GetDlgItem(dialog, IDC_RAND_ENTRY), SubClassProc);
    RandomBits.savedDialogProc = Subclass(dialog, MiceProc);
}

INT_PTR CALLBACK RandomBitsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartRandomBitsDialog(dialog);
        return TRUE;  // the focus goes to the edit field, the first tab stop
    case WM_PAINT:
        // the bar at its current share, so a repaint between events does not wipe it
        DrawProgressBar();
        return FALSE;  // the normal painting goes on
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            ReleaseCapture();
            EndDialog(dialog, QEL_RAND_CANCELLED);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        DeleteDialogFont(&RandomBits.font);
        return FALSE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        return AnswerHelpRequest(message, wParam, lParam, RandomBits.help.ContextHelp, RandomBitsHelpIds);
    }
    return FALSE;
}

static LRESULT PassOn(WNDPROC saved, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!saved)
        return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(saved, window, message, wParam, lParam);
}

LRESULT CALLBACK SubClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN) {
        char keyData[KEY_DATA_TEXT_SIZE];
        int n = snprintf(keyData, sizeof keyData, "%lu", (unsigned long)(DWORD)lParam);
        ReportRandomEvent((DWORD)wParam, keyData, n);
    }
    // the edit still gets every key, so it shows the (blanked) keystrokes
    return PassOn(RandomBits.savedEditProc, window, message, wParam, lParam);
}

LRESULT CALLBACK MiceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE)
        ReportRandomEvent((DWORD)lParam, "", 0);
    return PassOn(RandomBits.savedDialogProc, window, message, wParam, lParam);
}
