// GroupsBusy and its prompt.
#include "common/busy.h"
#include "qelw2x_32.h"
#include "groups/groups_busy.h"

LONG GroupsBusy;

static const char BusyText[] =
    "Another task is using the common Key Groups function.\n"
    "Please finish the current action in that task and press Retry,\n"
    "or press Cancel to cancel this action.";

LONG WaitForGroupsBusy(HWND owner)
{
    return WaitForBusyFlag(&GroupsBusy, owner, BusyText, QEL_GROUPS_BUSY_CANCELLED);
}

void ReleaseGroupsBusy(void)
{
    // A plain store: a release after a cancelled wait, which took nothing, would clear the hold of
    // whichever task has it.
    GroupsBusy = 0;
}
