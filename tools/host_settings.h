// The settings records as the main program keeps them, for the commands that need them:
// GetIniData fills them at the program's start, and the text fields of FrontEndOptions point
// into strings.
#ifndef QEL_TOOLS_HOST_SETTINGS_H
#define QEL_TOOLS_HOST_SETTINGS_H

#include <string>
#include <vector>
#include "host_cli.h"
#include "qel_dll.h"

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

// What a command that shows a key list dialog (select, groups) does first: checks that the
// dialog's export and GetIniData, StartList and FreeList are there; chains the keyrings
// (the chain points into them); reads the settings with GetIniData; names the group folder
// (ChooseGroupFolder, from --group-dir) and makes the font bold for --bold. Returns the
// settings, which stay valid until the next call (free them with FreeHostSettings), or NULL
// with *exitCode EXIT_NO_DLL (an export missing) or EXIT_FAILED (GetIniData refused).
HostSettings *StartKeyListCommand(const QelDll &dll, const void *dialogExport, const char *dialogExportName,
                                  const SharedOptions &shared, std::vector<std::string> &keyrings,
                                  std::vector<KeyringList> *chain, int *exitCode);

#endif
