// The settings store: the settings file QELW_32.INI in the Windows directory, its profile
// accessors and the library-wide state they share.
//
// GetIniData sets ProgramDir, brings the file up to date (migrate.h) and fills the
// caller's six pieces through the accessors below; PutIniData, SetKeySettings and
// SetDefaultDir write back with the same accessors. Every accessor reads or writes one key
// of CurrentSection in "QELW_32.INI" by its own profile call: there is no copy of the file
// in memory, and a missing file, section or key reads as the default.
#ifndef QEL_SETTINGS_SETTINGS_H
#define QEL_SETTINGS_SETTINGS_H

#include "qelw2x_32.h"

#define SETTINGS_FILE_NAME "QELW_32.INI"
#define PROGRAM_DIR_SIZE 256
#define SECTION_NAME_SIZE 5
#define RING_RECORD_SIZE 256

// The six pieces of the caller's settings record, as the last GetIniData, PutIniData or
// SetKeySettings call passed them.
struct SettingsPieces {
    EngineOptions *engine;
    FrontEndOptions *frontEnd;
    RecList *pubRingList;
    RecList *secRingList;
    RecList *notaryList;
    IniStrings *strings;
};

// Library-wide state of the settings store; all of it zero at load.
extern char ProgramDir[PROGRAM_DIR_SIZE];       // the program's directory, no trailing backslash
extern char CurrentSection[SECTION_NAME_SIZE];  // "QEL", "QELW", or empty before GetIniData
extern SettingsPieces SettingsPointers;

void SetCurrentSection(const char *name);

// The accessors, each on one key of CurrentSection.
void ReadIniBool(const char *key, const char *defaultText, LONG *field);
void ReadIniInt(const char *key, LONG defaultValue, LONG *field);
void ReadIniString(const char *key, const char *defaultText, char *buffer, int size);
void WriteIniBool(const char *key, LONG value);
void WriteIniInt(const char *key, LONG value);
void WriteIniString(const char *key, const char *text);  // null text: delete the key

// The numbered path list "key1", "key2", ...: ReadRingList appends entries 1 to count
// (256-byte records, lower-cased) and sets head to the first record's Next and Data;
// WriteRingList writes every record and deletes the numbers above the list up to minimum.
// WriteRingList returns the number of records in the list.
void ReadRingList(LONG count, const char *key, const char *defaultFileName, RecList *list,
                  KeyringList *head);
LONG WriteRingList(LONG minimum, const char *key, RecList *list);
// PubRing, SecRing and Notary, each with minimum 1; the number of Notary entries written.
LONG WriteRingLists(RecList *pubRingList, RecList *secRingList, RecList *notaryList);

// A directory setting that is too short or names nothing that exists becomes ProgramDir;
// what stays is lower-cased. buffer holds 256 bytes.
void CheckDirSetting(char *buffer, bool emptyAllowed);

// The four help paths from ProgramDir (bare file names while it is empty).
void FillHelpFileNames(HelpFileNames *paths);

#endif
