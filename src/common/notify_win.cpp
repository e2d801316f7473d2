// Windows side of the messaging function: a real message box.
#include <windows.h>
#include "common/notify.h"

int QelMessage(void *owner, const char *text, const char *caption, unsigned style)
{
    return MessageBoxA(static_cast<HWND>(owner), text, caption, style);
}
