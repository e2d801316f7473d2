/* The random-bits export from C: the accumulator type as the program declares it, fed one
 * mouse move sent from a timer; its answer of 0 ends the dialog. */
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"
#include "check.h"

static DWORD seenValue;
static LONG seenLength = -1;

static LONG CALLBACK Accumulate(DWORD eventValue, DWORD timeStamp, const char *extra, LONG extraLength)
{
    (void)timeStamp;
    seenValue = eventValue;
    seenLength = extra && *extra == '\0' ? extraLength : -1;
    return 0;
}

static void CALLBACK MoveTheMouse(HWND window, UINT message, UINT_PTR id, DWORD now)
{
    HWND dialog = FindWindowA("#32770", "Random Bits Needed");
    (void)window, (void)message, (void)now;
    if (dialog) {
        KillTimer(NULL, id);
        SendMessageA(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
    }
}

void clink_random(void)
{
    LRESULT (CALLBACK *procedures[2])(HWND, UINT, WPARAM, LPARAM);
    UINT_PTR timer = SetTimer(NULL, 0, 10, MoveTheMouse);
    CHECK(QELW_Rand_Accum(16, Accumulate, NULL) == QEL_RAND_DONE);
    KillTimer(NULL, timer);
    CHECK(seenValue == MAKELPARAM(3, 4) && seenLength == 0);
    procedures[0] = SubClassProc;
    procedures[1] = MiceProc;
    CHECK(procedures[0] && procedures[1]);
}
