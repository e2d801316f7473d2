#include "qelw2x_32.h"
#include "common/busy.h"
#include "common/notify.h"

LONG WaitForBusyFlag(LONG *flag, HWND owner, const char *text, LONG cancelledCode)
{
    while (*flag) {
        int answer = QelMessage(owner, text, QEL_MESSAGE_CAPTION, QEL_MB_RETRYCANCEL | QEL_MB_ICONERROR);
        if (answer == QEL_IDCANCEL)
            return cancelledCode;
        if (answer != QEL_IDRETRY)
            break;
    }
    *flag = 1;
    return QEL_OK;
}
