/*
 * Runs a queue of test steps against modeless dialogs from inside the caller's own message loop. A
 * thread CBT hook shared by all live drivers hands each newly created dialog to the newest driver
 * that is still short of forms. When its last wanted form arrives, a polling timer on the driver's
 * message-only window waits until one is visible and then runs the first step. Later steps queued
 * by Next run on posted WM_RUN_STEP messages, and the watchdog is re-armed after every step. The
 * watchdog cancels a stuck form, then posts a tagged quit that the destructor removes again.
 */
#include <string.h>
#include <string>
#include "driver_hook.h"
#include "driving_failure.h"
#include "modeless_driver.h"

// WATCHDOG_QUIT_CODE tags the watchdog's WM_QUIT so that the destructor can tell it from a quit
// posted by anyone else.
enum {
    WM_RUN_STEP = WM_APP + 0x51D,
    START_TIMER = 0x51D3,     // waits for a form to be shown
    WATCHDOG_TIMER = 0x51D4,
    SHOW_WAIT_MS = 10,
    WATCHDOG_RETRY_MS = 200,  // after IDCANCEL did not close the forms
    WATCHDOG_QUIT_CODE = 0x51D,
};

static const char WindowClass[] = "QelModelessDriver";

// Live drivers, oldest first, and the one CBT hook they share.
static LiveDrivers<ModelessDriver> Drivers;

ModelessDriver::ModelessDriver(int forms, Step first, UINT watchdogMs)
    : formsWanted_(forms), watchdogMs_(watchdogMs)
{
    steps_.push_back(std::move(first));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = WindowClass;
    RegisterClassA(&wc);  // fails harmlessly once registered
    // HWND_MESSAGE makes a window that is never shown but still gets this thread's timers and
    // posted messages, so steps run wherever the caller pumps messages.
    window_ = CreateWindowA(WindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, GetModuleHandleA(NULL), NULL);
    // Messages sent during CreateWindowA arrive before this pointer is set; WindowProc sees NULL
    // and passes them to DefWindowProcA.
    SetWindowLongPtrA(window_, GWLP_USERDATA, (LONG_PTR)this);
    Drivers.Add(this, CbtHook);
}

ModelessDriver::~ModelessDriver()
{
    DestroyWindow(window_);  // its timers go with it
    Drivers.Remove(this);
    MSG quit;
    // Peeked without removing first, so a WM_QUIT with any other exit code stays queued for its
    // own loop.
    if (quitPosted_ && PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE) && quit.wParam == WATCHDOG_QUIT_CODE)
        PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
}

HWND ModelessDriver::Shown() const
{
    // Destroyed forms leave their handles in forms_; IsWindow skips them.
    for (HWND form : forms_)
        if (IsWindow(form) && IsWindowVisible(form))
            return form;
    return NULL;
}

bool ModelessDriver::AnyFormOpen() const
{
    for (HWND form : forms_)
        if (IsWindow(form))
            return true;
    return false;
}

void ModelessDriver::Next(Step step)
{
    steps_.push_back(std::move(step));
    PostMessageA(window_, WM_RUN_STEP, 0, 0);
}

LRESULT CALLBACK ModelessDriver::CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && IsDialogWindow((HWND)wParam)) {
        // the newest driver still short of forms takes it
        for (size_t i = Drivers.size(); i-- > 0;) {
            ModelessDriver *d = Drivers[i];
            if ((int)d->forms_.size() < d->formsWanted_) {
                d->forms_.push_back((HWND)wParam);
                // The timer starts only once every wanted form has been collected, and it repeats
                // every SHOW_WAIT_MS until one of them is visible.
                if ((int)d->forms_.size() == d->formsWanted_)
                    SetTimer(d->window_, START_TIMER, SHOW_WAIT_MS, NULL);
                break;
            }
        }
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

LRESULT CALLBACK ModelessDriver::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ModelessDriver *d = (ModelessDriver *)GetWindowLongPtrA(window, GWLP_USERDATA);
    if (!d)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_TIMER:
        // START_TIMER is killed only when a form is visible, so the first step waits for that,
        // however many ticks it takes.
        if (wParam == START_TIMER && d->Shown()) {
            KillTimer(window, START_TIMER);
            d->started_ = true;
            d->RunNextStep();
        } else if (wParam == WATCHDOG_TIMER) {
            d->Watchdog();
        }
        return 0;
    case WM_RUN_STEP:
        // A step posted before the start stays in the queue until a later RunNextStep takes it.
        if (d->started_)
            d->RunNextStep();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void ModelessDriver::RunNextStep()
{
    if (steps_.empty())
        return;
    // The step is taken off the queue before it runs, so a Next inside it queues behind what
    // remains. An empty Step still counts in StepsRun.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    stepsRun_++;
    if (step)
        step(*this);
    // SetTimer on the same ID replaces the running timer, so each step restarts the full watchdog
    // period; with no form open, or NoWatchdog, the timer is stopped.
    ArmWatchdog();
}

void ModelessDriver::ArmWatchdog()
{
    if (AnyFormOpen() && watchdogMs_ != NoWatchdog)
        SetTimer(window_, WATCHDOG_TIMER, watchdogMs_, NULL);
    else
        KillTimer(window_, WATCHDOG_TIMER);
}

void ModelessDriver::Watchdog()
{
    if (!AnyFormOpen()) {
        KillTimer(window_, WATCHDOG_TIMER);
        return;
    }
    // On the first expiry it reports, presses IDCANCEL, and checks again after WATCHDOG_RETRY_MS;
    // any later expiry with a form still open ends in the quit below.
    if (watchdogStage_ == 0) {
        watchdogFired_ = true;
        if (watchdogFails)
            ReportDrivingFailure("a form still open " + std::to_string(watchdogMs_) +
                                 " ms after the last step; cancelling it");
        watchdogStage_ = 1;
        SetTimer(window_, WATCHDOG_TIMER, WATCHDOG_RETRY_MS, NULL);
        // AnyFormOpen above proves forms_ is not empty, so front() has a form to fall back on when
        // none is visible.
        HWND shown = Shown() ? Shown() : forms_.front();
        SendMessageA(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    KillTimer(window_, WATCHDOG_TIMER);
    // Only one WM_QUIT is ever posted, and the flag tells the destructor to look for it.
    if (!quitPosted_) {
        quitPosted_ = true;
        PostQuitMessage(WATCHDOG_QUIT_CODE);
    }
}
