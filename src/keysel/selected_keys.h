// The key selection dialog's confirm: the chosen lines as key records, groups expanded.
#ifndef QEL_KEYSEL_SELECTED_KEYS_H
#define QEL_KEYSEL_SELECTED_KEYS_H

#include "keylists/list_pair.h"
#include "qelw2x_32.h"

// Reads the lines selected in the list of the shown form (LB_GETSEL), collects key lines (a
// continuation line stands for the key line above it, cut before the expiry column) into
// selectedKeys (already started by the caller) without duplicates, expands the chosen group
// lines from the group file of options->GroupDefDir, and returns the number of selected
// lines (expanded keys not counted). When the choice could not be collected whole for want
// of memory the user is told (a chosen key or group that found no room: "Not enough memory
// to collect the chosen keys."; a group file too large to hold: "Not enough memory to read
// the group file: ...") and the result is SELECTED_KEYS_NO_MEMORY: selectedKeys then holds
// part of the choice, which the caller must not hand over. A group file that cannot be
// opened leaves no groups to expand: the keys chosen directly are the choice.
enum { SELECTED_KEYS_NO_MEMORY = -1 };
LONG GetSelectedKeys(const ListPair &lists, ListForm shown, const FrontEndOptions *options, RecList *selectedKeys);

#endif
