// qelhost passphrase and qelhost random: the library's pass-phrase and random-bits dialogs,
// for a person at a display (and for the pictures of the README, taken under Xvfb).
#ifndef QEL_TOOLS_DIALOG_COMMANDS_H
#define QEL_TOOLS_DIALOG_COMMANDS_H

#include "host_cli.h"

// The commands' subcommands. Their runs return an exit code of host_exit.h (EXIT_FAILED when
// the dialog reported something other than success).
HostCommand AddPassphraseCommand(CLI::App &host);
HostCommand AddRandomCommand(CLI::App &host);

#endif
