/* The group definition dialog from C: the callbacks as the program declares them, and one
 * dialog, with an owner, closed from a timer inside the dialog's own loop. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"
#include "check.h"

/* Counts GroupSaved calls; closing the dialog with OK here is expected to cause none. */
static int savedCalls;

static void CALLBACK GroupSaved(const char *groupName)
{
    (void)groupName;
    savedCalls++;
}

/* A thread timer with no window is run by whichever message loop is pumping, including the
   dialog's own modal loop. It polls every 10 ms until the dialog exists, then stops itself and
   posts OK. */
static void CALLBACK CloseGroupDialog(HWND window, UINT message, UINT_PTR id, DWORD now)
{
    HWND form = FindWindowA("#32770", "Key Group Create and Edit");
    (void)window, (void)message, (void)now;
    if (form) {
        KillTimer(NULL, id);
        PostMessageA(form, WM_COMMAND, IDOK, 0);
    }
}

void clink_group_dialog(void)
{
    char dir[MAX_PATH];
    /* Static, so every field but the two set below starts at zero. */
    static FrontEndOptions options;
    DWORD algorithms[2] = {1, 0};
    HWND owner = CreateWindowA("STATIC", "program", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, NULL, NULL, NULL, NULL);
    /* Assigning to a pointer of the declared type makes the compiler check the exported signature. */
    INT_PTR (CALLBACK *procedure)(HWND, UINT, WPARAM, LPARAM) = GroupDefDlgProc;
    QelGroupCallback onSaved = GroupSaved;
    UINT_PTR timer;

    GetTempPathA(sizeof dir, dir);
    options.GroupDefDir = dir;
    options.ShowKeyDetails = 1;
    timer = SetTimer(NULL, 0, 10, CloseGroupDialog);
    /* The call returns only after the timer has closed the dialog. */
    CHECK(StartKeyGroups(owner, 0, QEL_RING_PUBLIC, NULL, &options, "", algorithms, NULL, onSaved, NULL) ==
          QEL_GROUPS_CLOSED);
    KillTimer(NULL, timer);
    CHECK(savedCalls == 0);
    /* The owner must be enabled again once the modal dialog ends. */
    CHECK(IsWindowEnabled(owner));
    CHECK(FindWindowA("#32770", "Key Group Create and Edit") == NULL);
    CHECK(procedure != NULL);
    DestroyWindow(owner);
}
