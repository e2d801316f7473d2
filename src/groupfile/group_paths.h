// The group file's and the temporary file's paths, library-wide, made from the GroupDefDir
// setting: a directory of exactly 3 characters (a drive root like c:\) gets no separator, a
// longer one gets one backslash even if it ends in one; each path is cut to its buffer.
//
// The group list fill builds them (BuildGroupFilePaths) before it reads the file, as does
// FlagKeyMembers; the group dialog always lists groups before it saves, deletes or loads one,
// so its file operations use the paths as the last fill left them.
#ifndef QEL_GROUPFILE_GROUP_PATHS_H
#define QEL_GROUPFILE_GROUP_PATHS_H

#include <stddef.h>
#include "groupfile/group_file.h"
#include "qelw2x_32.h"

extern const char GroupFileName[];   // "GROUPDEF.QEL"
extern const char TempFileName[];    // "TEMPDEF.QEL"

// Library-wide state of the group file.
struct GroupFileState {
    // The settings pointer of the key lists: the settings last given to KeySel,
    // StartKeyGroups, FillListBoxWithGroups or FlagKeyMembers. A later key list fill that
    // lists the groups finds the group file through its GroupDefDir; it lives here, with the
    // paths made from it, since FlagKeyMembers, which stores it too, works on the file alone.
    const FrontEndOptions *KeySelOptions;
    char GroupFilePath[GROUP_FILE_PATH_SIZE];
    char TempFilePath[GROUP_TEMP_PATH_SIZE];
};
extern GroupFileState GroupFile;

// Both paths from the settings' GroupDefDir (none: the current directory's files).
void BuildGroupFilePaths(const FrontEndOptions *options);
// One path of a file in a directory, cut to fit size bytes.
void MakeGroupFilePath(char *out, size_t size, const char *dir, const char *fileName);

#endif
