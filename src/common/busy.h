// The busy flags that keep a second user out of library-wide state: a dialog's message loop
// lets the program call the library again while the dialog is up, and the second call must
// not take over the state the first one holds. The user is asked to let the other task
// finish (Retry) or to give up this call (Cancel).
#ifndef QEL_COMMON_BUSY_H
#define QEL_COMMON_BUSY_H

#include <windows.h>

// Waits while *flag is set, asking with text (caption "QEL Message", Retry and Cancel, the
// stop icon, owned by owner, which may be null), then sets it: QEL_OK, or cancelledCode when
// the user cancelled. An answer other than Retry or Cancel stops waiting and takes the flag.
LONG WaitForBusyFlag(LONG *flag, HWND owner, const char *text, LONG cancelledCode);

#endif
