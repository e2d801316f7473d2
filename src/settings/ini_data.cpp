// GetIniData and PutIniData: the whole settings record read from and written to the file.
#include <direct.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include "common/notify.h"
#include "common/ascii.h"
#include "common/text.h"
#include "settings/migrate.h"
#include "settings/settings.h"
#include "settings/settings_text.h"

static const char AppPathsKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QELW45_32.EXE";

// The feature switches of FrontEndOptions, fields 1 to 61, in field order.
#define QEL_SWITCH_NAME(name) #name,
static const char *const FeatureSwitches[] = {QEL_FEATURE_SWITCHES(QEL_SWITCH_NAME)};
#undef QEL_SWITCH_NAME
static_assert(sizeof FeatureSwitches / sizeof FeatureSwitches[0] == 61, "61 feature switches");

// A switch key of [QELW] that the user changes, with its field and default.
struct DialogSwitch {
    const char *key;
    LONG FrontEndOptions::*field;
    const char *defaultText;
};

// Read and written in this order.
static const DialogSwitch DialogSwitches[] = {
    {"ShowAdvOptions", &FrontEndOptions::ShowAdvOptions, "off"},
    {"ShowKeyDetails", &FrontEndOptions::ShowKeyDetails, "off"},
    {"SameNameIfDifferentDirs", &FrontEndOptions::SameNameIfDifferentDirs, "off"},
    {"EyesOnlyEncrypt", &FrontEndOptions::EyesOnlyEncrypt, "off"},
    {"EyesOnlyDecrypt", &FrontEndOptions::EyesOnlyDecrypt, "off"},
    {"IdeaOnly", &FrontEndOptions::IdeaOnly, "off"},
    {"WipeInputFile", &FrontEndOptions::WipeInputFile, "off"},
    {"SeparateSignatureSign", &FrontEndOptions::SeparateSignatureSign, "off"},
    {"SeparateSignatureVerify", &FrontEndOptions::SeparateSignatureVerify, "off"},
    {"SeparateSignatureDecrypt", &FrontEndOptions::SeparateSignatureDecrypt, "off"},
    {"DiscardPlaintext", &FrontEndOptions::DiscardPlaintext, "on"},
    {"ShowPassword", &FrontEndOptions::ShowPassword, "off"},
    {"ShowOnly1FKeys", &FrontEndOptions::ShowOnly1FKeys, "off"},
    {"WriteLogFile", &FrontEndOptions::WriteLogFile, "on"},
    {"QuitAfterCmdLineExec", &FrontEndOptions::QuitAfterCmdLineExec, "on"},
    {"DisplayFontBold", &FrontEndOptions::DisplayFontBold, "off"},
    {"ShowAllRecips", &FrontEndOptions::ShowAllRecips, "on"},
};

// The six last-used directories: key, pointer field, buffer, whether empty is allowed.
struct DirectorySetting {
    const char *key;
    char *FrontEndOptions::*field;
    char (IniStrings::*buffer)[256];
    bool emptyAllowed;
};

static const DirectorySetting Directories[] = {
    {"EncryptFileOpenDefaultDir", &FrontEndOptions::EncryptFileOpenDefaultDir,
     &IniStrings::EncryptFileOpenDefaultDir, false},
    {"EncryptFileSaveAsDefaultDir", &FrontEndOptions::EncryptFileSaveAsDefaultDir,
     &IniStrings::EncryptFileSaveAsDefaultDir, true},
    {"DecryptFileOpenDefaultDir", &FrontEndOptions::DecryptFileOpenDefaultDir,
     &IniStrings::DecryptFileOpenDefaultDir, false},
    {"DecryptFileSaveAsDefaultDir", &FrontEndOptions::DecryptFileSaveAsDefaultDir,
     &IniStrings::DecryptFileSaveAsDefaultDir, true},
    {"KeyFileOpenDefaultDir", &FrontEndOptions::KeyFileOpenDefaultDir,
     &IniStrings::KeyFileOpenDefaultDir, false},
    {"KeyFileSaveAsDefaultDir", &FrontEndOptions::KeyFileSaveAsDefaultDir,
     &IniStrings::KeyFileSaveAsDefaultDir, true},
};

