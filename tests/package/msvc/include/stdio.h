/* What main_program.c uses of the C runtime's stdio.h, from msvcrt.dll (see ../msvcrt.def). */
#ifndef QEL_EXAMPLE_STANDIN_STDIO_H
#define QEL_EXAMPLE_STANDIN_STDIO_H
__declspec(dllimport) int __cdecl printf(const char *format, ...);
#endif
