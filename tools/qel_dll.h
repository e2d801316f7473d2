// Loads qelw2x_32.dll by name at run time, as the main program does, and looks its exports
// up by their plain names. Shared by the host program and the benchmark; neither links the
// import library.
//
// The function pointer types come from the public header (decltype of its declarations),
// so a signature that changes there changes here too. An export the DLL lacks stays null:
// a command that needs it says so instead of the whole program refusing to start.
#ifndef QEL_TOOLS_QEL_DLL_H
#define QEL_TOOLS_QEL_DLL_H

#include "qelw2x_32.h"

// Every export the tools call, in one list: add a line here to use another one.
#define QEL_TOOL_IMPORTS(X) \
    X(KeySelOpenKeyRing)    \
    X(KeySelGetNextKey)     \
    X(KeySelCloseKeyRing)   \
    X(CountKeys)            \
    X(KeySel)               \
    X(StartKeyGroups)       \
    X(FillListBoxWithKeys)  \
    X(StartList)            \
    X(FreeList)             \
    X(RecCount)             \
    X(SetFirstLastFlag)     \
    X(NextRec)              \
    X(FindAddTail)          \
    X(GetIniData)           \
    X(Analyze)              \
    X(IsTextFile)           \
    X(SetPWColors)          \
    X(GetPwdForSignFile)    \
    X(GetPwdForSignKey)     \
    X(GetPwdForDecryptFile) \
    X(GetIDEADecryptPwd)    \
    X(GetPwdForAccess)      \
    X(GetPwdForCustom)      \
    X(GetIDEAEncryptPwd)    \
    X(GetPwdForKeyGen)      \
    X(QELW_Rand_Accum)

#define QEL_TOOL_TYPEDEF(name) typedef decltype(&::name) name##Fn;
QEL_TOOL_IMPORTS(QEL_TOOL_TYPEDEF)
#undef QEL_TOOL_TYPEDEF

struct QelDll {
    HMODULE module;
#define QEL_TOOL_MEMBER(name) name##Fn name;
    QEL_TOOL_IMPORTS(QEL_TOOL_MEMBER)
#undef QEL_TOOL_MEMBER
};

// Loads the DLL (the program's own directory comes first in the search) and fills every
// pointer it finds. false, with a message on stderr, when the DLL does not load.
bool LoadQelDll(QelDll *dll);

// true when the export was found; otherwise says on stderr that it is missing.
bool HaveExport(const void *fn, const char *name);

#endif
