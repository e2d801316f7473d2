// Drives the modeless dialogs that a call creates and then runs in its own message loop
// (the group definition dialog's two forms), from inside that loop: no sleeps, no clicks at
// screen positions.
//
//   ModelessDriver driver(2, [&](ModelessDriver &d) {
//       TypeText(GetDlgItem(d.Shown(), IDC_SEARCH), "bob");
//       PostMessageA(GetDlgItem(d.Shown(), IDC_SEARCH), WM_KEYDOWN, VK_RETURN, 0);
//       d.Next([&](ModelessDriver &d) {     // after the key press has gone through the loop
//           Click(d.Shown(), IDOK);
//       });
//   });
//   LONG r = StartSomething(...);              // returns once its loop ends
//   EXPECT_EQ(driver.StepsRun(), 2);
//
// While armed, the driver takes the next `forms` dialogs (class "#32770") created on this
// thread, in the order they are created (Forms()). Once one of them is visible, the first
// step runs from a timer of the driver's own window, so from inside the caller's loop (a
// form shown by the call before its loop starts is seen there first). A step may queue the
// next one with Next(): it runs from a message posted to the driver's window, after every
// message posted before it. Message boxes are left to a MessageBoxWatcher.
//
// After each step a watchdog timer runs (unless it is NoWatchdog, of driving_failure.h): if a
// form is still open when it fires, the test fails (ReportDrivingFailure) and the shown form
// gets IDCANCEL (as Escape would send); if that does not close the
// forms either, a WM_QUIT is posted for the loop to end on, and the destructor takes it out
// of the queue again if it is still there.
//
// One set of forms per driver. The destructor unhooks, stops its timers and destroys its
// window.
#ifndef QEL_DRIVING_MODELESS_DRIVER_H
#define QEL_DRIVING_MODELESS_DRIVER_H

#include <windows.h>
#include <deque>
#include <functional>
#include <vector>
#include "driving_failure.h"

class ModelessDriver {
public:
    typedef std::function<void(ModelessDriver &driver)> Step;

    ModelessDriver(int forms, Step first, UINT watchdogMs = 10000);
    ~ModelessDriver();
    ModelessDriver(const ModelessDriver &) = delete;
    ModelessDriver &operator=(const ModelessDriver &) = delete;

    // Queues a step to run from the caller's loop after what is posted now.
    void Next(Step step);

    const std::vector<HWND> &Forms() const { return forms_; }  // in creation order
    HWND Form(size_t i) const { return i < forms_.size() ? forms_[i] : NULL; }
    HWND Shown() const;          // the first visible form, or NULL
    bool AnyFormOpen() const;    // a form is still a window
    int StepsRun() const { return stepsRun_; }
    bool WatchdogFired() const { return watchdogFired_; }

    // When false, the watchdog only sets WatchdogFired() instead of failing the test.
    bool watchdogFails = true;

private:
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RunNextStep();
    void Watchdog();
    void ArmWatchdog();

    int formsWanted_;
    UINT watchdogMs_;
    std::vector<HWND> forms_;
    std::deque<Step> steps_;
    HWND window_;
    int stepsRun_ = 0;
    bool started_ = false;       // the first step has been let go
    int watchdogStage_ = 0;
    bool watchdogFired_ = false;
    bool quitPosted_ = false;
};

#endif
