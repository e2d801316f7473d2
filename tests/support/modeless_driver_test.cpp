// The modeless driver against the system alone: two plain dialog-class windows and a loop of
// the test's own, as a call that runs modeless dialogs would have.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "modeless_driver.h"

namespace {

enum { WM_NOTE = WM_APP + 7 };

std::vector<std::string> Events;
bool LoopRunning;

LRESULT CALLBACK NoteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTE) {
        Events.push_back("note " + std::to_string((int)wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Makes two hidden forms, shows the second, and runs a loop until neither is left or the
// loop gets WM_QUIT (whose code it returns; -1 otherwise).
int RunTwoForms(HWND *forms)
{
    for (int i = 0; i < 2; i++)
        forms[i] = CreateWindowExA(0, "#32770", "Form", WS_POPUP | WS_CAPTION, 0, 0, 100, 50, NULL, NULL,
                                   GetModuleHandleA(NULL), NULL);
    ShowWindow(forms[1], SW_SHOW);
    LoopRunning = true;
    int code = -1;
    MSG msg;
    while (IsWindow(forms[0]) || IsWindow(forms[1])) {
        if (!GetMessageA(&msg, NULL, 0, 0)) {
            code = (int)msg.wParam;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    LoopRunning = false;
    return code;
}

HWND MakeNoteWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = NoteProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ModelessDriverTestNotes";
    RegisterClassA(&wc);
    return CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
}

}  // namespace

// The forms are taken in creation order; the first step runs from inside the loop once a
// form is shown, and a step queued with Next runs after what was posted before it.
TEST(ModelessDriver, StepsRunInsideTheLoopInOrder)
{
    Events.clear();
    HWND notes = MakeNoteWindow();
    HWND forms[2] = {NULL, NULL};
    ModelessDriver driver(2, [&](ModelessDriver &d) {
        Events.push_back(std::string("step 1") + (LoopRunning ? " in the loop" : ""));
        EXPECT_EQ(d.Shown(), d.Form(1)) << "the shown form";
        PostMessageA(notes, WM_NOTE, 1, 0);
        d.Next([&](ModelessDriver &) {
            Events.push_back("step 2");
            DestroyWindow(forms[0]);
            DestroyWindow(forms[1]);
        });
        PostMessageA(notes, WM_NOTE, 2, 0);
    });
    EXPECT_EQ(RunTwoForms(forms), -1);
    MSG msg;
    while (PeekMessageA(&msg, notes, 0, 0, PM_REMOVE))  // what the loop left
        DispatchMessageA(&msg);
    EXPECT_EQ(driver.Forms(), (std::vector<HWND>{forms[0], forms[1]}));
    EXPECT_EQ(driver.StepsRun(), 2);
    EXPECT_EQ(Events, (std::vector<std::string>{"step 1 in the loop", "note 1", "step 2", "note 2"}));
    EXPECT_FALSE(driver.WatchdogFired());
    DestroyWindow(notes);
}

// Forms left open: the watchdog cancels the shown one, and when that does not close them
// (a plain dialog window does nothing with IDCANCEL) it ends the loop with WM_QUIT.
TEST(ModelessDriver, WatchdogEndsALoopThatWouldNotEnd)
{
    HWND forms[2] = {NULL, NULL};
    int code;
    {
        ModelessDriver driver(2, [](ModelessDriver &) {}, 50);
        driver.watchdogFails = false;
        code = RunTwoForms(forms);
        EXPECT_TRUE(driver.WatchdogFired());
    }
    EXPECT_NE(code, -1) << "the loop ended on WM_QUIT";
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no WM_QUIT is left behind";
    DestroyWindow(forms[0]);
    DestroyWindow(forms[1]);
}
