/*
 * Arms and lets go of the one DialogDriver and the one Cancel timer, both held in file statics so
 * that StopActing can undo whatever ActWhenDialogUp and PressCancelLater set up. The calls run on
 * one thread in order: ActWhenDialogUp, then the export, then StopActing. The timer has no window,
 * so it fires from whatever message loop the thread is in, here the dialog's modal loop.
 */
#include <stdio.h>
#include <memory>
#include <vector>
#include "dialog_driving.h"

static std::unique_ptr<DialogDriver> Driver;
static struct {
    HWND dialog;
    UINT_PTR timer;
} Cancel;

bool StillUp(HWND dialog)
{
    return IsWindow(dialog) && IsWindowVisible(dialog);
}

static void CALLBACK PressCancel(HWND, UINT, UINT_PTR id, DWORD)
{
    // The timer is killed first, so Cancel is posted at most once.
    KillTimer(NULL, id);
    Cancel.timer = 0;
    if (StillUp(Cancel.dialog))
        PostMessageA(Cancel.dialog, WM_COMMAND, IDCANCEL, 0);
}

void PressCancelLater(HWND dialog, long ms)
{
    Cancel.dialog = dialog;
    Cancel.timer = SetTimer(NULL, 0, (UINT)ms, PressCancel);
}

void ActWhenDialogUp(DialogUpAction action)
{
    // Clears whatever Cancel state a run before this one left.
    Cancel = {NULL, 0};
    // Resetting the pointer drops any driver still armed from a run before this one.
    Driver.reset(new DialogDriver(
        [action](HWND dialog) {
            // The dialog is the active window, but on a screen without a window manager (as
            // when the pictures are taken) nothing draws its caption active: it is drawn so here.
            SendMessageA(dialog, WM_NCACTIVATE, TRUE, 0);
            action(dialog);
        },
        NoWatchdog));
}

void StopActing(void)
{
    Driver.reset();
    // A timer that has not fired yet is killed, so PressCancel cannot run after the export has
    // returned.
    if (Cancel.timer)
        KillTimer(NULL, Cancel.timer);
    Cancel = {NULL, 0};
}

void PrintListLines(const char *label, HWND list)
{
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0);
        // A negative length (an error from the list box) skips that line.
        if (length < 0)
            continue;
        std::vector<char> text((size_t)length + 1, '\0');
        SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text.data());
        // The end is terminated whatever the list box wrote.
        text.back() = '\0';
        printf("%s %ld: %s\n", label, (long)i, text.data());
    }
    fflush(stdout);
}
