// The rewrite of the group file: copy into the temporary file, then one move that puts it
// in the group file's place, or nothing at all.
#include <string.h>
#include "common/fileopen.h"
#include "common/notify.h"
#include "groupfile/group_paths.h"
#include "groupfile/group_rewrite.h"

enum { GROUP_MESSAGE_SIZE = 1024 };

static const char ErrorCaption[] = "Key Group Error";

// Shows parts one after another (a null part ends them) with the error caption, no owner.
static void ShowGroupError(const char *const *parts)
{
    char text[GROUP_MESSAGE_SIZE] = "";
    for (; *parts; parts++)
        strncat(text, *parts, sizeof text - 1 - strlen(text));
    QelMessage(NULL, text, ErrorCaption, QEL_MB_OK);
}

static void ReportNoTempFile(void)
{
    const char *parts[] = {"Cannot open temporary group file: \n", GroupFile.TempFilePath, NULL};
    ShowGroupError(parts);
}

void ReportGroupFileNotChanged(RewriteResult result)
{
    const char *cause;
    switch (result) {
    case REWRITE_GROUP_FILE_HELD: cause = "Cannot open the group file."; break;
    case REWRITE_DAMAGED:         cause = "The group file is damaged."; break;
    case REWRITE_WRITE_FAILED:    cause = "Cannot write the temporary group file."; break;
    case REWRITE_NOT_REPLACED:    cause = "Cannot replace the group file."; break;
    case REWRITE_NO_MEMORY:       cause = "Not enough memory."; break;
    default:                      return;  // done, kept, nothing to change, or told already
    }
    const char *parts[] = {cause, "\nThe group file was not changed: \n", GroupFile.GroupFilePath, NULL};
    ShowGroupError(parts);
}

// Puts the closed temporary file in the group file's place; when that fails the temporary
// file is deleted and the group file stays as it was.
static bool ReplaceGroupFile(void)
{
    if (MoveFileExA(GroupFile.TempFilePath, GroupFile.GroupFilePath,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(GroupFile.TempFilePath);
    return false;
}

// A path that names something, whether or not it can be opened.
static bool Exists(const char *path)
{
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return true;
    DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// The written copy flushed and closed; false when any of it failed.
static bool CloseCopy(FILE *out)
{
    bool flushed = fflush(out) == 0;
    return fclose(out) == 0 && flushed;
}

static RewriteResult RewriteResultOf(CopyResult copied)
{
    switch (copied) {
    case COPY_DONE:    return REWRITE_DONE;
    case COPY_DAMAGED: return REWRITE_DAMAGED;
    default:           return REWRITE_WRITE_FAILED;
    }
}

// The group file, or why there is none to read: null with REWRITE_DONE when it is missing and
// the rewrite can do without it.
static FILE *OpenGroupFile(int needs, RewriteResult *why)
{
    *why = REWRITE_DONE;
    FILE *in = OpenFileWithRetry(GroupFile.GroupFilePath, "rb");
    if (!in && Exists(GroupFile.GroupFilePath))
        *why = REWRITE_GROUP_FILE_HELD;
    else if (!in && (needs & REWRITE_NEEDS_GROUP_FILE))
        *why = REWRITE_NO_GROUP_FILE;
    return in;
}

// The pass over the open files; the group file is closed before the copy may take its place.
static CopyResult RunPass(FILE *in, FILE *out, GroupCopyPass pass, void *context, bool *replace)
{
    GroupReader reader;
    if (in)
        GroupReaderFromStream(&reader, in);
    *replace = true;
    CopyResult copied = pass(in ? &reader : NULL, out, context, replace);
    if (in)
        fclose(in);
    return copied;
}

RewriteResult RewriteGroupFile(int needs, GroupCopyPass pass, void *context)
{
    RewriteResult why;
    FILE *in = OpenGroupFile(needs, &why);
    if (why != REWRITE_DONE)
        return why;
    FILE *out = OpenFileWithRetry(GroupFile.TempFilePath, "wb");
    if (!out && !(needs & REWRITE_TEMP_OPTIONAL)) {
        ReportNoTempFile();
        if (in)
            fclose(in);
        return REWRITE_NO_TEMP_FILE;
    }
    bool replace;
    CopyResult copied = RunPass(in, out, pass, context, &replace);
    if (!out)
        return REWRITE_KEPT;  // only read: there was nowhere to copy to

    RewriteResult result = RewriteResultOf(copied);
    if (!CloseCopy(out) && result == REWRITE_DONE)
        result = REWRITE_WRITE_FAILED;
    if (result == REWRITE_DONE && !replace)
        result = REWRITE_KEPT;
    if (result != REWRITE_DONE) {
        DeleteFileA(GroupFile.TempFilePath);
        return result;
    }
    return ReplaceGroupFile() ? REWRITE_DONE : REWRITE_NOT_REPLACED;
}
