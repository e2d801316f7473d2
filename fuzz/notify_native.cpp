// The messaging function of the native build: no one to ask, so every box is answered OK;
// each is counted.
#include "common/notify.h"
#include "notify_native.h"

unsigned NativeMessagesShown;

int QelMessage(void *owner, const char *text, const char *caption, unsigned style)
{
    NativeMessagesShown++;
    return QEL_IDOK;
}
