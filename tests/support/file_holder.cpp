/*
 * Starts qel_holdfile.exe from this program's folder to hold a file open, and syncs with it
 * through two named manual-reset events: the child sets the ready event once it has the file, and
 * keeps it until the release event is set. RetryPromptText builds the text the library's retry
 * prompt is expected to show.
 */
#include <stdio.h>
#include "file_holder.h"

static std::string HolderProgram()
{
    char self[MAX_PATH];
    GetModuleFileNameA(NULL, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + "qel_holdfile.exe";
}

FileHolder::FileHolder(const std::string &path, Access access, Sharing sharing)
{
    // The process id and a per-process serial keep event names apart between holders in one
    // process and across test processes run side by side.
    static LONG serial;
    char name[64];
    DWORD id = GetCurrentProcessId();
    LONG n = InterlockedIncrement(&serial);
    snprintf(name, sizeof name, "qel-hold-ready-%lu-%ld", (unsigned long)id, (long)n);
    std::string readyName = name;
    ready_ = CreateEventA(NULL, TRUE, FALSE, name);
    snprintf(name, sizeof name, "qel-hold-release-%lu-%ld", (unsigned long)id, (long)n);
    std::string releaseName = name;
    release_ = CreateEventA(NULL, TRUE, FALSE, name);

    static const char *const shareWords[] = {"none", "read", "all"};  // by Sharing
    std::string cmd = "\"" + HolderProgram() + "\" \"" + path + "\" " +
                      (access == Writing ? "write " : "read ") + shareWords[sharing] + " " + readyName +
                      " " + releaseName;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    HANDLE both[2] = {ready_, process_};
    // Waiting on the process too ends the wait early when the child exits without ever getting the
    // file; holding_ is true only when ready fired first.
    holding_ = WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
}

void FileHolder::Release()
{
    if (process_) {
        SetEvent(release_);
        WaitForSingleObject(process_, 30000);
        CloseHandle(process_);
        process_ = NULL;
    }
    holding_ = false;
}

FileHolder::~FileHolder()
{
    Release();
    CloseHandle(ready_);
    CloseHandle(release_);
}

const char RetryPromptCaption[] = "QEL File Open Message";

std::string RetryPromptText(const std::string &path)
{
    return "Could not open file:\n\n" + path +
           "\n\nAnother task may be using this file.\nClick OK to try again after this file is free, or\n"
           "Click Cancel to continue without opening this file.";
}
