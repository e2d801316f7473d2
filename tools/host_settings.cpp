/*
 * Prepares the settings a key-list dialog runs with. StartKeyListCommand checks the exports it
 * needs, chains the keyrings, fills a HostSettings through GetIniData and chooses the group file's
 * folder; FreeHostSettings releases the three lists once the dialog has returned. The settings and
 * the folder text are static, so pointers into them stay valid while the dialog runs, and a later
 * call overwrites them.
 */
#include <stdio.h>
#include <string.h>
#include "host_args.h"
#include "host_exit.h"
#include "host_settings.h"

LONG ReadHostSettings(const QelDll &dll, HostSettings *s)
{
    dll.StartList(&s->pubRings, 1024);
    dll.StartList(&s->secRings, 1024);
    dll.StartList(&s->notaries, 1024);
    return dll.GetIniData(GetModuleHandleA(NULL), NULL, QEL_VERSION_TEXT, &s->engine, &s->frontEnd,
                          &s->pubRings, &s->secRings, &s->notaries, &s->strings);
}

void FreeHostSettings(const QelDll &dll, HostSettings *s)
{
    dll.FreeList(&s->pubRings);
    dll.FreeList(&s->secRings);
    dll.FreeList(&s->notaries);
}

// The settings file names the group file's folder (GroupDefDir in [QELW]).
static bool SettingsNameGroupFolder(void)
{
    char value[4];
    // Only whether any text is there matters, so a small buffer will do: a return above 0 means
    // the value is not empty.
    return GetPrivateProfileStringA("QELW", "GroupDefDir", "", value, sizeof value, "QELW_32.INI") > 0;
}

// The folder of a path, its separator kept when it is a root ("c:\", "/").
static void FolderOf(const char *path, char *folder, size_t size)
{
    const char *slash = strrchr(path, '\\');
    const char *other = strrchr(path, '/');
    // The later separator of either kind wins: "c:\keys/pub.qel" cuts at the '/'.
    if (!slash || (other && other > slash))
        slash = other;
    if (!slash) {
        snprintf(folder, size, ".");
        return;
    }
    size_t length = (size_t)(slash - path);
    // "c:\pub.qel" gives length 2 and a root, so "c:\"; "/pub" gives "/"; "keys\pub.qel" gives
    // "keys".
    bool root = length == 0 || (length == 2 && path[1] == ':');
    snprintf(folder, size, "%.*s", (int)(length + (root ? 1 : 0)), path);
}

void ChooseGroupFolder(HostSettings *settings, const char *groupDir, const char *firstKeyring, char *folder,
                       size_t size)
{
    // --group-dir first; else the folder GetIniData read from the settings is left as it is; only
    // else the first keyring's folder.
    if (groupDir) {
        snprintf(folder, size, "%s", groupDir);
        settings->frontEnd.GroupDefDir = folder;
    } else if (!SettingsNameGroupFolder()) {
        FolderOf(firstKeyring, folder, size);
        settings->frontEnd.GroupDefDir = folder;
    }
}

HostSettings *StartKeyListCommand(const QelDll &dll, const void *dialogExport, const char *dialogExportName,
                                  const SharedOptions &shared, std::vector<std::string> &keyrings,
                                  std::vector<KeyringList> *chain, int *exitCode)
{
    // the options' texts point into these, while the dialog runs
    static HostSettings settings;
    static char groupDir[MAX_PATH];
    if (!HaveExport(dialogExport, dialogExportName) || !HaveExport((void *)dll.GetIniData, "GetIniData") ||
        !HaveExport((void *)dll.StartList, "StartList") || !HaveExport((void *)dll.FreeList, "FreeList")) {
        *exitCode = EXIT_NO_DLL;
        return NULL;
    }
    ChainKeyrings(keyrings, chain);
    // The chain is built before this, because ChooseGroupFolder reads (*chain)[0], which needs at
    // least one keyring.
    if (ReadHostSettings(dll, &settings) != QEL_INI_FILLED) {
        *exitCode = EXIT_FAILED;
        return NULL;
    }
    ChooseGroupFolder(&settings, shared.groupDir.Get(), (*chain)[0].Data, groupDir, sizeof groupDir);
    // Set only when asked: without --bold the value GetIniData read stays.
    if (shared.bold)
        settings.frontEnd.DisplayFontBold = 1;
    return &settings;
}
