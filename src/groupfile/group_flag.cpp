// FlagKeyMembers: a key's new status written into its member records, in every group, in
// one rewrite of the group file.
#include <string.h>
#include "common/busy.h"
#include "common/text.h"
#include "groupfile/group_paths.h"
#include "groupfile/group_rewrite.h"
#include "keylines/key_lines.h"

struct FlagContext {
    char keyId[KEY_ID_LENGTH + 1];
    const char *status;
};

// The copy replaces the group file only when a member record took the status.
static CopyResult FlagPass(GroupReader *in, FILE *out, void *context, bool *replace)
{
    const FlagContext *flag = (const FlagContext *)context;
    bool changed = false;
    CopyResult copied = FlagKeyMembersPass(in, out, flag->keyId, flag->status, &changed);
    *replace = changed;
    return copied;
}

// A group file that could not be opened needs no word: it is missing, or the user has just
// cancelled the retry prompt. A copy that could not take its place is reported.
static void ReportUnflagged(RewriteResult result)
{
    if (result != REWRITE_GROUP_FILE_HELD)
        ReportGroupFileNotChanged(result);
}

extern "C" LONG WINAPI FlagKeyMembers(const RecNode *key, const char *status, LONG spare,
                                      const FrontEndOptions *settings)
{
    (void)spare;
    if (!key || !key->Data || !status || !settings)
        return QEL_FLAG_UNCHANGED;
    if (WaitForBusy(GUARD_KEY_GROUPS, NULL) != QEL_OK)
        return QEL_GROUPS_BUSY_CANCELLED;
    FlagContext flag;
    CopyText(flag.keyId, key->Data, sizeof flag.keyId);  // the key ID the record begins with
    flag.status = status;
    GroupFile.KeySelOptions = settings;  // kept for the key list fills that follow
    BuildGroupFilePaths(settings);
    RewriteResult result = RewriteGroupFile(REWRITE_NEEDS_GROUP_FILE, FlagPass, &flag);
    ReportUnflagged(result);
    ReleaseBusy(GUARD_KEY_GROUPS);
    return result == REWRITE_DONE ? QEL_FLAG_CHANGED : QEL_FLAG_UNCHANGED;
}
