/*
 * Finds the group form by class, title and visibility among this thread's top-level windows, and
 * acts on it from thread timers that the dialog's own message loop runs. Each timer's id is kept
 * in Watch, so StopWatchingGroupForms can kill one that has not fired yet; each timer clears its
 * id when it kills itself.
 */
#include <string.h>
#include "dialog_driver.h"
#include "group_forms.h"

static const char GroupFormTitle[] = "Key Group Create and Edit";

static struct {
    GroupFormAction action;
    UINT_PTR upTimer, cancelTimer;
} Watch;

static BOOL CALLBACK FindShownForm(HWND window, LPARAM found)
{
    // One byte over the title's size, so a longer caption cut to fit still differs from it.
    char cls[16] = "", title[sizeof GroupFormTitle + 1] = "";
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, title, sizeof title);
    if (strcmp(cls, "#32770") == 0 && strcmp(title, GroupFormTitle) == 0 && IsWindowVisible(window)) {
        *(HWND *)found = window;
        return FALSE;
    }
    return TRUE;
}

HWND ShownGroupForm(void)
{
    HWND found = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindShownForm, (LPARAM)&found);
    return found;
}

static void CALLBACK FormUp(HWND, UINT, UINT_PTR id, DWORD)
{
    // While no form is shown, the timer stays set and tries again on its next tick.
    HWND form = ShownGroupForm();
    if (!form)
        return;
    // killed first: the action's message boxes run loops of their own, where it would come again
    KillTimer(NULL, id);
    Watch.upTimer = 0;
    // nothing draws the caption active on a screen without a window manager (the pictures)
    SendMessageA(form, WM_NCACTIVATE, TRUE, 0);
    Watch.action(form);
}

void ActWhenGroupFormUp(GroupFormAction action)
{
    Watch.action = action;
    Watch.upTimer = SetTimer(NULL, 0, 0, FormUp);
}

static void CALLBACK PressCancel(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(NULL, id);
    Watch.cancelTimer = 0;
    HWND form = ShownGroupForm();
    // Posted, so the dialog handles Cancel from its loop after this timer returns.
    if (form)
        PostMessageA(form, WM_COMMAND, IDCANCEL, 0);
}

void PressGroupCancelLater(long ms)
{
    Watch.cancelTimer = SetTimer(NULL, 0, (UINT)ms, PressCancel);
}

void StopWatchingGroupForms(void)
{
    if (Watch.upTimer)
        KillTimer(NULL, Watch.upTimer);
    if (Watch.cancelTimer)
        KillTimer(NULL, Watch.cancelTimer);
    Watch.upTimer = Watch.cancelTimer = 0;
}

bool PressGroupButton(HWND form, int control)
{
    return ClickIfShown(form, control);
}
