// The group lines of the key lists: one line per group in each list of a pair, before the
// keys. On the way, member keys whose expiry date has come are marked "exp" in the group
// file, and groups that hold an old key are labelled "groupx".
#include <string.h>
#include "common/clock.h"
#include "common/notify.h"
#include "groupfile/group_paths.h"
#include "groupfile/group_rewrite.h"
#include "keylists/group_lines.h"
#include "keylists/key_list.h"
#include "keyring/reader.h"

static const char OldKeysText[] =
    "Groups labelled groupx contain expired or disabled keys,\n"
    "Please replace or delete those keys before you use the group";
static const char OldKeysCaption[] = "Old Keys In Groups";

// The pair being filled: once it refuses a line, no more groups are added.
struct GroupLines {
    ListPair lists;
    bool full;
};

static void AddGroupLines(void *context, const char *name, bool holdsOldKey)
{
    GroupLines *lines = (GroupLines *)context;
    if (lines->full)
        return;
    char details[LIST_LINE_SIZE], shortLine[LIST_LINE_SIZE];
    FormatGroupLines(name, holdsOldKey, details, shortLine);
    lines->full = !ListPairAdd(lines->lists, details, shortLine);
}

struct MarkContext {
    const char *searchText;
    GroupLines lines;
    bool anyOld;                  // a group, listed or not, holds an old key
};

// Lists the groups and copies the file with the new marks when there is a temporary file;
// the old file stays when the copy is not whole.
static CopyResult MarkPass(GroupReader *in, FILE *out, void *context, bool *replace)
{
    MarkContext *mark = (MarkContext *)context;
    char today[QEL_DATE_TEXT_SIZE];
    FormatDateInto(QelNow(), today);
    ListHold hold = HoldListPair(mark->lines.lists);
    CopyResult copied = MarkOldKeys(in, out, mark->searchText, today, AddGroupLines, &mark->lines, &mark->anyOld);
    ReleaseListPair(mark->lines.lists, hold);
    return copied;
}

LONG ListGroupLines(const ListPair &lists, const char *searchText, const FrontEndOptions *options)
{
    if (!options)
        return QEL_GROUPS_NO_FILE;  // no directory to find it in
    BuildGroupFilePaths(options);
    MarkContext mark = {searchText, {lists, false}, false};
    // without the temporary file the groups are listed all the same; only the marks are lost
    RewriteResult result = RewriteGroupFile(REWRITE_NEEDS_GROUP_FILE | REWRITE_TEMP_OPTIONAL, MarkPass, &mark);
    if (result == REWRITE_NO_GROUP_FILE || result == REWRITE_GROUP_FILE_HELD)
        return QEL_GROUPS_NO_FILE;
    if (mark.anyOld)
        QelMessage(NULL, OldKeysText, OldKeysCaption, QEL_MB_OK);
    return QEL_GROUPS_LISTED;
}

extern "C" LONG WINAPI FillListBoxWithGroups(HWND window, HWND detailsList, HWND shortList,
                                             const KeyringList *keyringList, const char *searchText,
                                             const FrontEndOptions *settings)
{
    (void)window;       // nothing is owned: the one message has no owner
    (void)keyringList;  // groups are read from the group file alone
    if (!settings)
        return QEL_GROUPS_NO_FILE;
    GroupFile.KeySelOptions = settings;  // kept for the key list fills that follow
    ListPair lists = {{detailsList, shortList}};
    return ListGroupLines(lists, searchText, settings);
}
