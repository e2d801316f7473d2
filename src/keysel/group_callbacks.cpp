// The key selection dialog's on-saved and on-deleted callbacks (AddGroupName, DeleteGroup),
// which the group definition dialog calls while it runs over the key selection dialog.
//
// They reach the key selection dialog's lists through its state. That state keeps its
// handles after the dialog has closed, and a window made since may have been given one of
// them: so the lists are touched only while KeySel runs (KeySelBusy) and its dialog is a
// window whose details and short lists are still those handles. Called at any other time
// (the main program may hand them to StartKeyGroups itself) they do nothing.
#include <string.h>
#include "common/busy.h"
#include "common/fileopen.h"
#include "groupfile/group_file.h"
#include "keylines/line_columns.h"
#include "keyring/reader.h"
#include "keysel/group_callbacks.h"
#include "keysel/keysel.h"
#include "resources/resource.h"

static bool KeySelListsOpen(void)
{
    const KeySelDialogState &d = KeySelDialog;
    const HWND details = d.Lists.list[FORM_DETAILS], shortList = d.Lists.list[FORM_SHORT];
    return KeySelBusy && d.Dialog && IsWindow(d.Dialog) && details && shortList &&
           GetDlgItem(d.Dialog, IDC_KEYSEL_DETAILS) == details && GetDlgItem(d.Dialog, IDC_KEYSEL_SHORT) == shortList;
}

// The group lines come first whenever the show-groups bit is set (the group dialog sets
// it), so a saved group shows at its place in the file; the name itself is not needed.
extern "C" LONG WINAPI AddGroupName(const char *groupName)
{
    (void)groupName;
    if (!KeySelListsOpen())
        return QEL_KEYS_RING_NOT_OPENED;  // no lists to fill
    ListPairReset(KeySelDialog.Lists);
    return RefillKeySelLists(OwnerWindow);
}

void CALLBACK KeySelGroupSaved(const char *groupName)
{
    AddGroupName(groupName);
}

// A short group line ("group \tNAME") of exactly this name.
static bool IsGroupLineOf(const char *shortLine, const char *name)
{
    return KindOfShortLine(shortLine) == SHORT_LINE_GROUP &&
           strcmp(shortLine + TabFieldStart(shortLine, SHORT_COLUMN_USER_ID), name) == 0;
}

// Takes the first group line of that name (exactly, case-sensitive) out of both lists.
extern "C" void WINAPI DeleteGroup(const char *groupName)
{
    // a name longer than any record holds names no listed group; nor can a line cut to the
    // buffer end in one
    if (!groupName || strnlen(groupName, GROUP_TEXT_MAX + 1) > GROUP_TEXT_MAX || !KeySelListsOpen())
        return;
    const ListPair &lists = KeySelDialog.Lists;
    int count = ListPairCount(lists);
    char line[LIST_LINE_SIZE];
    for (int i = 0; i < count && ReadPairLine(lists, FORM_SHORT, i, line); i++) {
        if (IsGroupLineOf(line, groupName)) {
            ListPairDelete(lists, i);
            return;
        }
    }
}
