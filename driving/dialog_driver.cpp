#include <string.h>
#include "dialog_driver.h"
#include "driver_hook.h"
#include "driving_failure.h"

enum {
    SCRIPT_TIMER = 0x51D1,
    WATCHDOG_TIMER = 0x51D2,
    WATCHDOG_RETRY_MS = 200, // after IDCANCEL did not close the dialog
    SHOW_WAIT_MS = 10        // while the modal loop has not shown the dialog yet
};

// Live drivers, oldest first, and the one CBT hook they share. A driver made inside
// another's script is newer, so it takes the dialog that script opens.
static LiveDrivers<DialogDriver> Drivers;

DialogDriver::DialogDriver(Script script, UINT watchdogMs) : script_(std::move(script)), watchdogMs_(watchdogMs)
{
    Drivers.Add(this, CbtHook);
}

DialogDriver::~DialogDriver()
{
    StopTimers();
    Drivers.Remove(this);
}

void DialogDriver::StopTimers()
{
    if (state_ == Claimed || state_ == Scripted) {
        KillTimer(dialog_, SCRIPT_TIMER);
        KillTimer(dialog_, WATCHDOG_TIMER);
    }
}

// The driver whose dialog this window is, newest first: a handle value may come back for a
// later window once an older driver's dialog is gone, but that driver is then Done.
DialogDriver *DialogDriver::Owning(HWND window)
{
    for (size_t i = Drivers.size(); i-- > 0;)
        if (Drivers[i]->dialog_ == window && Drivers[i]->state_ != Done)
            return Drivers[i];
    return NULL;
}

LRESULT CALLBACK DialogDriver::CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    HWND window = (HWND)wParam;
    DialogDriver *owner;
    switch (code) {
    case HCBT_CREATEWND:
        // claimed at creation, so a message box from WM_INITDIALOG (created later but
        // activated first) is not mistaken for the dialog
        if (IsDialogWindow(window) && !Owning(window)) {
            for (size_t i = Drivers.size(); i-- > 0;)
                if (Drivers[i]->state_ == Armed) {
                    Drivers[i]->dialog_ = window;
                    Drivers[i]->state_ = Claimed;
                    break;
                }
        }
        break;
    case HCBT_ACTIVATE:
        // WM_INITDIALOG is over; the timer fires from inside the modal loop
        owner = Owning(window);
        if (owner && owner->state_ == Claimed)
            SetTimer(window, SCRIPT_TIMER, 0, RunScript);
        break;
    case HCBT_DESTROYWND:
        owner = Owning(window);
        if (owner)
            owner->state_ = Done;  // its timers go with the window
        break;
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

void CALLBACK DialogDriver::RunScript(HWND window, UINT, UINT_PTR id, DWORD)
{
    KillTimer(window, id);
    DialogDriver *driver = Owning(window);
    if (!driver || driver->state_ != Claimed)
        return;
    if (!IsWindowVisible(window)) {
        // activated before it was shown (a focus set in WM_INITDIALOG does that): the modal
        // loop shows it once its queue is idle, which a due timer would never let happen
        SetTimer(window, SCRIPT_TIMER, SHOW_WAIT_MS, RunScript);
        return;
    }
    driver->state_ = Scripted;
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    driver->title_ = title;
    driver->ran_ = true;
    if (driver->script_)
        driver->script_(window);
    // the script may have ended the dialog (then the window goes, and the timer with it)
    if (driver->state_ == Scripted && IsWindow(window) && driver->watchdogMs_ != NoWatchdog)
        SetTimer(window, WATCHDOG_TIMER, driver->watchdogMs_, Watchdog);
}

void CALLBACK DialogDriver::Watchdog(HWND window, UINT, UINT_PTR id, DWORD)
{
    DialogDriver *driver = Owning(window);
    if (!driver) {
        KillTimer(window, id);
        return;
    }
    if (!driver->cancelSent_) {
        driver->cancelSent_ = true;
        driver->watchdogFired_ = true;
        if (driver->watchdogFails)
            ReportDrivingFailure("dialog \"" + driver->title_ + "\" still open " + std::to_string(driver->watchdogMs_) +
                                 " ms after its script ended; cancelling it");
        SetTimer(window, id, WATCHDOG_RETRY_MS, Watchdog);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(window, IDCANCEL));
        return;
    }
    // the dialog ignored IDCANCEL
    KillTimer(window, id);
    EndDialog(window, IDCANCEL);
}

void TypeText(HWND edit, const char *text)
{
    for (const char *p = text; *p; p++)
        SendMessageA(edit, WM_CHAR, (WPARAM)(unsigned char)*p, 1);
}

void Click(HWND dialog, int id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

bool ClickIfShown(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button))
        return false;
    Click(dialog, id);
    return true;
}

// In a key message's key data: one press, and where the scan code goes.
enum { KEY_PRESSED_ONCE = 1, SCAN_CODE_SHIFT = 16 };

void TypeKeys(HWND dialog, const char *text)
{
    for (const char *p = text; *p && IsWindow(dialog) && IsWindowVisible(dialog); p++) {
        HWND focus = GetFocus();
        if (!focus)
            return;
        SHORT key = VkKeyScanA(*p);
        if (key == -1) {  // no key gives it: the character alone
            SendMessageA(focus, WM_CHAR, (BYTE)*p, KEY_PRESSED_ONCE);
            continue;
        }
        UINT vk = LOBYTE(key);
        LPARAM data = KEY_PRESSED_ONCE | (LPARAM)(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) << SCAN_CODE_SHIFT);
        SendMessageA(focus, WM_KEYDOWN, vk, data);
        if (!IsWindow(dialog) || !IsWindowVisible(dialog))
            return;
        SendMessageA(focus, WM_CHAR, (BYTE)*p, data);
    }
}

std::string ControlText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return "";
    // the length may be over the real one (never under); the copy says how much it wrote
    std::string text((size_t)GetWindowTextLengthA(control) + 1, '\0');
    UINT got = GetDlgItemTextA(dialog, id, &text[0], (int)text.size());
    text.resize(std::min((size_t)got, text.size() - 1));
    return text;
}

char PasswordChar(HWND dialog, int id)
{
    return (char)SendDlgItemMessageA(dialog, id, EM_GETPASSWORDCHAR, 0, 0);
}
