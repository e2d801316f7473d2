// The library as the tests find it in their own process.
#ifndef QEL_TEST_QEL_LIBRARY_H
#define QEL_TEST_QEL_LIBRARY_H

#include "qelw2x_32.h"

// qelw2x_32.dll once this program has loaded it (through the import library or by name);
// NULL before.
inline HMODULE QelLibrary()
{
    return GetModuleHandleA(QEL_DLL_NAME);
}

#endif
