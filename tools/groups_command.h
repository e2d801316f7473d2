// qelhost groups: StartKeyGroups as the main program calls it, the group definition dialog
// over the keyrings given, with the host's own on-saved and on-deleted callbacks, which print
// each group saved or deleted; then the result. qelhost groups list FILE prints a group file.
#ifndef QEL_TOOLS_GROUPS_COMMAND_H
#define QEL_TOOLS_GROUPS_COMMAND_H

#include "qel_dll.h"

// argv[0] is the command's name. Returns an exit code of qelhost (0 the dialog closed, or the
// whole file listed; 1 another result, or a damaged or missing file; 2 bad arguments; 3 an
// export missing).
int RunGroupsCommand(const QelDll &dll, int argc, char **argv);

#endif
