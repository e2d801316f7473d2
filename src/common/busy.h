// The busy flags that keep a second user out of library-wide state: a dialog's message loop
// lets the program call the library again while the dialog is up, and the second call must
// not take over the state the first one holds. The user is asked to let the other task
// finish (Retry) or to give up this call (Cancel).
//
//   KeySelBusy  the keyring reader: an open enumeration, a guarded count, KeySel
//   GroupsBusy  the group file: the group definition dialog, FlagKeyMembers
#ifndef QEL_COMMON_BUSY_H
#define QEL_COMMON_BUSY_H

#include <windows.h>

extern LONG KeySelBusy;
extern LONG GroupsBusy;

enum BusyGuard {
    GUARD_KEY_SELECTION,  // KeySelBusy
    GUARD_KEY_GROUPS,     // GroupsBusy
};

// Waits while the guard's flag is set, asking with its prompt (caption "QEL Message", Retry
// and Cancel, the stop icon, owned by owner, which may be null), then sets it: QEL_OK, or
// the guard's code for a cancel (QEL_KEYSEL_BUSY_CANCELLED, QEL_GROUPS_BUSY_CANCELLED) when
// the user cancelled. An answer other than Retry or Cancel stops waiting and takes the flag.
LONG WaitForBusy(BusyGuard guard, HWND owner);
void ReleaseBusy(BusyGuard guard);

#endif
