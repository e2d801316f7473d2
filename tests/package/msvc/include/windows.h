/* The Win32 declarations main_program.c uses beyond the types qelw2x_32.h needs, each as the
 * Windows SDK declares it for 32-bit x86, for a build for the MSVC ABI where no SDK is at
 * hand. It rests on the stand-in of tests/msvc/include, which has those types. */
#ifndef QEL_EXAMPLE_STANDIN_WINDOWS_H
#define QEL_EXAMPLE_STANDIN_WINDOWS_H

#include_next <windows.h>
#include <stddef.h>

#define WINBASEAPI __declspec(dllimport)
#define WINUSERAPI __declspec(dllimport)

typedef char                CHAR;
typedef const CHAR         *LPCSTR;
typedef CHAR               *LPSTR;
typedef unsigned short      WORD;
typedef unsigned long       DWORD_PTR;
typedef HINSTANCE           HMODULE;
typedef struct HHOOK__     *HHOOK;
typedef LRESULT (CALLBACK *HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef void (CALLBACK *TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

#define MAKELONG(a, b)      ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | \
                                    ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define MAKEWPARAM(l, h)    ((WPARAM)(DWORD)MAKELONG(l, h))

#define WH_CBT              5
#define HCBT_ACTIVATE       5
#define WM_CHAR             0x0102
#define WM_COMMAND          0x0111
#define BN_CLICKED          0
#define IDOK                1
#define USER_TIMER_MINIMUM  0x0000000A

WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
WINBASEAPI DWORD WINAPI GetCurrentThreadId(void);
WINBASEAPI LPSTR WINAPI lstrcpynA(LPSTR target, LPCSTR source, int maxLength);

WINUSERAPI HHOOK WINAPI SetWindowsHookExA(int hookId, HOOKPROC hook, HINSTANCE module, DWORD threadId);
WINUSERAPI LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
WINUSERAPI BOOL WINAPI UnhookWindowsHookEx(HHOOK hook);
WINUSERAPI UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
WINUSERAPI BOOL WINAPI KillTimer(HWND window, UINT_PTR id);
WINUSERAPI HWND WINAPI GetFocus(void);
WINUSERAPI HWND WINAPI GetDlgItem(HWND dialog, int id);
WINUSERAPI LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* An inline function in the SDK too: the writes go through a volatile pointer, so that the
 * compiler cannot leave them out as stores nobody reads. */
static __inline void *SecureZeroMemory(void *bytes, size_t count)
{
    volatile char *p = (volatile char *)bytes;
    while (count--)
        *p++ = 0;
    return bytes;
}

#endif
