// Key groups on Windows: the group file's paths, its rewrite, the group dialog's file
// operations and the key selection dialog's confirm. The record format and the copy passes
// are in group_file.h and group_passes.h.
//
// Paths: BuildGroupFilePaths (from GroupDefDir) before SaveGroup, RemoveGroups and LoadGroup;
// the group list fill does it, and the group dialog always lists groups before it saves,
// deletes or loads one. GetSelectedKeys builds its own copy of the group file's path.
//
// Every change of the group file is a rewrite: the group file is copied record by record
// into the temporary file (TEMPDEF.QEL, beside it), which then takes the group file's place
// in one step (a move that replaces it), so that either the old or the new file is there
// whatever fails. The old file stays, and the temporary one is deleted, when the copy met
// damage, a write (or the flush and close) failed or the move failed; a group file that
// exists but could not be opened (the user cancelled the retry prompt) is not replaced.
#ifndef QEL_GROUPS_GROUPS_H
#define QEL_GROUPS_GROUPS_H

#include <stdio.h>
#include <windows.h>
#include "groups/group_passes.h"
#include "qelw2x_32.h"

enum { LIST_LINE_SIZE = 512 };    // a line of the key and group lists

extern const char GroupFileName[];   // "GROUPDEF.QEL"
extern const char TempFileName[];    // "TEMPDEF.QEL"

// The group file's paths, rebuilt from GroupDefDir (a directory of exactly 3 characters, a
// drive root like c:\, gets no separator; a longer one gets one backslash even if it ends in one).
struct GroupFileState {
    char GroupFilePath[GROUP_FILE_PATH_SIZE];
    char TempFilePath[GROUP_TEMP_PATH_SIZE];
};
extern GroupFileState GroupFile;
void BuildGroupFilePaths(const FrontEndOptions *options);                 // both paths
void MakeGroupFilePath(char *out, size_t size, const char *dir, const char *fileName); // cut to fit

// ---- one group operation at a time ----

// Set while the group definition dialog is open or FlagKeyMembers runs: both rewrite the
// group file, and the dialog's message loop lets the program call in again.
extern LONG GroupsBusy;

// Waits for GroupsBusy with the busy prompt (owned by owner, which may be null) and takes
// it: QEL_OK, or QEL_GROUPS_BUSY_CANCELLED when the user cancelled.
LONG WaitForGroupsBusy(HWND owner);
void ReleaseGroupsBusy(void);

// ---- the rewrite ----

// A copy pass run by RewriteGroupFile: in is null when there is no group file yet. Setting
// *replace to false keeps the old file (the copy changed nothing).
typedef CopyResult (*GroupCopyPass)(GroupReader *in, FILE *out, void *context, bool *replace);

enum RewriteResult {
    REWRITE_DONE = 0,         // the group file now holds the copy
    REWRITE_KEPT,             // the pass changed nothing; the old file stays
    REWRITE_NO_GROUP_FILE,    // there is no group file, and the operation needs one
    REWRITE_GROUP_FILE_HELD,  // the group file exists but could not be opened
    REWRITE_NO_TEMP_FILE,     // the temporary file could not be opened (the user was told)
    REWRITE_DAMAGED,          // the group file did not end cleanly
    REWRITE_WRITE_FAILED,     // a write, the flush or the close of the temporary file failed
    REWRITE_NOT_REPLACED,     // the temporary file could not take the group file's place
    REWRITE_NO_MEMORY,        // the new records could not be built
};

// The rewrite on GroupFile's paths. groupFileNeeded: a missing group file ends it with
// REWRITE_NO_GROUP_FILE; otherwise the pass runs with no input.
RewriteResult RewriteGroupFile(bool groupFileNeeded, GroupCopyPass pass, void *context);
// The end of a rewrite whose copy went to out (the temporary file): closes it and puts it in
// the group file's place, or deletes it and keeps the old file (the copy failed, or replace
// is false). For a caller that opens the two files itself.
RewriteResult FinishGroupRewrite(FILE *out, CopyResult copied, bool replace);
// Puts the closed temporary file in the group file's place; when that fails the temporary
// file is deleted and the group file stays as it was.
bool ReplaceGroupFile(void);
// Tells the user that the group file was not changed, and why (no owner window). Results
// that need no word (done, kept, no group file, the temporary file already reported) show
// nothing.
void ReportGroupFileNotChanged(RewriteResult result);

// ---- the dialogs' operations ----

// The key selection dialog's confirm: reads the lines selected in the shown list (LB_GETSEL),
// collects key lines (a continuation line stands for the key line above it, cut before the
// expiry column) into selectedKeys (already started by the caller) without duplicates, expands
// the chosen group lines from the group file of options->GroupDefDir, and returns the number
// of selected lines (expanded keys not counted).
LONG GetSelectedKeys(HWND detailsList, HWND shortList, bool detailsShown,
                     const FrontEndOptions *options, RecList *selectedKeys);

// The group dialog's file operations, on GroupFile's paths as the last BuildGroupFilePaths left them.
// SaveGroup writes the group from the two member lists (WriteGroupDef: line i of each; a short line
// beginning with "g" is a member group, one beginning with a blank is not stored, else a key), tells
// the user where it was saved ("Group: " + name + "\nHas been saved in group file:\n" + path,
// caption "QEL Message", MB_OK, owned by owner) and returns true; false when nothing was saved (the
// caller then skips its refill and its on-saved callback). A name longer than GROUP_NAME_MAX is cut.
bool SaveGroup(HWND owner, const char *name, LONG count, HWND lowerDetails, HWND lowerShort);
// Removes the named groups (records of names with their terminators) and every member that
// names one of them; true when the file was rewritten. No group file: false, silently.
bool RemoveGroups(const RecList *names);
// Fills the (already emptied) member lists with the stored group named by a short group line
// (the text after its last tab); true and the name in `name` when the group was found.
bool LoadGroup(const char *shortGroupLine, HWND lowerDetails, HWND lowerShort, char *name, size_t nameSize);

// Line i of a list box, cut to fit size bytes; false (and an empty text) when there is none.
bool GetListLine(HWND list, LONG i, char *line, size_t size);

// AddGroupName in the shape of the group dialog's callbacks, which give nothing back: the
// key selection dialog hands it to StartKeyGroups as on-saved, with DeleteGroup as on-deleted.
void CALLBACK KeySelGroupSaved(const char *groupName);

#endif
