// The settings store: the settings file QELW_32.INI in the Windows directory, its profile
// accessors and the library-wide state they share.
//
// GetIniData sets ProgramDir, brings the file up to date (migrate.h) and fills the
// caller's six pieces from the tables of keys (settings_keys.h); PutIniData, SetKeySettings
// and SetDefaultDir write back through the same tables. Every accessor reads or writes one
// key of the section it is given, in "QELW_32.INI", by its own profile call: there is no
// copy of the file in memory, and a missing file, section or key reads as the default.
#ifndef QEL_SETTINGS_SETTINGS_H
#define QEL_SETTINGS_SETTINGS_H

#include "qelw2x_32.h"
#include "settings/settings_text.h"

#define SETTINGS_FILE_NAME "QELW_32.INI"
#define PROGRAM_DIR_SIZE 256
#define RING_RECORD_SIZE 256   // one record of a path list: the path and its terminator
#define KEY_NAME_SIZE 64       // a numbered key name such as "PubRing12"
#define NUMBER_VALUE_SIZE 64   // the part of a number's value that is read
#define NUMBER_TEXT_SIZE 16    // a LONG written in decimal

// Library-wide state of the settings store.
extern char ProgramDir[PROGRAM_DIR_SIZE];  // the program's directory, no trailing backslash
// The section SetDefaultDir writes in: "" at load, which SetDefaultDir makes [QELW]; [QELW]
// once GetIniData, PutIniData or SetKeySettings has run. While GetIniData brings the file
// up to date after reading the override file, the section of that file's last header.
extern const char *CurrentSection;

// The accessors, each on one key of the given section.
void ReadIniBool(const char *section, const char *key, const char *defaultText, LONG *field);
void ReadIniInt(const char *section, const char *key, LONG defaultValue, LONG *field);
void ReadIniString(const char *section, const char *key, const char *defaultText, char *buffer,
                   size_t size);
void WriteIniBool(const char *section, const char *key, LONG value);
void WriteIniInt(const char *section, const char *key, LONG value);
void WriteIniString(const char *section, const char *key, const char *text);  // null: delete

// What becomes of a text once it is read.
enum TextForm {
    TEXT_AS_READ,
    TEXT_LOWER_CASED,
    TEXT_DIRECTORY,           // too short, or naming nothing that exists: ProgramDir; lower-cased
    TEXT_DIRECTORY_OR_EMPTY,  // the same, but an empty text stays empty
};

// ReadIniString, then the text brought to its form.
void ReadIniText(const char *section, const char *key, const char *defaultText, char *buffer,
                 size_t size, TextForm form);

// The numbered path list "key1", "key2", ...: ReadRingList appends entries 1 to count
// (RING_RECORD_SIZE-byte records, lower-cased, entry 1 by default defaultFileName in
// ProgramDir) and sets head to the first record's Next and Data. WriteRingList writes every
// record, deletes the numbers above the list up to minimum, and returns the number of
// records in the list.
void ReadRingList(const char *section, const char *key, LONG count, const char *defaultFileName,
                  RecList *list, KeyringList *head);
LONG WriteRingList(const char *section, const char *key, LONG minimum, RecList *list);

// The four help paths from ProgramDir (bare file names while it is empty).
void FillHelpFileNames(HelpFileNames *paths);

#endif
