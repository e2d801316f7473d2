/* The settings exports from C: the records' layout as the program sees it, and the one
 * caller-cleans export. The settings file made here is removed at the end. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"
#include "check.h"

/* Builds the full path of QELW_32.INI in the Windows directory and deletes it. Asking for at most
   MAX_PATH - 16 characters leaves room for a backslash, the 11-character name and the terminator. */
static void RemoveSettingsFile(void)
{
    char path[MAX_PATH];
    UINT n = GetWindowsDirectoryA(path, MAX_PATH - 16);
    snprintf(path + n, sizeof path - n, "%sQELW_32.INI", n && path[n - 1] == '\\' ? "" : "\\");
    DeleteFileA(path);
    /* With all of its first three arguments NULL, WritePrivateProfileStringA flushes the cached
       copy of the file, so later profile calls do not see stale contents. */
    WritePrivateProfileStringA(NULL, NULL, NULL, "QELW_32.INI");
}

void clink_settings(void)
{
    /* Static storage makes these structs start zeroed. */
    static EngineOptions engine;
    static FrontEndOptions frontEnd;
    static IniStrings strings;
    static HelpFileNames help;
    RecList pub, sec, notary;
    char value[64];

    memset(&pub, 0, sizeof pub);
    memset(&sec, 0, sizeof sec);
    memset(&notary, 0, sizeof notary);
    StartList(&pub, 1024);
    StartList(&sec, 1024);
    StartList(&notary, 1024);
    /* Clearing the file first means GetIniData starts with no file, so the checks below see the
       values it fills in itself. */
    RemoveSettingsFile();

    CHECK(GetIniData(GetModuleHandleA(NULL), NULL, QEL_VERSION_TEXT, &engine, &frontEnd, &pub,
                     &sec, &notary, &strings) == QEL_INI_FILLED);
    CHECK(engine.Armor == 1 && engine.CertDepth == 4 && frontEnd.MinLength == 8);
    CHECK(frontEnd.ShowAllRecipsEnabled == 1 && frontEnd.MAPIDelimitChar == 29);
    CHECK(frontEnd.BGColor == 0xFFFFFF && frontEnd.FGColor == 0);
    /* These are pointer comparisons: the option fields point into the IniStrings buffers rather
       than holding copies. */
    CHECK(engine.Language == strings.Language && strcmp(strings.Language, "English") == 0);
    CHECK(frontEnd.Editor == strings.Editor && strcmp(strings.Editor, "notepad.exe") == 0);
    CHECK(engine.PubRingHead.Data != NULL && engine.PubRingHead.Next == NULL);
    CHECK(strstr(engine.PubRingHead.Data, "\\pubring.pubkr") != NULL);

    /* The value is read back from the file's QEL section through the profile API, not from the
       struct. */
    engine.CertDepth = 6;
    CHECK(PutIniData(NULL, &engine, &frontEnd, &pub, &sec, &notary, &strings) == 1);
    GetPrivateProfileStringA("QEL", "CertDepth", "", value, sizeof value, "QELW_32.INI");
    CHECK(strcmp(value, "6") == 0);
    /* Using 7 here means a leftover 6 from PutIniData would fail the check. */
    engine.CertDepth = 7;
    CHECK(SetKeySettings(NULL, &engine, &frontEnd, &pub, &sec, &notary, &strings) == 1);
    GetPrivateProfileStringA("QEL", "CertDepth", "", value, sizeof value, "QELW_32.INI");
    CHECK(strcmp(value, "7") == 0);
    SetDefaultDir("c:\\windows", "Key", 1, &frontEnd);
    CHECK(strcmp(frontEnd.KeyFileSaveAsDefaultDir, "c:\\windows") == 0);

    GetHelpFileNames(&help);
    CHECK(strstr(help.SettingsHelp, "\\settings_32.hlp") != NULL);
    /* Longer than the bare name means a directory was put in front of it. */
    CHECK(strlen(help.MainHelp) > strlen("qelw45_32.hlp"));
    PutTZ2x(0);
    CHECK(getenv("TZ") == NULL);

    /* Removes the file written by PutIniData and SetKeySettings. */
    RemoveSettingsFile();
    FreeList(&pub);
    FreeList(&sec);
    FreeList(&notary);
}
