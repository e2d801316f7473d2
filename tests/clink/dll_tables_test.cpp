// The built DLL's export table holds exactly the library's exports, by undecorated name,
// and it imports nothing but the system DLLs a Windows program always has.
#include <windows.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "qelw2x_32.h"

// What the main program finds in the export table, by name.
static const char *const ExpectedExports[] = {
    // record list
    "StartList", "FreeList", "RecCount", "AddRecAtHead", "AddRecAtTail", "SetFirstLastFlag",
    "NextRec", "PrevRec", "FindAddTail", "FindRec",
    // key enumeration and counting
    "KeySelOpenKeyRing", "KeySelGetNextKey", "KeySelCloseKeyRing", "CountKeys",
    // key lists and key selection
    "FillListBoxWithKeys", "KeySel", "KeySelDlgProc",
    // settings
    "GetIniData", "PutIniData", "SetDefaultDir", "SetKeySettings", "PutTZ2x",
    "GetHelpFileNames",
    // pass phrases
    "SetPWColors", "GetPwdForSignFile", "GetPwdForSignKey", "GetPwdForDecryptFile",
    "GetIDEADecryptPwd", "GetPwdForAccess", "GetPwdForCustom", "CommonDialogBoxProc",
    "GetIDEAEncryptPwd", "GetPwdForKeyGen", "CommonGetPwdTwice", "GetKeyTwiceDialogBoxProc",
    // random bits
    "QELW_Rand_Accum", "RandomBitsDlgProc", "SubClassProc", "MiceProc",
    // file analysis
    "Analyze", "IsTextFile",
    // key groups
    "FillListBoxWithGroups", "FlagKeyMembers", "AddGroupName", "DeleteGroup",
    "StartKeyGroups", "GroupDefDlgProc",
};

// The names the build exported through its .def, for the cross-check.
static const char *const BuiltExports[] = {
#include "export_names.inc"
};

// Loads the DLL on construction and frees it when the scope ends, including when an ASSERT returns
// early from the test.
struct LoadedLibrary {
    HMODULE module = LoadLibraryA(QEL_DLL_NAME);
    ~LoadedLibrary() { if (module) FreeLibrary(module); }
};

// A module handle is the image base; e_lfanew in the DOS header is the offset from that base to
// the NT headers.
static IMAGE_NT_HEADERS *Headers(HMODULE module)
{
    BYTE *base = (BYTE *)module;
    return (IMAGE_NT_HEADERS *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
}

TEST(DllTables, IsA32BitDll)
{
    LoadedLibrary dll;
    ASSERT_NE(dll.module, nullptr);
    IMAGE_NT_HEADERS *nt = Headers(dll.module);
    // The machine field must be i386 and the DLL bit must be set.
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
}

TEST(DllTables, ExportsExactlyTheLibrarysNamesUndecorated)
{
    LoadedLibrary dll;
    ASSERT_NE(dll.module, nullptr);
    BYTE *base = (BYTE *)dll.module;
    IMAGE_DATA_DIRECTORY dir = Headers(dll.module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    IMAGE_EXPORT_DIRECTORY *exp = (IMAGE_EXPORT_DIRECTORY *)(base + dir.VirtualAddress);
    // AddressOfNames is an array of RVAs, each pointing to a NUL-terminated export name within the
    // image.
    DWORD *names = (DWORD *)(base + exp->AddressOfNames);

    std::vector<std::string> actual;
    for (DWORD i = 0; i < exp->NumberOfNames; i++)
        actual.push_back((const char *)(base + names[i]));
    // Equal counts mean no export is reachable only by ordinal.
    EXPECT_EQ(exp->NumberOfFunctions, exp->NumberOfNames) << "every export has a name";

    std::vector<std::string> expected(std::begin(ExpectedExports), std::end(ExpectedExports));
    std::vector<std::string> built(std::begin(BuiltExports), std::end(BuiltExports));
    // Sorting makes the comparisons independent of table order, while duplicate names still make
    // the vectors differ.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    std::sort(built.begin(), built.end());
    EXPECT_EQ(actual, expected);
    // The name list the build fed to its .def must equal the expected set too, so the two lists
    // cannot drift apart.
    EXPECT_EQ(built, expected) << "the build's export lists";
    for (const std::string &name : actual) {
        // An '@' would show a stdcall decoration such as _Name@16; GetProcAddress must also
        // resolve each plain name.
        EXPECT_EQ(name.find('@'), std::string::npos) << name;
        EXPECT_NE(GetProcAddress(dll.module, name.c_str()), nullptr) << name;
    }
}

TEST(DllTables, ImportsOnlySystemDlls)
{
    LoadedLibrary dll;
    ASSERT_NE(dll.module, nullptr);
    BYTE *base = (BYTE *)dll.module;
    IMAGE_DATA_DIRECTORY dir = Headers(dll.module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // Names are compared in upper case, because the case of an import's DLL name depends on how it
    // was linked.
    const std::set<std::string> allowed = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "ADVAPI32.DLL", "MSVCRT.DLL"};
    // The descriptor array ends at an entry whose Name is 0. A zero VirtualAddress means there is
    // no import table, and because && tests it first, no descriptor is read.
    for (IMAGE_IMPORT_DESCRIPTOR *imp = (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress);
         dir.VirtualAddress && imp->Name; imp++) {
        std::string name = (const char *)(base + imp->Name);
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        EXPECT_TRUE(allowed.count(name)) << "imports " << name;
    }
}
