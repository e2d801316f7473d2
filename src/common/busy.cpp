/*
 * Keeps a second caller out of guarded state: WaitForBusy prompts with Retry and Cancel while the
 * guard's flag is set, then sets the flag, and ReleaseBusy clears it. Guards is indexed by a
 * BusyGuard value, so its rows must stay in the enum's order.
 */
#include <stdio.h>
#include "qelw2x_32.h"
#include "common/busy.h"
#include "common/notify.h"

LONG KeySelBusy;
LONG GroupsBusy;

// Each guard's flag, the function its prompt names, and its result for a cancel.
static const struct {
    LONG *flag;
    const char *function;
    LONG cancelled;
} Guards[] = {
    {&KeySelBusy, "Key Selection", QEL_KEYSEL_BUSY_CANCELLED},
    {&GroupsBusy, "Key Groups", QEL_GROUPS_BUSY_CANCELLED},
};

LONG WaitForBusy(BusyGuard guard, HWND owner)
{
    LONG *flag = Guards[guard].flag;
    char text[256];
    snprintf(text, sizeof text,
             "Another task is using the common %s function.\n"
             "Please finish the current action in that task and press Retry,\n"
             "or press Cancel to cancel this action.",
             Guards[guard].function);
    while (*flag) {
        int answer = QelMessage(owner, text, QEL_MESSAGE_CAPTION, QEL_MB_RETRYCANCEL | QEL_MB_ICONERROR);
        if (answer == QEL_IDCANCEL)
            return Guards[guard].cancelled;
        // Any other answer, such as 0 when no box could be shown, ends the wait so it cannot loop
        // for ever.
        if (answer != QEL_IDRETRY)
            break;
    }
    *flag = 1;
    return QEL_OK;
}

void ReleaseBusy(BusyGuard guard)
{
    *Guards[guard].flag = 0;
}
