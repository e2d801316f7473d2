// Records the library's calls of WinHelpA instead of starting a help viewer.
//
//   HelpRecorder help;
//   SendMessageA(dialog, WM_HELP, 0, (LPARAM)&info);   // or whatever makes the library ask
//   ASSERT_EQ(help.calls.size(), 1u);
//   EXPECT_EQ(help.calls[0].command, (UINT)HELP_WM_HELP);
//
// While alive, the WinHelpA import of the test program (for code linked in statically) and
// of qelw2x_32.dll (when it is loaded) goes to a recorder that keeps each call and returns
// TRUE. A module that does not import WinHelpA is left alone. The destructor puts the
// original entries back. One recorder at a time.
#ifndef QEL_TEST_HELP_RECORDER_H
#define QEL_TEST_HELP_RECORDER_H

#include <windows.h>
#include <string>
#include <utility>
#include <vector>
#include "iat_patch.h"

struct HelpCall {
    HWND window;
    std::string file;  // empty when the call passed NULL
    UINT command;
    ULONG_PTR data;
    // HELP_WM_HELP and HELP_CONTEXTMENU: the (control id, help id) pairs before the 0,0
    // that ends the table; no more than MaxHelpIds pairs are read, the 0,0 included
    std::vector<std::pair<DWORD, DWORD>> ids;
    bool idsEnded;  // the 0,0 was among them
};

class HelpRecorder {
public:
    static const size_t MaxHelpIds = 64;

    HelpRecorder();
    ~HelpRecorder();
    HelpRecorder(const HelpRecorder &) = delete;
    HelpRecorder &operator=(const HelpRecorder &) = delete;

    std::vector<HelpCall> calls;

private:
    static BOOL WINAPI Recorder(HWND window, LPCSTR file, UINT command, ULONG_PTR data);
    ImportPatch program_, library_;
};

#endif
