// FillListBoxWithGroups: one line per group in each of the two key lists, before the keys.
// On the way, member keys whose expiry date has come are marked "exp" in the group file,
// and groups that hold an old key are labelled "groupx".
#include <string.h>
#include "common/clock.h"
#include "common/fileopen.h"
#include "common/notify.h"
#include "groups/groups.h"
#include "keyring/reader.h"
#include "keysel/keysel.h"

static const char OldKeysText[] =
    "Groups labelled groupx contain expired or disabled keys,\n"
    "Please replace or delete those keys before you use the group";
static const char OldKeysCaption[] = "Old Keys In Groups";

// The two lists, kept line for line: once either refuses a line, no more groups are added.
struct GroupLists {
    HWND details, shortList;
    bool full;
};

// "group " or "groupx", the label's last character telling whether the group holds old keys.
static const char *GroupLabel(bool holdsOldKey)
{
    return holdsOldKey ? "groupx" : "group ";
}

static void AddGroupLines(void *context, const char *name, bool holdsOldKey)
{
    GroupLists *lists = (GroupLists *)context;
    if (lists->full)
        return;
    char details[LIST_LINE_SIZE], shortLine[LIST_LINE_SIZE];
    snprintf(details, sizeof details, "\t\t\t%s\t%s", GroupLabel(holdsOldKey), name);
    snprintf(shortLine, sizeof shortLine, "%s\t%s", GroupLabel(holdsOldKey), name);
    LRESULT at = SendMessageA(lists->details, LB_ADDSTRING, 0, (LPARAM)details);
    if (at == LB_ERR || at == LB_ERRSPACE) {
        lists->full = true;
        return;
    }
    LRESULT shortAt = SendMessageA(lists->shortList, LB_ADDSTRING, 0, (LPARAM)shortLine);
    if (shortAt == LB_ERR || shortAt == LB_ERRSPACE) {
        SendMessageA(lists->details, LB_DELETESTRING, (WPARAM)at, 0);
        lists->full = true;
    }
}

// Lists the groups of the open group file and, when out is open, copies the file into it
// with the new marks and puts the copy in the group file's place (the old file stays when
// the copy is not whole). Whether any group, listed or not, holds an old key.
static bool ListGroups(FILE *in, FILE *out, const char *searchText, GroupLists *lists)
{
    char today[QEL_DATE_TEXT_SIZE];
    FormatDateWide(QelNow(), today);
    GroupReader reader;
    GroupReaderFromStream(&reader, in);
    bool anyOld = false;
    CopyResult copied = MarkOldKeys(&reader, out, searchText, today, AddGroupLines, lists, &anyOld);
    fclose(in);  // before the copy may take its place
    if (out)
        FinishGroupRewrite(out, copied, true);
    return anyOld;
}

extern "C" LONG WINAPI FillListBoxWithGroups(HWND window, HWND detailsList, HWND shortList,
                                             const KeyringList *keyringList, const char *searchText,
                                             const FrontEndOptions *settings)
{
    (void)window;       // nothing is owned: the one message has no owner
    (void)keyringList;  // groups are read from the group file alone
    if (!settings)
        return QEL_GROUPS_NO_FILE;  // no directory to find it in
    KeySelDialog.KeySelOptions = settings;
    BuildGroupFilePaths(settings);
    FILE *in = OpenFileWithRetry(GroupFile.GroupFilePath, "rb");
    if (!in)
        return QEL_GROUPS_NO_FILE;
    // without the temporary file the groups are listed all the same; only the marks are lost
    FILE *out = OpenFileWithRetry(GroupFile.TempFilePath, "wb");
    GroupLists lists = {detailsList, shortList, false};
    ListHold detailsHold = HoldList(detailsList), shortHold = HoldList(shortList);
    bool anyOld = ListGroups(in, out, searchText, &lists);
    ReleaseList(detailsList, detailsHold);
    ReleaseList(shortList, shortHold);
    if (anyOld)
        QelMessage(NULL, OldKeysText, OldKeysCaption, QEL_MB_OK);
    return QEL_GROUPS_LISTED;
}
