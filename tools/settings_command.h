// qelhost settings: GetIniData with the version handshake, and every field of the three
// settings records printed by name.
#ifndef QEL_TOOLS_SETTINGS_COMMAND_H
#define QEL_TOOLS_SETTINGS_COMMAND_H

#include "qel_dll.h"

// Prints the records to stdout; returns GetIniData's result. Needs GetIniData and the
// record-list exports.
LONG PrintSettings(const QelDll &dll);

#endif
