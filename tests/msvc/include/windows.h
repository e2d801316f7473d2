/* A stand-in for the Windows SDK's windows.h where code is compiled for the MSVC ABI here
 * (clang --target=i686-pc-windows-msvc) and no SDK is at hand: the types and calling
 * conventions that qelw2x_32.h uses, each defined as the SDK defines it for 32-bit x86.
 * (MinGW's own windows.h does not compile for that target.) */
#ifndef QEL_MSVC_STANDIN_WINDOWS_H
#define QEL_MSVC_STANDIN_WINDOWS_H

#if !defined(_MSC_VER) || !defined(_M_IX86)
#error "this stand-in is for 32-bit x86 code compiled for the MSVC ABI only"
#endif

#define WINAPI   __stdcall
#define CALLBACK __stdcall

typedef int                 BOOL;
typedef unsigned char       BYTE;
typedef unsigned long       DWORD;
typedef long                LONG;
typedef unsigned int        UINT;
typedef int                 INT_PTR;
typedef unsigned int        UINT_PTR;
typedef long                LONG_PTR;
typedef UINT_PTR            WPARAM;
typedef LONG_PTR            LPARAM;
typedef LONG_PTR            LRESULT;
typedef DWORD               COLORREF;
typedef void               *HANDLE;
typedef struct HWND__      *HWND;
typedef struct HINSTANCE__ *HINSTANCE;

#endif
