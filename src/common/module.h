// The library's module instance: the source of every dialog template and resource.
#ifndef QEL_COMMON_MODULE_H
#define QEL_COMMON_MODULE_H

#include <windows.h>

// The instance kept at process attach; in a program that links the library statically
// (the white-box tests) it is the program's own module.
HINSTANCE QelInstance(void);

#endif
