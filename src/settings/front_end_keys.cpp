// The keys of [QELW], the front end's options, one table per set: the feature switches, the
// dialog switches, the numbers, the default directories, the texts, the colours and the path
// lists; and GroupDefDir, read on its own after the path lists.
//
// GetIniData reads: feature switches, dialog switches, default directories, texts, colours,
// numbers, path lists, GroupDefDir. PutIniData writes: dialog switches, numbers, default
// directories, texts, colours, path lists (the order of the writes decides the order of the
// keys in a new file).
#include <direct.h>
#include <string.h>
#include "common/text.h"
#include "settings/settings_keys.h"

#define PATH_LIST_ENTRIES_READ 1  // GetIniData reads entry 1 of each path list only
#define PATH_LIST_MINIMUM 1       // a shorter list deletes its numbers up to this one

// A switch key with its field and default.
struct FrontEndSwitch {
    const char *key;
    LONG FrontEndOptions::*field;
    const char *defaultText;
};

// The program's feature switches, fields 1 to 61: only ever read, each on by default.
#define FEATURE_SWITCH(name) {#name, &FrontEndOptions::name, "on"},
static const FrontEndSwitch FeatureSwitches[] = {QEL_FEATURE_SWITCHES(FEATURE_SWITCH)};
#undef FEATURE_SWITCH

// The switches the user changes in the program's dialogs.
#define DIALOG_SWITCH(name, defaultText) {#name, &FrontEndOptions::name, defaultText}
static const FrontEndSwitch DialogSwitches[] = {
    DIALOG_SWITCH(ShowAdvOptions, "off"),
    DIALOG_SWITCH(ShowKeyDetails, "off"),
    DIALOG_SWITCH(SameNameIfDifferentDirs, "off"),
    DIALOG_SWITCH(EyesOnlyEncrypt, "off"),
    DIALOG_SWITCH(EyesOnlyDecrypt, "off"),
    DIALOG_SWITCH(IdeaOnly, "off"),
    DIALOG_SWITCH(WipeInputFile, "off"),
    DIALOG_SWITCH(SeparateSignatureSign, "off"),
    DIALOG_SWITCH(SeparateSignatureVerify, "off"),
    DIALOG_SWITCH(SeparateSignatureDecrypt, "off"),
    DIALOG_SWITCH(DiscardPlaintext, "on"),
    DIALOG_SWITCH(ShowPassword, "off"),
    DIALOG_SWITCH(ShowOnly1FKeys, "off"),
    DIALOG_SWITCH(WriteLogFile, "on"),
    DIALOG_SWITCH(QuitAfterCmdLineExec, "on"),
    DIALOG_SWITCH(DisplayFontBold, "off"),
    DIALOG_SWITCH(ShowAllRecips, "on"),
};
#undef DIALOG_SWITCH

struct FrontEndNumber {
    const char *key;
    LONG FrontEndOptions::*field;
    LONG defaultValue;
};

#define NUMBER_KEY(name, defaultValue) {#name, &FrontEndOptions::name, defaultValue}
static const FrontEndNumber FrontEndNumbers[] = {
    NUMBER_KEY(MinLength, 8),
    NUMBER_KEY(MinNumChar, 0),
    NUMBER_KEY(SignatureActionCode, 1),
    NUMBER_KEY(MAPIDelimitChar, 29),
};
#undef NUMBER_KEY

