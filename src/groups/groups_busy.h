// One group operation at a time: GroupsBusy is set while the group definition dialog is open
// or FlagKeyMembers runs. Both rewrite the group file, and the dialog's message loop lets the
// program call in again.
#ifndef QEL_GROUPS_GROUPS_BUSY_H
#define QEL_GROUPS_GROUPS_BUSY_H

#include <windows.h>

extern LONG GroupsBusy;

// Waits for GroupsBusy with the busy prompt (owned by owner, which may be null) and takes
// it: QEL_OK, or QEL_GROUPS_BUSY_CANCELLED when the user cancelled.
LONG WaitForGroupsBusy(HWND owner);
void ReleaseGroupsBusy(void);

#endif
