// Process attach keeps the module instance; the library does nothing at detach.
#include <windows.h>
#include "common/module.h"

static HINSTANCE ModuleInstance;

HINSTANCE QelInstance(void)
{
    return ModuleInstance ? ModuleInstance : GetModuleHandleA(NULL);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH && !ModuleInstance) {
        ModuleInstance = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
