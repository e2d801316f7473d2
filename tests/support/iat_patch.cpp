/*
 * Swaps one named import entry of a loaded module for another address and puts it back later.
 * ImportsOf finds the module's import descriptors through its DOS and NT headers; PatchImport
 * walks them for the DLL, matches the function by name and writes the replacement into the address
 * table, returning the address it replaced. ImportPatch patches when built and, if a patch took,
 * writes the replaced address back when destroyed.
 */
#include <string.h>
#include "iat_patch.h"

static IMAGE_IMPORT_DESCRIPTOR *ImportsOf(HMODULE module)
{
    BYTE *base = (BYTE *)module;
    IMAGE_DOS_HEADER *dos = (IMAGE_DOS_HEADER *)base;
    IMAGE_NT_HEADERS *nt = (IMAGE_NT_HEADERS *)(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module with no import directory gives NULL, and PatchImport then finds nothing.
    return dir.VirtualAddress ? (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress) : NULL;
}

void *PatchImport(HMODULE module, const char *dllName, const char *function, void *replacement)
{
    BYTE *base = (BYTE *)module;
    IMAGE_IMPORT_DESCRIPTOR *imp = ImportsOf(module);
    // The DLL name is matched without regard to case, the function name exactly.
    for (; imp && imp->Name; imp++) {
        if (_stricmp((const char *)(base + imp->Name), dllName) != 0)
            continue;
        // The name table and the address table run in step, entry for entry, which is why both
        // pointers advance together.
        IMAGE_THUNK_DATA *names = (IMAGE_THUNK_DATA *)(base + imp->OriginalFirstThunk);
        IMAGE_THUNK_DATA *addrs = (IMAGE_THUNK_DATA *)(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; names++, addrs++) {
            // An import by ordinal has no name to compare and is passed over.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            IMAGE_IMPORT_BY_NAME *byName = (IMAGE_IMPORT_BY_NAME *)(base + names->u1.AddressOfData);
            if (strcmp((const char *)byName->Name, function) != 0)
                continue;
            DWORD old;
            void *previous = (void *)addrs->u1.Function;
            VirtualProtect(&addrs->u1.Function, sizeof addrs->u1.Function, PAGE_READWRITE, &old);
            addrs->u1.Function = (DWORD_PTR)replacement;
            VirtualProtect(&addrs->u1.Function, sizeof addrs->u1.Function, old, &old);
            return previous;
        }
    }
    // NULL when nothing matched; ImportPatch then keeps NULL and its destructor writes nothing
    // back.
    return NULL;
}

ImportPatch::ImportPatch(HMODULE module, const char *dllName, const char *function, void *replacement)
    : module_(module), dllName_(dllName), function_(function),
      original_(module ? PatchImport(module, dllName, function, replacement) : NULL)
{
}

ImportPatch::~ImportPatch()
{
    if (original_)
        PatchImport(module_, dllName_, function_, original_);
}
