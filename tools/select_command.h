// qelhost select: KeySel as the main program calls it, to choose the recipients of a message
// (public keys, several at a time) or the key to sign with (secret keys, one), with the
// settings record GetIniData fills at the program's start. Every key the result callback
// receives is printed, then KeySel's result.
#ifndef QEL_TOOLS_SELECT_COMMAND_H
#define QEL_TOOLS_SELECT_COMMAND_H

#include "qel_dll.h"

// argv[0] is the command's name. Returns an exit code of qelhost (0 keys handed over, 1
// another result, 2 bad arguments, 3 export missing).
int RunSelectCommand(const QelDll &dll, int argc, char **argv);

#endif
