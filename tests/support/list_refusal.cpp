/*
 * Refuses one LB_ADDSTRING that the module sends to one list box. Arm stores the list, count and
 * result before the import is patched, and RefusingSendMessage counts down the adds to that list,
 * returning the chosen result on the nth and handing every other message to the real SendMessageA.
 */
#include "list_refusal.h"

namespace {

HWND RefusingList;
int AddsToRefusal;
LRESULT RefusalResult;
typedef LRESULT(WINAPI *SendMessageFn)(HWND, UINT, WPARAM, LPARAM);
SendMessageFn RealSendMessage;

LRESULT WINAPI RefusingSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // After the nth add the counter falls below zero and never reaches 0 again, so only one add is
    // refused; an nthAdd of 0 or less refuses none.
    if (window == RefusingList && message == LB_ADDSTRING && --AddsToRefusal == 0)
        return RefusalResult;
    return RealSendMessage(window, message, wParam, lParam);
}

// The state is set before the patch, which may already be called by the next line.
void *Arm(HWND list, int nthAdd, LRESULT result)
{
    RefusingList = list;
    AddsToRefusal = nthAdd;
    RefusalResult = result;
    RealSendMessage = (SendMessageFn)(void *)GetProcAddress(GetModuleHandleA("user32.dll"), "SendMessageA");
    return (void *)&RefusingSendMessage;
}

}  // namespace

ListRefusal::ListRefusal(HMODULE module, HWND list, int nthAdd, LRESULT result)
    : patch_(module, "USER32.dll", "SendMessageA", Arm(list, nthAdd, result))
{
}
