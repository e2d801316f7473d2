// The group file's and the temporary file's paths, made from the GroupDefDir setting.
#include <string.h>
#include "groupfile/group_paths.h"

enum { DRIVE_ROOT_LENGTH = 3 };   // "c:\": a directory that already ends in its separator

const char GroupFileName[] = "GROUPDEF.QEL";
const char TempFileName[] = "TEMPDEF.QEL";

GroupFileState GroupFile;

// Appends text to the NUL-terminated out, cutting it to fit size bytes.
static void Append(char *out, size_t size, const char *text)
{
    size_t used = strnlen(out, size - 1);
    size_t n = strnlen(text, size - 1 - used);
    memcpy(out + used, text, n);
    out[used + n] = '\0';
}

void MakeGroupFilePath(char *out, size_t size, const char *dir, const char *fileName)
{
    if (size == 0)
        return;
    out[0] = '\0';
    if (!dir)
        dir = "";
    Append(out, size, dir);
    if (strlen(dir) != DRIVE_ROOT_LENGTH)
        Append(out, size, "\\");
    Append(out, size, fileName);
}

void BuildGroupFilePaths(const FrontEndOptions *options)
{
    const char *dir = options ? options->GroupDefDir : NULL;
    MakeGroupFilePath(GroupFile.GroupFilePath, sizeof GroupFile.GroupFilePath, dir, GroupFileName);
    MakeGroupFilePath(GroupFile.TempFilePath, sizeof GroupFile.TempFilePath, dir, TempFileName);
}
