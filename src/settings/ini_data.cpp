// GetIniData and PutIniData: the whole settings record read from and written to the file.
#include <direct.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include "common/alloc.h"
#include "common/notify.h"
#include "common/text.h"
#include "settings/migrate.h"
#include "settings/settings_keys.h"

static const char AppPathsKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QELW45_32.EXE";
#define APP_PATH_VALUE_SIZE 536  // a registered path longer than this is not read at all

// ---- the program's directory -----------------------------------------------------------

static bool ProgramDirFromModule(HINSTANCE program, char (&dir)[PROGRAM_DIR_SIZE])
{
    char path[PROGRAM_DIR_SIZE];
    DWORD n = GetModuleFileNameA(program, path, sizeof path);
    if (n == 0 || n >= sizeof path)  // a cut-off path would name the wrong directory
        return false;
    if (!CutAtLastBackslash(path))
        return false;
    CopyText(dir, path, sizeof dir);
    return true;
}

static bool ProgramDirFromRegistry(char (&dir)[PROGRAM_DIR_SIZE])
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, AppPathsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char path[APP_PATH_VALUE_SIZE];
    DWORD size = sizeof path - 1;  // room for a terminator the value may lack
    LONG status = RegQueryValueExA(key, NULL, NULL, NULL, (BYTE *)path, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return false;
    path[size < sizeof path ? size : sizeof path - 1] = '\0';
    if (!CutAtLastBackslash(path))
        return false;
    CopyText(dir, path, sizeof dir);  // longer than ProgramDir holds: cut to fit
    return true;
}

// Each source that answers replaces the one before: the current directory, the program's
// own file, its App Paths registration.
static void FindProgramDir(HINSTANCE program)
{
    char cwd[PROGRAM_DIR_SIZE];
    if (_getcwd(cwd, sizeof cwd))
        CopyText(ProgramDir, cwd, sizeof ProgramDir);
    ProgramDirFromModule(program, ProgramDir);
    ProgramDirFromRegistry(ProgramDir);
}

// ---- GetIniData ------------------------------------------------------------------------

static void ShowVersionMismatch(HWND window, const char *version)
{
    static const char Before[] = "Cannot execute QEL.\nMain program ";
    static const char Middle[] = "\nIs different from QELW2X_32.DLL ";
    size_t size = sizeof Before + strlen(version) + sizeof Middle + sizeof QEL_VERSION_TEXT;
    char *text = (char *)QelMalloc(size);
    if (!text) {
        QelMessage(window, Before, QEL_MESSAGE_CAPTION, QEL_MB_OK);
        return;
    }
    snprintf(text, size, "%s%s%s%s", Before, version, Middle, QEL_VERSION_TEXT);
    QelMessage(window, text, QEL_MESSAGE_CAPTION, QEL_MB_OK);
    QelFree(text);
}

static void FinishEngineOptions(EngineOptions *e, const FrontEndOptions *f)
{
    memset(e->Reserved25, 0, sizeof e->Reserved25);
    e->CertificationAuthorityKeyID = f->CertificationAuthorityKeyID;
    e->Reserved33 = 0;
    e->CorporateAccessKeyID = f->CorporateAccessKeyID;
    e->Reserved35 = 0;
    memset(e->Reserved36, 0, sizeof e->Reserved36);
}

LONG WINAPI GetIniData(HINSTANCE program, HWND window, const char *version,
                       EngineOptions *engine, FrontEndOptions *frontEnd, RecList *pubRingList,
                       RecList *secRingList, RecList *notaryList, IniStrings *strings)
{
    if (strcmp(version, QEL_VERSION_TEXT) != 0) {
        ShowVersionMismatch(window, version);
        return QEL_INI_VERSION_MISMATCH;
    }
    FindProgramDir(program);
    PutFrontEndDefaults(strings);
    // a SetDefaultDir made while the migration asks to retry a file writes in the section
    // the override file ended in
    const char *overrideEnd = ApplyOverrideFile();
    if (overrideEnd)
        CurrentSection = overrideEnd;
    MigrateOldSettings();

    ReadEngineSettings(engine, strings);
    ReadFrontEndSettings(frontEnd, strings);
    ReadPathLists(engine, frontEnd, pubRingList, secRingList, notaryList);
    ReadGroupDefDir(engine, frontEnd, strings);
    CurrentSection = FRONT_END_SECTION;
    FinishEngineOptions(engine, frontEnd);
    return QEL_INI_FILLED;
}

// ---- PutIniData ------------------------------------------------------------------------

LONG WINAPI PutIniData(HWND, EngineOptions *engine, FrontEndOptions *frontEnd,
                       RecList *pubRingList, RecList *secRingList, RecList *notaryList,
                       IniStrings *)
{
    WriteEngineSettings(engine, ALL_ENGINE_KEYS);
    WriteFrontEndSettings(frontEnd);
    CurrentSection = FRONT_END_SECTION;
    return WritePathLists(pubRingList, secRingList, notaryList);
}
