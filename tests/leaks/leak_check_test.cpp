// The leak check itself: its table holds every import of the DLL that can make or release
// something it counts, and it fails when a use keeps something (a font the DLL forgets to
// delete).
#include <string.h>
#include <gtest/gtest.h>
#include "leak_check.h"
#include "leak_uses.h"
#include "qel_library.h"

namespace {

bool SameImport(const ImportedFunction &f, const char *dll, const char *function)
{
    return _stricmp(f.dll.c_str(), dll) == 0 && f.function == function;
}

bool InTables(const ImportedFunction &f)
{
    for (const ResourceImport &r : ResourceImports)
        if (SameImport(f, r.dll, r.function))
            return true;
    for (const NotCountedImport &n : NotCounted)
        if (SameImport(f, n.dll, n.function))
            return true;
    return false;
}

bool Imported(const std::vector<ImportedFunction> &imports, const char *dll, const char *function)
{
    for (const ImportedFunction &f : imports)
        if (SameImport(f, dll, function))
            return true;
    return false;
}

}  // namespace

// A new import that may make or release something must be counted, or said to keep nothing;
// and the tables name only what the DLL imports, so that they stay its own.
TEST(LeakCheck, TablesHoldEveryImportThatMakesOrReleases)
{
    std::vector<ImportedFunction> imports = ImportedFunctions(QelLibrary());
    ASSERT_FALSE(imports.empty());
    for (const ImportedFunction &f : imports) {
        if (ResourceFamilyName(f.function.c_str())) {
            EXPECT_TRUE(InTables(f)) << f.dll << "!" << f.function << " is in neither table";
        }
    }
    for (const ResourceImport &r : ResourceImports) {
        EXPECT_TRUE(Imported(imports, r.dll, r.function)) << r.function << " is counted but not imported";
        EXPECT_TRUE(ResourceFamilyName(r.function)) << r.function << " is counted but its name is not a maker's";
    }
    for (const NotCountedImport &n : NotCounted)
        EXPECT_TRUE(Imported(imports, n.dll, n.function)) << n.function << " is listed but not imported";
}

// ---- a kept font fails the check -----------------------------------------------------------

typedef BOOL(WINAPI *DeleteObjectFn)(HGDIOBJ);
static DeleteObjectFn NextDeleteObject;  // the ledger's stand-in
static std::vector<HGDIOBJ> KeptFonts;

// The DLL's DeleteObject, as if it forgot its dialog font: the font is never deleted.
static BOOL WINAPI ForgetFonts(HGDIOBJ object)
{
    if (GetObjectType(object) != OBJ_FONT)
        return NextDeleteObject(object);
    KeptFonts.push_back(object);
    return TRUE;
}

TEST(LeakCheck, AKeptFontFailsIt)
{
    const PhraseDialog &dialog = PhraseDialogs()[0];
    const int warmUp = 2, cycles = 5;
    KeptFonts.clear();
    CycleFigures f = RunCycles(
        "a pass-phrase dialog that keeps its font",
        [&] {
            ImportPatch forget(QelLibrary(), "GDI32.dll", "DeleteObject", (void *)&ForgetFonts);
            NextDeleteObject = (DeleteObjectFn)forget.original();
            return forget.ok() && PhraseTyped(dialog);
        },
        warmUp, cycles);
    EXPECT_EQ(f.wentWrong, 0);
    EXPECT_EQ(KeptFonts.size(), (size_t)(warmUp + cycles));
    EXPECT_EQ(Kept(f),
              "a pass-phrase dialog that keeps its font; GDI objects 2 after the warm-up, 7 after 5 cycles more");
    for (HGDIOBJ font : KeptFonts)
        DeleteObject(font);
}
