// The host's commands, one file each: every command adds its subcommand, with its options
// bound to a record of its own, and returns what runs once its command line is read (an exit
// code of host_exit.h: EXIT_DONE when the library did what was asked, EXIT_FAILED for another
// result). A new command is one of these and one line of main's list (qelhost.cpp).
#ifndef QEL_TOOLS_HOST_COMMANDS_H
#define QEL_TOOLS_HOST_COMMANDS_H

#include "host_cli.h"

// list KEYRING [RINGMODE]: every user ID of every key, walked with KeySelGetNextKey.
HostCommand AddListCommand(CLI::App &host);
// count [options] KEYRING...: CountKeys over the chain of keyrings.
HostCommand AddCountCommand(CLI::App &host);
// settings [--install FILE]: GetIniData, then every field of the settings record.
HostCommand AddSettingsCommand(CLI::App &host);
// analyze FILE...: Analyze and IsTextFile, one line per file.
HostCommand AddAnalyzeCommand(CLI::App &host);
// passphrase KIND [options]: a pass-phrase dialog with sample texts; the result and the
// length, never the phrase.
HostCommand AddPassphraseCommand(CLI::App &host);
// random BITS [options]: the random-bits dialog with a demonstration accumulator.
HostCommand AddRandomCommand(CLI::App &host);
// select [options] KEYRING...: KeySel as the main program calls it, to choose the recipients
// of a message (public keys, several) or the key to sign with (secret keys, one); every key
// the result callback receives is printed.
HostCommand AddSelectCommand(CLI::App &host);
// groups [options] KEYRING...: StartKeyGroups, the group definition dialog, with callbacks
// that print each group saved or deleted; groups list FILE prints a group file's groups.
HostCommand AddGroupsCommand(CLI::App &host);
// help [COMMAND]: the commands, or one command's options (as COMMAND --help); runs without
// the library.
HostCommand AddHelpCommand(CLI::App &host);

#endif
