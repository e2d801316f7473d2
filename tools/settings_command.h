// qelhost settings: GetIniData with the version handshake, and every field of the three
// settings records printed by name; the records themselves for the commands that need them.
#ifndef QEL_TOOLS_SETTINGS_COMMAND_H
#define QEL_TOOLS_SETTINGS_COMMAND_H

#include "qel_dll.h"

// The settings records as the main program keeps them: GetIniData fills them at its start,
// and the text fields of FrontEndOptions point into strings.
struct HostSettings {
    EngineOptions engine;
    FrontEndOptions frontEnd;
    IniStrings strings;
    RecList pubRings, secRings, notaries;
};

// GetIniData with the version handshake, the three lists started first; its result.
// Needs GetIniData and StartList. FreeHostSettings (FreeList) frees the lists again.
LONG ReadHostSettings(const QelDll &dll, HostSettings *settings);
void FreeHostSettings(const QelDll &dll, HostSettings *settings);

// Points settings->frontEnd.GroupDefDir at the group file's folder as the main program's
// settings would name it: groupDir (a command's --group-dir) when given, else the settings
// file's GroupDefDir as GetIniData read it, else the folder of firstKeyring, as GetIniData
// takes the folder of the program's first public keyring. folder (size bytes) holds the text.
void ChooseGroupFolder(HostSettings *settings, const char *groupDir, const char *firstKeyring, char *folder,
                       size_t size);

// Prints the records to stdout; returns GetIniData's result. Needs GetIniData and the
// record-list exports.
LONG PrintSettings(const QelDll &dll);

#endif
