#include <stdio.h>
#include <vector>
#include "dialog_driving.h"

static struct {
    DialogUpAction action;
    HWND dialog;
    UINT_PTR upTimer, cancelTimer;
} Driver;

bool StillUp(HWND dialog)
{
    return IsWindow(dialog) && IsWindowVisible(dialog);
}

// Each character as a keyboard gives it to the focused control: WM_KEYDOWN with the key's
// virtual-key code and scan code (what the random-bits dialog hands its accumulator), then
// WM_CHAR (what an edit control shows, as blanks in a hidden entry).
enum { KeyPressedOnce = 1, ScanCodeShift = 16 };  // in a key message's key data

void TypeText(HWND dialog, const char *text)
{
    for (const char *p = text; *p && StillUp(dialog); p++) {
        HWND focus = GetFocus();
        if (!focus)
            return;
        SHORT key = VkKeyScanA(*p);
        if (key != -1) {
            UINT vk = LOBYTE(key);
            LPARAM data = KeyPressedOnce | (LPARAM)(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) << ScanCodeShift);
            SendMessageA(focus, WM_KEYDOWN, vk, data);
            if (!StillUp(dialog))
                return;
            SendMessageA(focus, WM_CHAR, (BYTE)*p, data);
        } else {
            SendMessageA(focus, WM_CHAR, (BYTE)*p, 1);
        }
    }
}

static void CALLBACK PressCancel(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(NULL, id);
    Driver.cancelTimer = 0;
    if (StillUp(Driver.dialog))
        PostMessageA(Driver.dialog, WM_COMMAND, IDCANCEL, 0);
}

void PressCancelLater(HWND dialog, long ms)
{
    Driver.dialog = dialog;
    Driver.cancelTimer = SetTimer(NULL, 0, (UINT)ms, PressCancel);
}

static void CALLBACK DialogUp(HWND, UINT, UINT_PTR id, DWORD)
{
    // a modal dialog shows itself once its message queue is first empty: until then the
    // timer comes again
    HWND dialog = GetActiveWindow();
    if (!dialog || !IsWindowVisible(dialog))
        return;
    KillTimer(NULL, id);
    Driver.upTimer = 0;
    Driver.dialog = dialog;
    // The dialog is the active window, but on a screen without a window manager (as when
    // the pictures are taken) nothing draws its caption active: it is drawn so here.
    SendMessageA(dialog, WM_NCACTIVATE, TRUE, 0);
    Driver.action(dialog);
}

void ActWhenDialogUp(DialogUpAction action)
{
    Driver.action = action;
    Driver.dialog = NULL;
    Driver.cancelTimer = 0;
    Driver.upTimer = SetTimer(NULL, 0, 0, DialogUp);
}

void StopActing(void)
{
    if (Driver.upTimer)  // the dialog never came up
        KillTimer(NULL, Driver.upTimer);
    if (Driver.cancelTimer)
        KillTimer(NULL, Driver.cancelTimer);
    Driver.upTimer = Driver.cancelTimer = 0;
}

void PrintListLines(const char *label, HWND list)
{
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0);
        if (length < 0)
            continue;
        std::vector<char> text((size_t)length + 1, '\0');
        SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text.data());
        text.back() = '\0';
        printf("%s %ld: %s\n", label, (long)i, text.data());
    }
    fflush(stdout);
}
