// Key enumeration and counting: the exported walk over one keyring, the exported count
// over a chain of keyrings, and KeySelBusy, which keeps two users of the one reader apart.
#ifndef QEL_KEYRING_ENUMERATE_H
#define QEL_KEYRING_ENUMERATE_H

#include <windows.h>
#include "qelw2x_32.h"

// Set while an enumeration is open or a guarded count runs.
extern LONG KeySelBusy;

// Waits for KeySelBusy with the busy prompt (owned by owner) and takes it: 0, or 19 when
// the user cancelled. An answer other than Retry or Cancel stops waiting and takes it.
LONG WaitForKeySelBusy(HWND owner);

#endif
