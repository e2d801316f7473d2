// qelhost passphrase and qelhost random: the library's pass-phrase and random-bits dialogs,
// for a person at a display (and for the pictures of the README, taken under Xvfb).
#ifndef QEL_TOOLS_DIALOG_COMMANDS_H
#define QEL_TOOLS_DIALOG_COMMANDS_H

#include "qel_dll.h"

// argv[0] is the command's name. Both return an exit code of qelhost (0 done, 1 the
// dialog reported something other than success, 2 bad arguments, 3 export missing).
int RunPassphraseCommand(const QelDll &dll, int argc, char **argv);
int RunRandomCommand(const QelDll &dll, int argc, char **argv);

#endif
