/*
 * Walks a loaded module's import directory to find, list, read or overwrite the import address
 * entry through which the module calls a function it imports by name from a given DLL. ImportsOf
 * finds the descriptor array from the DOS and NT headers. ImportSlot walks each descriptor's name
 * thunks and address thunks in step, and ImportEntry, PatchImport and ImportPatch all go through
 * it. ImportPatch swaps the entry in its constructor and writes the saved address back in its
 * destructor, but only when the swap found an entry.
 */
#include <string.h>
#include "iat_patch.h"

static IMAGE_IMPORT_DESCRIPTOR *ImportsOf(HMODULE module)
{
    BYTE *base = (BYTE *)module;
    IMAGE_DOS_HEADER *dos = (IMAGE_DOS_HEADER *)base;
    IMAGE_NT_HEADERS *nt = (IMAGE_NT_HEADERS *)(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A zero import directory address means the module imports nothing; NULL then ends the
    // callers' loops at once.
    return dir.VirtualAddress ? (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress) : NULL;
}

// The import table entry the module calls the function through, or NULL.
static IMAGE_THUNK_DATA *ImportSlot(HMODULE module, const char *dllName, const char *function)
{
    BYTE *base = (BYTE *)module;
    IMAGE_IMPORT_DESCRIPTOR *imp = module ? ImportsOf(module) : NULL;
    // The descriptor array ends with an all-zero entry, so a zero Name stops the walk; DLL names
    // compare ignoring case ("USER32.dll" matches "user32.dll"), function names exactly.
    for (; imp && imp->Name; imp++) {
        if (_stricmp((const char *)(base + imp->Name), dllName) != 0)
            continue;
        IMAGE_THUNK_DATA *names = (IMAGE_THUNK_DATA *)(base + imp->OriginalFirstThunk);
        IMAGE_THUNK_DATA *addrs = (IMAGE_THUNK_DATA *)(base + imp->FirstThunk);
        // The nth name thunk describes the nth address entry, so both pointers advance together
        // until a zero thunk ends the list.
        for (; names->u1.AddressOfData; names++, addrs++) {
            // An ordinal-only import has no name to match.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            IMAGE_IMPORT_BY_NAME *byName = (IMAGE_IMPORT_BY_NAME *)(base + names->u1.AddressOfData);
            if (strcmp((const char *)byName->Name, function) == 0)
                return addrs;
        }
    }
    return NULL;
}

std::vector<ImportedFunction> ImportedFunctions(HMODULE module)
{
    std::vector<ImportedFunction> found;
    BYTE *base = (BYTE *)module;
    for (IMAGE_IMPORT_DESCRIPTOR *imp = module ? ImportsOf(module) : NULL; imp && imp->Name; imp++) {
        IMAGE_THUNK_DATA *names = (IMAGE_THUNK_DATA *)(base + imp->OriginalFirstThunk);
        for (; names->u1.AddressOfData; names++) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            IMAGE_IMPORT_BY_NAME *byName = (IMAGE_IMPORT_BY_NAME *)(base + names->u1.AddressOfData);
            found.push_back({(const char *)(base + imp->Name), (const char *)byName->Name});
        }
    }
    return found;
}

void *ImportEntry(HMODULE module, const char *dllName, const char *function)
{
    IMAGE_THUNK_DATA *slot = ImportSlot(module, dllName, function);
    return slot ? (void *)slot->u1.Function : NULL;
}

void *PatchImport(HMODULE module, const char *dllName, const char *function, void *replacement)
{
    IMAGE_THUNK_DATA *slot = ImportSlot(module, dllName, function);
    if (!slot)
        return NULL;
    DWORD old;
    void *previous = (void *)slot->u1.Function;
    // The entry's page may not be writable, so it is made writable for this one pointer-sized
    // write and then given back its earlier protection.
    VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old);
    slot->u1.Function = (DWORD_PTR)replacement;
    VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
    return previous;
}

// dllName_ and function_ keep the caller's pointers, not copies, so those strings must stay valid
// until the destructor restores the entry.
ImportPatch::ImportPatch(HMODULE module, const char *dllName, const char *function, void *replacement)
    : module_(module), dllName_(dllName), function_(function),
      original_(PatchImport(module, dllName, function, replacement))
{
}

ImportPatch::~ImportPatch()
{
    // A NULL original means nothing was replaced, so there is nothing to put back.
    if (original_)
        PatchImport(module_, dllName_, function_, original_);
}