// A number key of [QELW] with its field and default.
struct FrontEndNumber {
    const char *key;
    LONG FrontEndOptions::*field;
    LONG defaultValue;
};

static const FrontEndNumber FrontEndNumbers[] = {
    {"MinLength", &FrontEndOptions::MinLength, 8},
    {"MinNumChar", &FrontEndOptions::MinNumChar, 0},
    {"SignatureActionCode", &FrontEndOptions::SignatureActionCode, 1},
    {"MAPIDelimitChar", &FrontEndOptions::MAPIDelimitChar, 29},
};

// ---- the program's directory -----------------------------------------------------------

static bool ProgramDirFromModule(HINSTANCE program, char *dir)
{
    char path[PROGRAM_DIR_SIZE];
    DWORD n = GetModuleFileNameA(program, path, sizeof path);
    if (n == 0 || n >= sizeof path)  // a cut-off path would name the wrong directory
        return false;
    if (!CutAtLastBackslash(path))
        return false;
    CopyText(dir, path, PROGRAM_DIR_SIZE);
    return true;
}

static bool ProgramDirFromRegistry(char *dir)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, AppPathsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char path[536];
    DWORD size = sizeof path - 1;  // room for a terminator the value may lack
    LONG status = RegQueryValueExA(key, NULL, NULL, NULL, (BYTE *)path, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return false;
    path[size < sizeof path ? size : sizeof path - 1] = '\0';
    if (!CutAtLastBackslash(path))
        return false;
    CopyText(dir, path, PROGRAM_DIR_SIZE);  // longer than ProgramDir holds: cut to fit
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
    char *text = (char *)malloc(size);
    if (!text) {
        QelMessage(window, Before, "QEL Message", QEL_MB_OK);
        return;
    }
    snprintf(text, size, "%s%s%s%s", Before, version, Middle, QEL_VERSION_TEXT);
    QelMessage(window, text, "QEL Message", QEL_MB_OK);
    free(text);
}

static void PrepareStringDefaults(IniStrings *strings)
{
    for (const DirectorySetting &d : Directories)
        CopyText(strings->*d.buffer, ProgramDir, sizeof(strings->*d.buffer));
    strings->TZ[0] = '\0';
    strings->CorporateAccessKeyID[0] = '\0';
    strings->CertificationAuthorityKeyID[0] = '\0';
    CopyText(strings->Editor, "notepad.exe", sizeof strings->Editor);
}

// A text of [QEL] read into its buffer, the engine's pointer field set to it.
static void ReadEngineText(EngineOptions *engine, char *EngineOptions::*field, const char *key,
                           const char *defaultText, char *buffer, int size)
{
    ReadIniString(key, defaultText, buffer, size);
    engine->*field = buffer;
}

static void ReadEngineOptions(EngineOptions *e, IniStrings *s)
{
    SetCurrentSection("QEL");
    ReadIniBool("Armor", "on", &e->Armor);
    ReadIniBool("TextMode", "off", &e->TextMode);
    ReadIniBool("ClearSig", "off", &e->ClearSig);
    ReadIniBool("Compress", "on", &e->Compress);
    ReadIniBool("EncryptToSelf", "off", &e->EncryptToSelf);
    LONG armorLines;
    ReadIniInt("ArmorLines", 0, &armorLines);
    e->ArmorBytes = (LONG)((DWORD)armorLines * 48);
    ReadIniInt("PkcsCompat", 2, &e->PkcsCompat);
    ReadIniInt("CertDepth", 4, &e->CertDepth);
    ReadIniInt("MarginalsNeeded", 2, &e->MarginalsNeeded);
    ReadIniInt("CompletesNeeded", 1, &e->CompletesNeeded);

    ReadEngineText(e, &EngineOptions::BakRing, "BakRing", "a:\\secring.qel", s->BakRing,
                   sizeof s->BakRing);
    AsciiLowerInPlace(s->BakRing);
    ReadEngineText(e, &EngineOptions::CharSet, "CharSet", "noconv", s->CharSet, sizeof s->CharSet);
    ReadEngineText(e, &EngineOptions::Comment, "Comment", "", s->Comment, sizeof s->Comment);
    char randSeed[PROGRAM_DIR_SIZE];
    snprintf(randSeed, sizeof randSeed, "%s\\randseed.bin", ProgramDir);
    ReadEngineText(e, &EngineOptions::RandSeed, "RandSeed", randSeed, s->RandSeed,
                   sizeof s->RandSeed);
    AsciiLowerInPlace(s->RandSeed);
    ReadEngineText(e, &EngineOptions::MyName, "MyName", "", s->MyName, sizeof s->MyName);
    ReadEngineText(e, &EngineOptions::MyEncryptToSelfName, "MyEncryptToSelfName",
                   "John Q. Public", s->MyEncryptToSelfName, sizeof s->MyEncryptToSelfName);
    ReadEngineText(e, &EngineOptions::TempDir, "TempDir", "", s->TempDir, sizeof s->TempDir);
    CheckDirSetting(s->TempDir, false);
    ReadEngineText(e, &EngineOptions::Language, "Language", "English", s->Language,
                   sizeof s->Language);
}

