/* What main_program.c uses of the C runtime's string.h, from msvcrt.dll (see ../msvcrt.def). */
#ifndef QEL_EXAMPLE_STANDIN_STRING_H
#define QEL_EXAMPLE_STANDIN_STRING_H
__declspec(dllimport) int __cdecl strcmp(const char *a, const char *b);
#endif
