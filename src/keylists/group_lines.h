// The group lines among the keys: one line per group of the group file, before the keys.
#ifndef QEL_KEYLISTS_GROUP_LINES_H
#define QEL_KEYLISTS_GROUP_LINES_H

#include "keylists/list_pair.h"
#include "qelw2x_32.h"

// Builds the group file's paths from options and adds a line pair for each group whose name
// holds searchText (any case; empty: all); on the way, member keys whose expiry date has come
// are marked "exp" in the group file (a rewrite) and groups that hold an old key are labelled
// "groupx", with one notice when any group holds one. QEL_GROUPS_LISTED, or QEL_GROUPS_NO_FILE
// when there are no settings or the group file could not be opened.
LONG ListGroupLines(const ListPair &lists, const char *searchText, const FrontEndOptions *options);

#endif
