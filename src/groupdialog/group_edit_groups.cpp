// Save Group, Clear Group, Edit Group and Delete Group: the group in the lower lists stored,
// emptied or loaded, and groups deleted from the upper lists and the group file.
#include <stdlib.h>
#include <string.h>
#include "common/alloc.h"
#include "common/notify.h"
#include "groupdialog/group_dialog.h"
#include "groupdialog/group_store.h"
#include "groupfile/group_file.h"
#include "keylines/line_columns.h"
#include "resources/resource.h"

static const char NoNameText[] = "Please enter a Group Name to save a group.";
static const char NoMembersText[] = "You cannot save a group that contains no keys.";
static const char SaveCaption[] = "Save Group";
static const char ClearHint[] = "The Clear Group button \nclears the Group Name \nand all group member entries.";
static const char ClearCaption[] = "Clear Group";
static const char NoGroupChosen[] = "Please select a group in the upper box.";
static const char SeveralChosen[] = "Please select only one group to edit.";
static const char NotAGroup[] = "Please select a group item to edit a group.";
static const char EditCaption[] = "Edit Group";
static const char NothingToDelete[] = "Please select one or more \ngroup items in the upper box.";
static const char NoGroupToDelete[] = "Please select one or more group items in the upper box.";
static const char DeleteCaption[] = "Delete Group";

enum { NAME_LIST_BLOCK_SIZE = 1024 };

// The lines of the form's own lower list.
static LONG LowerLineCount(HWND form)
{
    LRESULT n = SendDlgItemMessageA(form, IDC_GROUPS_LOWER, LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? 0 : (LONG)n;
}

static bool IsGroupLine(const char *shortLine)
{
    return KindOfShortLine(shortLine) == SHORT_LINE_GROUP;
}

// Empties both lower lists and both Group Name fields.
static void ClearGroup(void)
{
    ListPairReset(LowerLists());
    SetGroupName("");
}

// ---- Save Group ----

// After a save the upper lists show the group at its place, with the last search.
void SaveGroupCommand(HWND form)
{
    GroupDialogState &g = GroupDialog;
    char name[GROUP_NAME_SIZE];  // a longer name is cut
    GetDlgItemTextA(form, IDC_GROUPS_NAME, name, sizeof name);
    if (!name[0]) {
        QelMessage(form, NoNameText, SaveCaption, MB_OK);
        return;
    }
    LONG count = LowerLineCount(form);
    if (count == 0) {
        QelMessage(form, NoMembersText, SaveCaption, MB_OK);
        return;
    }
    if (SaveGroup(form, name, count, LowerLists())) {
        RefillUpperLists(form, g.GroupSearchText);
        if (g.OnGroupSaved)
            g.OnGroupSaved(name);
    }
    g.Modified = false;  // also after a save that failed: the user has been told
}

// ---- Clear Group ----

void ClearGroupCommand(HWND form)
{
    char name[GROUP_FIELD_TEXT_SIZE];
    GetDlgItemTextA(form, IDC_GROUPS_NAME, name, sizeof name);
    if (LowerLineCount(form) == 0 && !name[0]) {
        QelMessage(form, ClearHint, ClearCaption, MB_OK);
        return;
    }
    if (GroupDialog.Modified)
        AskToSaveGroup(form);
    ClearGroup();
    GroupDialog.Modified = false;
}

// ---- Edit Group ----

// The one group line chosen in the shown upper list, as its short line; false (after
// telling the user) when there is not exactly one.
static bool ChosenGroupLine(char *shortLine)
{
    const ListPair upper = UpperLists();
    HWND list = ShownList(upper);
    int count;
    int *lines = SelectedLines(list, &count);
    int line = count > 0 ? lines[0] : -1;
    QelFree(lines);
    if (count == 0) {
        QelMessage(NULL, NoGroupChosen, EditCaption, MB_OK);
        return false;
    }
    if (count > 1) {
        QelMessage(NULL, SeveralChosen, EditCaption, MB_OK);
        return false;
    }
    ReadPairLine(upper, FORM_SHORT, line, shortLine);
    if (!IsGroupLine(shortLine)) {
        QelMessage(NULL, NotAGroup, EditCaption, MB_OK);
        return false;
    }
    SendMessageA(list, LB_SETSEL, FALSE, (LPARAM)line);
    return true;
}

// The line is read before the save question: a save fills the upper lists again.
void EditGroupCommand(HWND form)
{
    GroupDialogState &g = GroupDialog;
    char shortLine[LIST_LINE_SIZE];
    if (!ChosenGroupLine(shortLine))
        return;
    if (g.Modified)
        AskToSaveGroup(form);
    ClearGroup();
    char name[GROUP_FIELD_TEXT_SIZE];
    if (LoadGroup(shortLine, LowerLists(), name, sizeof name))
        SetGroupName(name);
    g.Modified = false;
}

// ---- Delete Group ----

// Takes the chosen group lines out of both upper lists, their names into names; the number
// taken. Key lines stay.
static int TakeChosenGroups(const ListPair &upper, RecList *names)
{
    GroupDialogState &g = GroupDialog;
    int count, deleted = 0;
    int *lines = SelectedLines(ShownList(upper), &count);
    for (int k = 0; k < count; k++) {
        int line = lines[k] - deleted;
        char shortLine[LIST_LINE_SIZE];
        ReadPairLine(upper, FORM_SHORT, line, shortLine);
        if (!IsGroupLine(shortLine))
            continue;
        const char *name = ShortGroupName(shortLine);
        AddRecAtTail(names, name, (LONG)strlen(name) + 1);
        ListPairDelete(upper, line);
        if (g.OnGroupDeleted)
            g.OnGroupDeleted(name);
        deleted++;
    }
    QelFree(lines);
    return deleted;
}

// No confirmation; the lower lists stay, so a group being edited can be saved again.
void DeleteGroupCommand(void)
{
    const ListPair upper = UpperLists();
    if (!HasSelection(ShownList(upper))) {
        QelMessage(NULL, NothingToDelete, DeleteCaption, MB_OK);
        return;
    }
    RecList names;
    StartList(&names, NAME_LIST_BLOCK_SIZE);
    if (TakeChosenGroups(upper, &names) == 0)
        QelMessage(NULL, NoGroupToDelete, DeleteCaption, MB_OK);
    else
        RemoveGroups(&names);
    FreeList(&names);
}
