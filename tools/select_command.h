// qelhost select: KeySel as the main program calls it, to choose the recipients of a message
// (public keys, several at a time) or the key to sign with (secret keys, one), with the
// settings record GetIniData fills at the program's start. Every key the result callback
// receives is printed, then KeySel's result.
#ifndef QEL_TOOLS_SELECT_COMMAND_H
#define QEL_TOOLS_SELECT_COMMAND_H

#include "host_cli.h"

// The command's subcommand. Its run returns an exit code of host_exit.h (EXIT_DONE when keys
// were handed over, EXIT_FAILED for another result).
HostCommand AddSelectCommand(CLI::App &host);

#endif
