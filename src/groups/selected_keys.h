// The key selection dialog's confirm: the chosen lines as key records, groups expanded.
#ifndef QEL_GROUPS_SELECTED_KEYS_H
#define QEL_GROUPS_SELECTED_KEYS_H

#include "keysel/list_pair.h"
#include "qelw2x_32.h"

// Reads the lines selected in the list of the shown form (LB_GETSEL), collects key lines (a
// continuation line stands for the key line above it, cut before the expiry column) into
// selectedKeys (already started by the caller) without duplicates, expands the chosen group
// lines from the group file of options->GroupDefDir, and returns the number of selected
// lines (expanded keys not counted). When a chosen key or group could not be taken for want
// of memory the user is told ("Not enough memory to collect the chosen keys.") and the
// result is SELECTED_KEYS_NO_MEMORY: selectedKeys then holds part of the choice, which the
// caller must not hand over. (A group file too large to read is told about apart, and the
// keys chosen directly are still collected.)
enum { SELECTED_KEYS_NO_MEMORY = -1 };
LONG GetSelectedKeys(const ListPair &lists, ListForm shown, const FrontEndOptions *options, RecList *selectedKeys);

#endif
