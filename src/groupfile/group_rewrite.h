// Every change of the group file is a rewrite: the group file is copied record by record
// into the temporary file (TEMPDEF.QEL, beside it), which then takes the group file's place
// in one step (a move that replaces it), so that either the old or the new file is there
// whatever fails. The old file stays, and the temporary one is deleted, when the copy met
// damage, a write (or the flush and close) failed or the move failed; a group file that
// exists but could not be opened (the user cancelled the retry prompt) is not replaced.
// Both files are opened and closed by RewriteGroupFile, on GroupFile's paths.
#ifndef QEL_GROUPFILE_GROUP_REWRITE_H
#define QEL_GROUPFILE_GROUP_REWRITE_H

#include <stdio.h>
#include "groupfile/group_passes.h"

// A copy pass run by RewriteGroupFile: in is null when there is no group file yet, out null
// when the temporary file is optional and could not be opened (the pass then only reads).
// Setting *replace to false keeps the old file (the copy changed nothing).
typedef CopyResult (*GroupCopyPass)(GroupReader *in, FILE *out, void *context, bool *replace);

enum RewriteResult {
    REWRITE_DONE = 0,         // the group file now holds the copy
    REWRITE_KEPT,             // the pass changed nothing, or had no temporary file; the old file stays
    REWRITE_NO_GROUP_FILE,    // there is no group file, and the operation needs one
    REWRITE_GROUP_FILE_HELD,  // the group file exists but could not be opened
    REWRITE_NO_TEMP_FILE,     // the temporary file could not be opened (the user was told)
    REWRITE_DAMAGED,          // the group file did not end cleanly
    REWRITE_WRITE_FAILED,     // a write, the flush or the close of the temporary file failed
    REWRITE_NOT_REPLACED,     // the temporary file could not take the group file's place
    REWRITE_NO_MEMORY,        // the new records could not be built
};

// What a rewrite needs.
enum RewriteNeeds {
    REWRITE_ANY = 0,
    REWRITE_NEEDS_GROUP_FILE = 1,   // a missing group file ends it with REWRITE_NO_GROUP_FILE
    REWRITE_TEMP_OPTIONAL = 2,      // without a temporary file the pass runs all the same, only
                                    // reading, and nothing is said
};

// The rewrite on GroupFile's paths: opens the group file (if any) and the temporary file, runs
// the pass, closes both, and puts the copy in the group file's place or deletes it.
RewriteResult RewriteGroupFile(int needs, GroupCopyPass pass, void *context);
// Tells the user that the group file was not changed, and why (no owner window). Results
// that need no word (done, kept, no group file, the temporary file already reported) show
// nothing.
void ReportGroupFileNotChanged(RewriteResult result);

#endif
