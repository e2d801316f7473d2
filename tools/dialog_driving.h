// What the host does in a library's modal dialog for the person at the screen, when it is
// run without one (the tests, the demo, the pictures taken under Xvfb).
//
// ActWhenDialogUp, called before the export that shows the dialog, starts a thread timer;
// the timer runs inside the dialog's own modal loop, waits until the dialog is up (the
// thread's active window, shown) and then calls the action once with it. StopActing, after
// the export returns, kills whatever timer is left (the dialog may never have come).
#ifndef QEL_TOOLS_DIALOG_DRIVING_H
#define QEL_TOOLS_DIALOG_DRIVING_H

#include <windows.h>

typedef void (*DialogUpAction)(HWND dialog);

void ActWhenDialogUp(DialogUpAction action);
void StopActing(void);

// Presses Cancel ms after the call, if the dialog is still up then.
void PressCancelLater(HWND dialog, long ms);

// An ended dialog (the random-bits dialog ends by itself when enough bits came) is hidden
// until its modal loop returns: nothing more is sent to it.
bool StillUp(HWND dialog);

// Types text into the focused control, one key press per character.
void TypeText(HWND dialog, const char *text);

// Prints every line of a list box on stdout as "LABEL INDEX: TEXT".
void PrintListLines(const char *label, HWND list);

#endif
