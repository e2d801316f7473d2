/*
 * Tests a window for the dialog class by its class name.
 */
#include <string.h>
#include "driver_hook.h"

bool IsDialogWindow(HWND window)
{
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    return strcmp(cls, "#32770") == 0;
}
