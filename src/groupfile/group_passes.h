// What is done with the records of a group file: the copy passes of a rewrite, reading one
// group's members, and the expansion of chosen groups into their keys. Platform-free.
//
// A rewrite copies the group file (a reader, or none when there is no file yet) record by
// record into the temporary file, changing, dropping or inserting records on the way. Each
// copy pass reports COPY_DONE only when the group file ended cleanly and every write
// succeeded; on COPY_DAMAGED or COPY_WRITE_FAILED it stops at once (the marking pass alone
// reads on after a failed write, to list every group), and the caller must keep the old
// file, since the copy lacks whatever stood behind the fault.
#ifndef QEL_GROUPFILE_GROUP_PASSES_H
#define QEL_GROUPFILE_GROUP_PASSES_H

#include "groupfile/group_file.h"
#include "groupfile/name_table.h"
#include "qelw2x_32.h"

enum CopyResult {
    COPY_DONE = 0,
    COPY_DAMAGED,         // the group file did not end cleanly
    COPY_WRITE_FAILED,    // a write to the output failed
};

// Saving a group: every header named `name` (exactly, case-sensitive) is replaced by the
// definition (ready records, its header first) and the members that followed it are
// dropped; the definition is appended when no header had the name, and is the whole file
// when there is none (in null).
CopyResult CopyReplacingGroup(GroupReader *in, FILE *out, const char *name, const GroupDef *def);

// Removing groups: the groups named in `names` go with their members, and so does every
// group member that names one of them; a group left empty keeps its header.
CopyResult CopyRemovingGroups(GroupReader *in, FILE *out, const NameTable *names);

// Listing groups with their old keys. Every group whose name holds the search text (both
// lower-cased; a null or empty search text lists all) is handed to addLine once its members
// are read, with whether it holds an old key: a key member whose status is "exp", "rev",
// "rem" or "dis", or whose expiry date (not "Never") is `today` ("YYYY/MM/DD") or earlier;
// the latter is marked "exp" on the way. Continuation lines are not judged. With an output
// stream every record, marked or not, is copied to it; without one the file is only read.
// A failed write ends the copy, not the listing: COPY_WRITE_FAILED comes once the file is read.
// anyOld is set when any key member anywhere is old, listed or not.
typedef void (*GroupLineFn)(void *context, const char *name, bool holdsOldKey);
CopyResult MarkOldKeys(GroupReader *in, FILE *out, const char *searchText, const char *today,
                       GroupLineFn addLine, void *context, bool *anyOld);

// Flagging a key's members: in every key member whose text begins with the same ten
// characters as keyLine (its key ID), the first characters of status (at most three, no
// terminator) are written over the status field. changed is set when a record matched.
CopyResult FlagKeyMembersPass(GroupReader *in, FILE *out, const char *keyLine, const char *status,
                              bool *changed);

// Loading a group: hands the text of each member of the first group named `name` to
// member(). found is set when the group was there. Returns how the reading ended.
typedef void (*GroupMemberFn)(void *context, const char *text);
GroupRead ReadGroupMembers(GroupReader *in, const char *name, GroupMemberFn member, void *context,
                           bool *found);

// ---- expanding chosen groups ----

enum ExpandResult {
    EXPAND_DONE = 0,
    EXPAND_NO_MEMORY,     // the file could not be held in memory: nothing was expanded
    EXPAND_KEYS_LOST,     // a member key could not be added to selectedKeys for want of memory
};

// Adds to selectedKeys (with FindAddTail, so no line twice) the key members of the groups
// named in chosenNames (records holding a name and its terminator), then of their member
// groups, and so on: breadth-first, each group at most once and by the first header of its
// name; within one generation groups come in file order, and members in their order.
// Members that are continuation lines or have an old status are left out; each key line is
// cut before its expiry column. Records behind damage in the file are not read.
//
// The file is read once, into memory, and expanded from there: the cost is that of reading
// it, whatever the nesting depth. `bytes` is changed in place (each record's last byte
// becomes its terminator, key lines are cut).
ExpandResult ExpandGroupsInMemory(unsigned char *bytes, size_t size, const RecList *chosenNames,
                                  RecList *selectedKeys);
// The same for a file open for reading.
ExpandResult ExpandGroups(FILE *groupFile, const RecList *chosenNames, RecList *selectedKeys);

#endif
