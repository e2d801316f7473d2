// StartKeyGroups' own message loop: it returns as soon as the dialog has closed and takes
// nothing more from the queue; a WM_QUIT of the program's, a failing GetMessageA and an
// owner destroyed under the dialog all end the dialog cleanly; the owner is enabled before
// the forms go, so that it is the window activated after them.
#include <algorithm>
#include <gtest/gtest.h>
#include "group_dialog_fixture.h"
#include "iat_patch.h"
#include "qel_library.h"

namespace {

enum { WM_LATER = WM_APP + 3, LATER_CODE = 42, QUIT_CODE = 7 };

struct OwnerWindow {
    HWND hwnd = CreateWindowA("STATIC", "main program", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    ~OwnerWindow()
    {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }
};

typedef BOOL(WINAPI *GetMessageFn)(LPMSG, HWND, UINT, UINT);
GetMessageFn RealGetMessage = (GetMessageFn)(void *)GetProcAddress(GetModuleHandleA("user32.dll"), "GetMessageA");
int FailuresLeft, Failures;

// Fails while FailuresLeft lasts (a loop that ignored the failure would come back), then
// takes the real message.
BOOL WINAPI FailingGetMessage(LPMSG msg, HWND window, UINT first, UINT last)
{
    if (FailuresLeft > 0) {
        FailuresLeft--;
        Failures++;
        return -1;
    }
    return RealGetMessage(msg, window, first, last);
}

HWND DestroyedOwner;
bool OwnerEnabledAtDestroy = false;
int FormsDestroyed = 0;
std::vector<HWND> WatchedForms;

LRESULT CALLBACK WatchDestroy(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_DESTROYWND && std::find(WatchedForms.begin(), WatchedForms.end(), (HWND)wParam) != WatchedForms.end()) {
        if (FormsDestroyed++ == 0)
            OwnerEnabledAtDestroy = IsWindowEnabled(DestroyedOwner) != FALSE;
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

class GroupLoopTest : public GroupDialogTest {
protected:
    // Another start opens without a busy prompt: the flag was given back.
    void ExpectNotBusy()
    {
        GroupDialogCall call = Call();
        GroupDialogRun run = Run(call, [](ModelessDriver &d) { Click(Shown(d), IDOK); });
        EXPECT_EQ(run.steps, 1) << "the dialog came";
        EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
    }
};

// A message posted just before Close is still there for the caller once the call returns:
// the loop asks whether the dialog is open before it fetches.
TEST_F(GroupLoopTest, ReturnsAtOnceAfterCloseAndTakesNothingMore)
{
    GroupDialogCall call = Call();
    GroupDialogRun run = Run(call, [](ModelessDriver &d) {
        PostThreadMessageA(GetCurrentThreadId(), WM_LATER, LATER_CODE, 0);
        Click(Shown(d), IDOK);
    });
    EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
    MSG later;
    ASSERT_TRUE(PeekMessageA(&later, NULL, WM_LATER, WM_LATER, PM_REMOVE)) << "the message was taken";
    EXPECT_EQ(later.wParam, (WPARAM)LATER_CODE);
}

// The program's WM_QUIT closes the dialog as Close does but without the save question
// (the group here is modified), and is posted again with its exit code for the program's
// own loop.
TEST_F(GroupLoopTest, QuitClosesTheDialogAndIsPostedAgain)
{
    OwnerWindow owner;
    GroupDialogCall call = Call();
    call.owner = owner.hwnd;
    std::vector<HWND> forms;
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        forms = d.Forms();
        Type(Shown(d), IDC_GROUPS_NAME, "Friends");
        PostQuitMessage(QUIT_CODE);
    });
    EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
    EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
    for (HWND form : forms)
        EXPECT_FALSE(IsWindow(form)) << "the forms are gone";
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    MSG quit;
    ASSERT_TRUE(PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is there for the program";
    EXPECT_EQ(quit.wParam, (WPARAM)QUIT_CODE);
    EXPECT_FALSE(GroupFileExists()) << "nothing was saved";
    ExpectNotBusy();
}

// A failing GetMessageA ends the loop at once (it is not asked again) and closes the dialog.
TEST_F(GroupLoopTest, FailingGetMessageEndsTheDialog)
{
    OwnerWindow owner;
    ImportPatch patch(QelLibrary(), "USER32.dll", "GetMessageA", (void *)&FailingGetMessage);
    ASSERT_TRUE(patch.ok());
    GroupDialogCall call = Call();
    call.owner = owner.hwnd;
    std::vector<HWND> forms;
    FailuresLeft = Failures = 0;
    GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
        forms = d.Forms();
        FailuresLeft = 3;
    });
    FailuresLeft = 0;
    EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
    EXPECT_EQ(Failures, 1) << "GetMessageA is not asked again after it failed";
    for (HWND form : forms)
        EXPECT_FALSE(IsWindow(form)) << "the forms are gone";
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    MSG quit;
    EXPECT_FALSE(PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no WM_QUIT";
    ExpectNotBusy();
}

// The owner is enabled again before the first form is destroyed, and is the active window
// afterwards; the close box closes the dialog as Close does.
TEST_F(GroupLoopTest, OwnerEnabledBeforeTheFormsGo)
{
    OwnerWindow owner;
    GroupDialogCall call = Call();
    call.owner = owner.hwnd;
    DestroyedOwner = owner.hwnd;
    OwnerEnabledAtDestroy = false;
    FormsDestroyed = 0;
    HHOOK hook = NULL;
    Run(call, [&](ModelessDriver &d) {
        WatchedForms = d.Forms();
        hook = SetWindowsHookExA(WH_CBT, WatchDestroy, NULL, GetCurrentThreadId());
        SendMessageA(Shown(d), WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    UnhookWindowsHookEx(hook);
    WatchedForms.clear();
    EXPECT_EQ(FormsDestroyed, 2);
    EXPECT_TRUE(OwnerEnabledAtDestroy);
    EXPECT_EQ(GetActiveWindow(), owner.hwnd);
}

// An owner destroyed while the dialog is up takes the forms with it; the call returns and
// the busy flag is given back.
TEST_F(GroupLoopTest, OwnerDestroyedUnderTheDialog)
{
    OwnerWindow owner;
    GroupDialogCall call = Call();
    call.owner = owner.hwnd;
    GroupDialogRun run = Run(call, [&](ModelessDriver &) { DestroyWindow(owner.hwnd); });
    EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
    ExpectNotBusy();
}
