// What the host does in a library's modal dialog for the person at the screen, when it is
// run without one (the tests, the demo, the pictures taken under Xvfb), on the shared
// dialog driver (driving/dialog_driver.h).
//
// ActWhenDialogUp, called before the export that shows the dialog, arms a DialogDriver
// without a watchdog: it takes the first dialog made on this thread and, once that dialog is
// up and shown, calls the action once with it from inside the dialog's own modal loop.
// StopActing, after the export returns, lets the driver go (the dialog may never have come)
// with whatever Cancel is still to be pressed.
#ifndef QEL_TOOLS_DIALOG_DRIVING_H
#define QEL_TOOLS_DIALOG_DRIVING_H

#include <windows.h>
#include "dialog_driver.h"

typedef void (*DialogUpAction)(HWND dialog);

void ActWhenDialogUp(DialogUpAction action);
void StopActing(void);

// Presses Cancel ms after the call, if the dialog is still up then.
void PressCancelLater(HWND dialog, long ms);

// An ended dialog (the random-bits dialog ends by itself when enough bits came) is hidden
// until its modal loop returns: nothing more is sent to it.
bool StillUp(HWND dialog);

// Prints every line of a list box on stdout as "LABEL INDEX: TEXT".
void PrintListLines(const char *label, HWND list);

#endif
