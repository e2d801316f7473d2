// The library as a program that drives its dialogs finds it in its own process (the tests,
// the host).
#ifndef QEL_DRIVING_QEL_LIBRARY_H
#define QEL_DRIVING_QEL_LIBRARY_H

#include "qelw2x_32.h"

// qelw2x_32.dll once this program has loaded it (through the import library or by name);
// NULL before.
inline HMODULE QelLibrary()
{
    return GetModuleHandleA(QEL_DLL_NAME);
}

#endif
