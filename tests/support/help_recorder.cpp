#include "help_recorder.h"
#include "qel_library.h"

static HelpRecorder *Active;

HelpRecorder::HelpRecorder()
    : program_(GetModuleHandleA(NULL), "USER32.dll", "WinHelpA", (void *)&Recorder),
      library_(QelLibrary(), "USER32.dll", "WinHelpA", (void *)&Recorder)
{
    Active = this;
}

HelpRecorder::~HelpRecorder()
{
    Active = NULL;
}

BOOL WINAPI HelpRecorder::Recorder(HWND window, LPCSTR file, UINT command, ULONG_PTR data)
{
    if (!Active)
        return TRUE;
    HelpCall call{window, file ? file : "", command, data, {}, false};
    if ((command == HELP_WM_HELP || command == HELP_CONTEXTMENU) && data) {
        // the table is the caller's, ended by 0,0; a missing end is read no further than
        // the bound and shows as idsEnded == false
        const DWORD *pair = (const DWORD *)data;
        for (size_t i = 0; i < MaxHelpIds && !call.idsEnded; i++, pair += 2) {
            if (pair[0] == 0 && pair[1] == 0)
                call.idsEnded = true;
            else
                call.ids.push_back({pair[0], pair[1]});
        }
    }
    Active->calls.push_back(call);
    return TRUE;
}
