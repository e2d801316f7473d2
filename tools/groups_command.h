// qelhost groups: StartKeyGroups as the main program calls it, the group definition dialog
// over the keyrings given, with the host's own on-saved and on-deleted callbacks, which print
// each group saved or deleted; then the result. qelhost groups list FILE prints a group file.
#ifndef QEL_TOOLS_GROUPS_COMMAND_H
#define QEL_TOOLS_GROUPS_COMMAND_H

#include "host_cli.h"

// The command's subcommand, with list under it. Its run returns an exit code of host_exit.h
// (EXIT_DONE when the dialog closed or the whole file was listed; EXIT_FAILED for another
// result, or a damaged or missing file).
HostCommand AddGroupsCommand(CLI::App &host);

#endif