// A text of [QELW] read into its buffer with the buffer's present content as default.
static void ReadFrontEndText(FrontEndOptions *f, char *FrontEndOptions::*field, const char *key,
                             char *buffer, int size)
{
    ReadIniString(key, buffer, buffer, size);
    f->*field = buffer;
}

static void ReadFrontEndOptions(FrontEndOptions *f, IniStrings *s)
{
    SetCurrentSection("QELW");
    LONG *switches = &f->EncryptEnabled;
    for (size_t i = 0; i < sizeof FeatureSwitches / sizeof FeatureSwitches[0]; i++)
        ReadIniBool(FeatureSwitches[i], "on", &switches[i]);
    for (const DialogSwitch &d : DialogSwitches)
        ReadIniBool(d.key, d.defaultText, &(f->*d.field));
    for (const DirectorySetting &d : Directories) {
        ReadFrontEndText(f, d.field, d.key, s->*d.buffer, sizeof(s->*d.buffer));
        CheckDirSetting(s->*d.buffer, d.emptyAllowed);
    }
    ReadFrontEndText(f, &FrontEndOptions::TZ, "TZ", s->TZ, sizeof s->TZ);
    ReadFrontEndText(f, &FrontEndOptions::Editor, "Editor", s->Editor, sizeof s->Editor);
    ReadFrontEndText(f, &FrontEndOptions::CorporateAccessKeyID, "CorporateAccessKeyID",
                     s->CorporateAccessKeyID, sizeof s->CorporateAccessKeyID);
    ReadFrontEndText(f, &FrontEndOptions::CertificationAuthorityKeyID,
                     "CertificationAuthorityKeyID", s->CertificationAuthorityKeyID,
                     sizeof s->CertificationAuthorityKeyID);

    char color[COLOR_TEXT_SIZE];
    ReadIniString("BGColor", "255 255 255", color, sizeof color);
    f->BGColor = ParseColor(color);
    ReadIniString("FGColor", "0 0 0", color, sizeof color);
    f->FGColor = ParseColor(color);
    for (const FrontEndNumber &n : FrontEndNumbers)
        ReadIniInt(n.key, n.defaultValue, &(f->*n.field));
}

static void ReadRingLists(const SettingsPieces &p)
{
    p.frontEnd->PubRingCount = 1;
    p.frontEnd->SecRingCount = 1;
    p.frontEnd->NotaryCount = 1;
    ReadRingList(p.frontEnd->PubRingCount, "PubRing", "pubring.pubkr", p.pubRingList,
                 &p.engine->PubRingHead);
    ReadRingList(p.frontEnd->SecRingCount, "SecRing", "prvring.prvkr", p.secRingList,
                 &p.engine->SecRingHead);
    ReadRingList(p.frontEnd->NotaryCount, "Notary", "notary.qel", p.notaryList,
                 &p.engine->NotaryHead);
}

