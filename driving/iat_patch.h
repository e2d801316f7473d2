// Replaces a function a module imports by name, in that module's import table only, so a
// test (or the message-box watcher) can record or stand in for the library's calls into the system.
#ifndef QEL_DRIVING_IAT_PATCH_H
#define QEL_DRIVING_IAT_PATCH_H

#include <windows.h>
#include <string>
#include <vector>

// Returns the address that was there (to call through or to put back), or NULL when the
// module is NULL or does not import that function from that DLL.
void *PatchImport(HMODULE module, const char *dllName, const char *function, void *replacement);

// The same while alive: the entry is put back at the end. ok() is false when the module is
// NULL (not loaded) or does not import the function: nothing was replaced.
class ImportPatch {
public:
    ImportPatch(HMODULE module, const char *dllName, const char *function, void *replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch &) = delete;
    ImportPatch &operator=(const ImportPatch &) = delete;
    bool ok() const { return original_ != NULL; }
    void *original() const { return original_; }

private:
    HMODULE module_;
    const char *dllName_, *function_;
    void *original_;
};

// One function a module imports by name, and the DLL it takes it from (as the import table
// spells it).
struct ImportedFunction {
    std::string dll, function;
};

// Every function the module imports by name, in import-table order; those imported by
// ordinal are left out. Empty when the module is NULL.
std::vector<ImportedFunction> ImportedFunctions(HMODULE module);

// The address the module's import entry for the function holds now, or NULL as for
// PatchImport.
void *ImportEntry(HMODULE module, const char *dllName, const char *function);

#endif
