// The group dialog's file operations on the group file, on GroupFile's paths as the last
// BuildGroupFilePaths left them: a group saved from the member lists, groups removed, one
// group loaded into the member lists. Each is a rewrite (group_rewrite.h) or a plain read.
#ifndef QEL_GROUPDIALOG_GROUP_STORE_H
#define QEL_GROUPDIALOG_GROUP_STORE_H

#include <stddef.h>
#include <windows.h>
#include "keylists/list_pair.h"
#include "qelw2x_32.h"

// Writes the group from the first `count` lines of the member lists (line i of each: a short
// line that is a group line gives a member group, one beginning with a blank is not stored,
// any other a key), tells the user where it was saved ("Group: " + name + "\nHas been saved
// in group file:\n" + path, caption "QEL Message", MB_OK, owned by owner) and returns true;
// false when nothing was saved (the user was told why). A name longer than GROUP_NAME_MAX is
// cut.
bool SaveGroup(HWND owner, const char *name, LONG count, const ListPair &members);
// Removes the named groups (records of names with their terminators) and every member that
// names one of them; true when the file was rewritten. No group file: false, silently.
bool RemoveGroups(const RecList *names);
// Fills the (already emptied) member lists with the stored group named by a short group line
// (the text after its last tab); true and the name in `name` when the group was found.
bool LoadGroup(const char *shortGroupLine, const ListPair &members, char *name, size_t nameSize);

#endif
