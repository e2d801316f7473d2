/*
 * The few Windows types and calling-convention macros that the public header and the
 * platform-free code use, for the native build (fuzzing and sanitizers on Linux). Nothing
 * here calls into Windows; code that needs more than types does not belong in that build.
 */
#ifndef QEL_FUZZ_COMPAT_WINDOWS_H
#define QEL_FUZZ_COMPAT_WINDOWS_H

#include <stdint.h>

#define WINAPI
#define CALLBACK
#define APIENTRY
#ifndef __cdecl
#define __cdecl
#endif

typedef int32_t LONG;      /* 32 bits, as on Windows */
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t COLORREF;
typedef intptr_t INT_PTR;  /* pointer-sized, as on Windows */
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef void *HANDLE;
typedef void *HWND;
typedef void *HINSTANCE;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#endif