// The group file lives by default beside the first public keyring, or else in the
// current directory.
static void ReadGroupDefDir(EngineOptions *e, FrontEndOptions *f, IniStrings *s)
{
    char dir[PROGRAM_DIR_SIZE] = "";
    if (!DirectoryOfPath(dir, sizeof dir, e->PubRingHead.Data) && !_getcwd(dir, sizeof dir))
        dir[0] = '\0';
    ReadIniString("GroupDefDir", dir, s->GroupDefDir, sizeof s->GroupDefDir);
    f->GroupDefDir = s->GroupDefDir;
    CheckDirSetting(s->GroupDefDir, true);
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
    SettingsPointers = {engine, frontEnd, pubRingList, secRingList, notaryList, strings};
    FindProgramDir(program);
    PrepareStringDefaults(strings);
    ApplyOverrideFile();
    MigrateOldSettings();

    ReadEngineOptions(engine, strings);
    ReadFrontEndOptions(frontEnd, strings);
    ReadRingLists(SettingsPointers);
    ReadGroupDefDir(engine, frontEnd, strings);
    FinishEngineOptions(engine, frontEnd);
    return QEL_INI_FILLED;
}

// ---- PutIniData ------------------------------------------------------------------------

static void WriteEngineOptions(const EngineOptions *e)
{
    SetCurrentSection("QEL");
    WriteIniBool("Armor", e->Armor);
    WriteIniBool("TextMode", e->TextMode);
    WriteIniBool("ClearSig", e->ClearSig);
    WriteIniBool("Compress", e->Compress);
    WriteIniBool("EncryptToSelf", e->EncryptToSelf);
    WriteIniInt("ArmorLines", (LONG)((DWORD)e->ArmorBytes / 48));
    WriteIniInt("PkcsCompat", e->PkcsCompat);
    WriteIniInt("CertDepth", e->CertDepth);
    WriteIniInt("MarginalsNeeded", e->MarginalsNeeded);
    WriteIniInt("CompletesNeeded", e->CompletesNeeded);
    WriteIniString("BakRing", e->BakRing);
    WriteIniString("CharSet", e->CharSet);
    WriteIniString("Comment", e->Comment);
    WriteIniString("RandSeed", e->RandSeed);
    WriteIniString("MyName", e->MyName);
    WriteIniString("MyEncryptToSelfName", e->MyEncryptToSelfName);
    WriteIniString("TempDir", e->TempDir);
    WriteIniString("Language", e->Language);
}

static void WriteFrontEndOptions(const FrontEndOptions *f)
{
    SetCurrentSection("QELW");
    for (const DialogSwitch &d : DialogSwitches)
        WriteIniBool(d.key, f->*d.field);
    for (const FrontEndNumber &n : FrontEndNumbers)
        WriteIniInt(n.key, f->*n.field);
    for (const DirectorySetting &d : Directories)
        WriteIniString(d.key, f->*d.field);
    WriteIniString("TZ", f->TZ);
    WriteIniString("Editor", f->Editor);
    char color[COLOR_TEXT_SIZE];
    FormatColor(color, (const uint32_t *)&f->BGColor);
    WriteIniString("BGColor", color);
    FormatColor(color, (const uint32_t *)&f->FGColor);
    WriteIniString("FGColor", color);
}

// The three path lists under [QELW]; the result is the number of Notary entries written.
LONG WriteRingLists(RecList *pubRingList, RecList *secRingList, RecList *notaryList)
{
    WriteRingList(1, "PubRing", pubRingList);
    WriteRingList(1, "SecRing", secRingList);
    return WriteRingList(1, "Notary", notaryList);
}

LONG WINAPI PutIniData(HWND, EngineOptions *engine, FrontEndOptions *frontEnd,
                       RecList *pubRingList, RecList *secRingList, RecList *notaryList,
                       IniStrings *strings)
{
    SettingsPointers = {engine, frontEnd, pubRingList, secRingList, notaryList, strings};
    WriteEngineOptions(engine);
    WriteFrontEndOptions(frontEnd);
    return WriteRingLists(pubRingList, secRingList, notaryList);
}
