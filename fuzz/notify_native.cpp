// The messaging function of the native build: no one to ask, so every box is answered OK.
#include "common/notify.h"

int QelMessage(void *owner, const char *text, const char *caption, unsigned style)
{
    return QEL_IDOK;
}