// The last directory of each file dialog; ProgramDir by default. An open dialog's must name
// something that exists; a save-as dialog's may also be empty.
#define DIRECTORY_KEY(operation, saveAs, name, form) \
    {operation, saveAs, #name, &FrontEndOptions::name, STRING_BUFFER(name), form}
static const DefaultDirectory DefaultDirectories[] = {
    DIRECTORY_KEY("Encrypt", false, EncryptFileOpenDefaultDir, TEXT_DIRECTORY),
    DIRECTORY_KEY("Encrypt", true, EncryptFileSaveAsDefaultDir, TEXT_DIRECTORY_OR_EMPTY),
    DIRECTORY_KEY("Decrypt", false, DecryptFileOpenDefaultDir, TEXT_DIRECTORY),
    DIRECTORY_KEY("Decrypt", true, DecryptFileSaveAsDefaultDir, TEXT_DIRECTORY_OR_EMPTY),
    DIRECTORY_KEY("Key", false, KeyFileOpenDefaultDir, TEXT_DIRECTORY),
    DIRECTORY_KEY("Key", true, KeyFileSaveAsDefaultDir, TEXT_DIRECTORY_OR_EMPTY),
};
#undef DIRECTORY_KEY

// A text kept as read.
struct FrontEndText {
    const char *key;
    char *FrontEndOptions::*field;
    StringBuffer buffer;
    const char *defaultText;
    bool readOnly;  // changed only by editing the file or through the override file
};

#define TEXT_KEY(name, defaultText, readOnly) \
    {#name, &FrontEndOptions::name, STRING_BUFFER(name), defaultText, readOnly}
static const FrontEndText FrontEndTexts[] = {
    TEXT_KEY(TZ, "", false),
    TEXT_KEY(Editor, "notepad.exe", false),
    TEXT_KEY(CorporateAccessKeyID, "", true),
    TEXT_KEY(CertificationAuthorityKeyID, "", true),
};
#undef TEXT_KEY

// A colour, "R G B" in the file.
struct FrontEndColor {
    const char *key;
    COLORREF FrontEndOptions::*field;
    const char *defaultText;
};

#define COLOR_KEY(name, defaultText) {#name, &FrontEndOptions::name, defaultText}
static const FrontEndColor FrontEndColors[] = {
    COLOR_KEY(BGColor, "255 255 255"),
    COLOR_KEY(FGColor, "0 0 0"),
};
#undef COLOR_KEY

// A numbered path list; the lists are taken in this order from the caller.
struct PathList {
    const char *key;
    const char *defaultFileName;  // entry 1's default, in ProgramDir
    KeyringList EngineOptions::*head;
    LONG FrontEndOptions::*count;
};

static const PathList PathLists[] = {
    {"PubRing", "pubring.pubkr", &EngineOptions::PubRingHead, &FrontEndOptions::PubRingCount},
    {"SecRing", "prvring.prvkr", &EngineOptions::SecRingHead, &FrontEndOptions::SecRingCount},
    {"Notary", "notary.qel", &EngineOptions::NotaryHead, &FrontEndOptions::NotaryCount},
};
#define PATH_LIST_COUNT (sizeof PathLists / sizeof PathLists[0])

// ---- reading and writing ---------------------------------------------------------------

void PutFrontEndDefaults(IniStrings *strings)
{
    for (const DefaultDirectory &d : DefaultDirectories)
        CopyText(d.buffer.In(strings), ProgramDir, d.buffer.size);
    for (const FrontEndText &t : FrontEndTexts)
        CopyText(t.buffer.In(strings), t.defaultText, t.buffer.size);
}

// A text read with its buffer's content as default, the field pointing at the buffer.
static void ReadOwnDefaultText(FrontEndOptions *frontEnd, char *FrontEndOptions::*field,
                               const char *key, char *buffer, size_t size, TextForm form)
{
    ReadIniText(FRONT_END_SECTION, key, buffer, buffer, size, form);
    frontEnd->*field = buffer;
}

static void ReadSwitches(const FrontEndSwitch *switches, size_t count, FrontEndOptions *frontEnd)
{
    for (size_t i = 0; i < count; i++)
        ReadIniBool(FRONT_END_SECTION, switches[i].key, switches[i].defaultText,
                    &(frontEnd->*switches[i].field));
}

void ReadFrontEndSettings(FrontEndOptions *frontEnd, IniStrings *strings)
{
    ReadSwitches(FeatureSwitches, sizeof FeatureSwitches / sizeof FeatureSwitches[0], frontEnd);
    ReadSwitches(DialogSwitches, sizeof DialogSwitches / sizeof DialogSwitches[0], frontEnd);
    for (const DefaultDirectory &d : DefaultDirectories)
        ReadOwnDefaultText(frontEnd, d.field, d.key, d.buffer.In(strings), d.buffer.size, d.form);
    for (const FrontEndText &t : FrontEndTexts)
        ReadOwnDefaultText(frontEnd, t.field, t.key, t.buffer.In(strings), t.buffer.size,
                           TEXT_AS_READ);
    for (const FrontEndColor &c : FrontEndColors) {
        char color[COLOR_TEXT_SIZE];
        ReadIniString(FRONT_END_SECTION, c.key, c.defaultText, color, sizeof color);
        frontEnd->*c.field = ParseColor(color);
    }
    for (const FrontEndNumber &n : FrontEndNumbers)
        ReadIniInt(FRONT_END_SECTION, n.key, n.defaultValue, &(frontEnd->*n.field));
}

void WriteFrontEndSettings(const FrontEndOptions *frontEnd)
{
    for (const FrontEndSwitch &s : DialogSwitches)
        WriteIniBool(FRONT_END_SECTION, s.key, frontEnd->*s.field);
    for (const FrontEndNumber &n : FrontEndNumbers)
        WriteIniInt(FRONT_END_SECTION, n.key, frontEnd->*n.field);
    for (const DefaultDirectory &d : DefaultDirectories)
        WriteIniString(FRONT_END_SECTION, d.key, frontEnd->*d.field);
    for (const FrontEndText &t : FrontEndTexts)
        if (!t.readOnly)
            WriteIniString(FRONT_END_SECTION, t.key, frontEnd->*t.field);
    for (const FrontEndColor &c : FrontEndColors) {
        char color[COLOR_TEXT_SIZE];
        FormatColor(color, frontEnd->*c.field);
        WriteIniString(FRONT_END_SECTION, c.key, color);
    }
}

// ---- the path lists and the group directory --------------------------------------------

void ReadPathLists(EngineOptions *engine, FrontEndOptions *frontEnd, RecList *pubRingList,
                   RecList *secRingList, RecList *notaryList)
{
    RecList *const lists[PATH_LIST_COUNT] = {pubRingList, secRingList, notaryList};
    for (const PathList &p : PathLists)
        frontEnd->*p.count = PATH_LIST_ENTRIES_READ;
    for (size_t i = 0; i < PATH_LIST_COUNT; i++)
        ReadRingList(FRONT_END_SECTION, PathLists[i].key, frontEnd->*PathLists[i].count,
                     PathLists[i].defaultFileName, lists[i], &(engine->*PathLists[i].head));
}

LONG WritePathLists(RecList *pubRingList, RecList *secRingList, RecList *notaryList)
{
    RecList *const lists[PATH_LIST_COUNT] = {pubRingList, secRingList, notaryList};
    LONG written = 0;
    for (size_t i = 0; i < PATH_LIST_COUNT; i++)
        written = WriteRingList(FRONT_END_SECTION, PathLists[i].key, PATH_LIST_MINIMUM, lists[i]);
    return written;  // the last list's: Notary
}

void ReadGroupDefDir(const EngineOptions *engine, FrontEndOptions *frontEnd, IniStrings *strings)
{
    char dir[PROGRAM_DIR_SIZE] = "";
    if (!DirectoryOfPath(dir, sizeof dir, engine->PubRingHead.Data) && !_getcwd(dir, sizeof dir))
        dir[0] = '\0';
    ReadIniText(FRONT_END_SECTION, "GroupDefDir", dir, strings->GroupDefDir,
                sizeof strings->GroupDefDir, TEXT_DIRECTORY_OR_EMPTY);
    frontEnd->GroupDefDir = strings->GroupDefDir;
}

const DefaultDirectory *FindDefaultDirectory(const char *operation, bool saveAs)
{
    for (const DefaultDirectory &d : DefaultDirectories)
        if (strcmp(operation, d.operation) == 0 && d.saveAs == saveAs)
            return &d;
    return NULL;
}
