// The keys of the settings file, one table per set of keys: engine_keys.cpp holds [QEL],
// front_end_keys.cpp holds [QELW]. GetIniData reads through the walks below, PutIniData
// writes through them, SetKeySettings and SetDefaultDir write parts of the same tables.
// Every key name is spelt once, in the file of its section.
#ifndef QEL_SETTINGS_SETTINGS_KEYS_H
#define QEL_SETTINGS_SETTINGS_KEYS_H

#include <stddef.h>
#include "settings/settings.h"

// One of the caller's IniStrings buffers, by its place and size.
struct StringBuffer {
    size_t offset;
    size_t size;
    char *In(IniStrings *strings) const { return (char *)strings + offset; }
};
#define STRING_BUFFER(name) {offsetof(IniStrings, name), sizeof(IniStrings::name)}

// ---- [QEL] -----------------------------------------------------------------------------

// Every key of [QEL] into the engine's fields; its texts into their buffers, the engine's
// text fields pointing at them.
void ReadEngineSettings(EngineOptions *engine, IniStrings *strings);

enum EngineKeys {
    ALL_ENGINE_KEYS,    // PutIniData
    KEY_SETTINGS_ONLY,  // SetKeySettings: the trust parameters, BakRing and RandSeed
};
void WriteEngineSettings(const EngineOptions *engine, EngineKeys which);

// ---- [QELW] ----------------------------------------------------------------------------

// The texts of [QELW] are read with their buffer's content as default: GetIniData puts
// each default in its buffer first.
void PutFrontEndDefaults(IniStrings *strings);
// The switches, directories, texts, colours and numbers of [QELW].
void ReadFrontEndSettings(FrontEndOptions *frontEnd, IniStrings *strings);
// The same less the keys that are only ever read: the feature switches,
// CorporateAccessKeyID and CertificationAuthorityKeyID.
void WriteFrontEndSettings(const FrontEndOptions *frontEnd);

// The path lists PubRing, SecRing and Notary: GetIniData reads entry 1 of each (the counts
// set to 1) and appends it to its list, the engine's head describing the list's first
// record; PutIniData and SetKeySettings write every record. WritePathLists returns the
// number of Notary entries written.
void ReadPathLists(EngineOptions *engine, FrontEndOptions *frontEnd, RecList *pubRingList,
                   RecList *secRingList, RecList *notaryList);
LONG WritePathLists(RecList *pubRingList, RecList *secRingList, RecList *notaryList);

// GroupDefDir, only ever read, after the path lists: by default the directory of the first
// public keyring, or else the current directory.
void ReadGroupDefDir(const EngineOptions *engine, FrontEndOptions *frontEnd,
                     IniStrings *strings);

// The directory an operation's open or save-as dialog remembers.
struct DefaultDirectory {
    const char *operation;  // as SetDefaultDir is given it
    bool saveAs;
    const char *key;
    char *FrontEndOptions::*field;
    StringBuffer buffer;
    TextForm form;
};

// The row of operation ("Encrypt", "Decrypt" or "Key", exactly); null for any other.
const DefaultDirectory *FindDefaultDirectory(const char *operation, bool saveAs);

#endif
