// Drives a real modal dialog from inside its own message loop: no sleeps, no clicks at
// screen positions.
//
//   DialogDriver driver([&](HWND dlg) {
//       TypeText(GetDlgItem(dlg, IDC_PHRASE), "secret");
//       Click(dlg, IDOK);
//   });
//   LONG r = SomeExportThatShowsADialog(...);   // blocks in DialogBoxParamA
//   EXPECT_TRUE(driver.Ran());                  // Dialog(): the window, Title(): its caption
//
// While armed, the driver takes the first dialog (class "#32770") created on this thread;
// when that dialog is first activated, WM_INITDIALOG is over and the modal loop is
// running, and a timer set then runs the script from inside that loop once the dialog is
// visible (so its windows have been shown and painted). Message boxes shown
// later (from WM_INITDIALOG, or from a button the script presses) are left to a
// MessageBoxWatcher; a box shown before the dialog, while the driver is armed, would be
// taken instead, so create the driver after such a box.
//
// After the script a watchdog timer runs on the dialog: if the dialog is still open when
// it fires, the test fails with the dialog's title (ReportDrivingFailure) and the dialog is
// cancelled (WM_COMMAND IDCANCEL, then EndDialog if that did not close it), so a script that
// forgets to close its dialog fails instead of hanging. NoWatchdog leaves the dialog to a
// person after the script.
//
// One dialog per driver; drivers may follow each other, and a script may make another
// driver for a dialog its own button opens. The destructor unhooks and stops its timers.
#ifndef QEL_DRIVING_DIALOG_DRIVER_H
#define QEL_DRIVING_DIALOG_DRIVER_H

#include <windows.h>
#include <functional>
#include <string>
#include "driving_failure.h"

class DialogDriver {
public:
    typedef std::function<void(HWND dialog)> Script;

    explicit DialogDriver(Script script, UINT watchdogMs = 10000);
    ~DialogDriver();
    DialogDriver(const DialogDriver &) = delete;
    DialogDriver &operator=(const DialogDriver &) = delete;

    bool Ran() const { return ran_; }                   // the script has run
    HWND Dialog() const { return dialog_; }             // NULL until a dialog was taken
    const std::string &Title() const { return title_; } // read just before the script ran
    bool WatchdogFired() const { return watchdogFired_; }

    // When false, the watchdog only sets WatchdogFired() instead of failing the test
    // (for testing the watchdog itself).
    bool watchdogFails = true;

private:
    enum State { Armed, Claimed, Scripted, Done };
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK RunScript(HWND window, UINT message, UINT_PTR id, DWORD time);
    static void CALLBACK Watchdog(HWND window, UINT message, UINT_PTR id, DWORD time);
    static DialogDriver *Owning(HWND window);
    void StopTimers();

    Script script_;
    UINT watchdogMs_;
    State state_ = Armed;
    HWND dialog_ = NULL;
    std::string title_;
    bool ran_ = false;
    bool watchdogFired_ = false;
    bool cancelSent_ = false;
};

// Small steps for scripts. All go through SendMessageA, so the controls' own rules apply
// (an edit's text limit and password style, a dialog procedure's handling of a button).

// Types text into an edit control one WM_CHAR at a time.
void TypeText(HWND edit, const char *text);
// Types text as a keyboard does into whatever control of the dialog has the focus: each
// character a WM_KEYDOWN with its virtual-key and scan code (what the random-bits dialog
// hands its accumulator), then its WM_CHAR. Stops when the dialog is no longer shown (it may
// end itself on a key) or nothing has the focus.
void TypeKeys(HWND dialog, const char *text);
// Presses a button as a click would: WM_COMMAND (id, BN_CLICKED) to the dialog.
void Click(HWND dialog, int id);
// Clicks a button only as a person could: when it is there, shown and enabled. false when it
// was not pressed.
bool ClickIfShown(HWND dialog, int id);
// The text of a control; empty when there is no such control.
std::string ControlText(HWND dialog, int id);
// An edit control's password character (0 when it shows its text).
char PasswordChar(HWND dialog, int id);

#endif
