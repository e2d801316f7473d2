/*
 * Fills a QelDll from qelw2x_32.dll. LoadQelDll zeroes the record, loads the library and looks up
 * each export in QEL_TOOL_IMPORTS, leaving any it lacks null. HaveExport is the check made before
 * calling one.
 */
#include <stdio.h>
#include <string.h>
#include "qel_dll.h"

bool LoadQelDll(QelDll *dll)
{
    // Zeroed first, so every pointer stays null when the load fails.
    memset(dll, 0, sizeof *dll);
    dll->module = LoadLibraryA(QEL_DLL_NAME);
    if (!dll->module) {
        fprintf(stderr, "cannot load qelw2x_32.dll (error %lu)\n", (unsigned long)GetLastError());
        return false;
    }
    // the DLL exports plain names (no @n decoration), mapped to the stdcall symbols
#define QEL_TOOL_RESOLVE(name) dll->name = (name##Fn)(void *)GetProcAddress(dll->module, #name);
    QEL_TOOL_IMPORTS(QEL_TOOL_RESOLVE)
#undef QEL_TOOL_RESOLVE
    return true;
}

bool HaveExport(const void *fn, const char *name)
{
    if (!fn)
        fprintf(stderr, "qelw2x_32.dll has no export %s\n", name);
    return fn != NULL;
}
