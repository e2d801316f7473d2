// Add Keys and Remove Keys: entries copied from the upper lists into the lower ones, and
// taken out of the lower ones, always whole and in both forms.
//
// An entry is a group line, or a key: its first line and one continuation line per further
// user ID. The short lists tell them apart: a short line that begins with a tab or a blank
// goes on the entry above it.
#include <stdlib.h>
#include "common/notify.h"
#include "groups/group_dialog.h"
#include "groups/groups.h"

static const char NothingToAdd[] = "Please select one or more keys in the upper box.";
static const char AlreadyAdded[] = "This group or key ID has already been added to the group.";
static const char NothingToRemove[] = "Please select one or more items in the lower box.";
static const char AddCaption[] = "Add Keys";
static const char RemoveCaption[] = "Remove Keys";

static int LineCount(HWND list)
{
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? 0 : (int)n;
}

// Line i of a short list goes on the entry above it.
static bool IsContinuation(HWND shortList, int i)
{
    char line[LIST_LINE_SIZE];
    GetListLine(shortList, i, line, sizeof line);
    return line[0] == '\t' || line[0] == ' ';
}

// The first line of the entry that line i belongs to.
static int EntryStart(HWND shortList, int i)
{
    while (i > 0 && IsContinuation(shortList, i))
        i--;
    return i;
}

// The line after the entry that begins at line first.
static int EntryEnd(HWND shortList, int first)
{
    int count = LineCount(shortList), i = first + 1;
    while (i < count && IsContinuation(shortList, i))
        i++;
    return i;
}

int *SelectedLines(HWND list, int *count)
{
    *count = 0;
    LRESULT n = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (n == LB_ERR || n <= 0)
        return NULL;
    int *lines = (int *)malloc((size_t)n * sizeof *lines);
    if (!lines)
        return NULL;
    LRESULT got = SendMessageA(list, LB_GETSELITEMS, (WPARAM)n, (LPARAM)lines);
    *count = got == LB_ERR ? 0 : (int)(got < n ? got : n);
    return lines;
}

bool HasSelection(HWND list)
{
    LRESULT n = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    return n != LB_ERR && n > 0;
}

// ---- Add Keys ----

// Deselects the entry that begins at line first in the shown upper list; the line after it.
static int DeselectEntry(HWND list, int first)
{
    int end = EntryEnd(GroupDialog.UpperShort, first);
    for (int i = first; i < end; i++)
        SendMessageA(list, LB_SETSEL, FALSE, (LPARAM)i);
    return end;
}

static void SelectInLowerLists(int line, BOOL select)
{
    SendMessageA(GroupDialog.LowerDetails, LB_SETSEL, select, (LPARAM)line);
    SendMessageA(GroupDialog.LowerShort, LB_SETSEL, select, (LPARAM)line);
}

static void CopyLine(int i)
{
    const GroupDialogState &g = GroupDialog;
    char details[LIST_LINE_SIZE], shortLine[LIST_LINE_SIZE];
    GetListLine(g.UpperDetails, i, details, sizeof details);
    GetListLine(g.UpperShort, i, shortLine, sizeof shortLine);
    SendMessageA(g.LowerDetails, LB_ADDSTRING, 0, (LPARAM)details);
    SendMessageA(g.LowerShort, LB_ADDSTRING, 0, (LPARAM)shortLine);
}

// Copies the entry of line i of the shown upper list to the end of the lower lists, unless
// its first line is there already (the lists compare ignoring case); the line after it.
static int AddEntry(HWND list, int i)
{
    const GroupDialogState &g = GroupDialog;
    int first = EntryStart(g.UpperShort, i);
    char details[LIST_LINE_SIZE];
    GetListLine(g.UpperDetails, first, details, sizeof details);
    LRESULT found = SendMessageA(g.LowerDetails, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)details);
    if (found != LB_ERR) {
        // the entry already there is shown chosen while the message is up
        SelectInLowerLists((int)found, TRUE);
        QelMessage(NULL, AlreadyAdded, AddCaption, MB_OK);
        SelectInLowerLists((int)found, FALSE);
        return DeselectEntry(list, first);
    }
    int end = DeselectEntry(list, first);
    for (int line = first; line < end; line++)
        CopyLine(line);
    return end;
}

void AddKeys(HWND form)
{
    (void)form;
    GroupDialogState &g = GroupDialog;
    HWND list = g.DetailsShown == 1 ? g.UpperDetails : g.UpperShort;
    if (!HasSelection(list)) {
        QelMessage(NULL, NothingToAdd, AddCaption, MB_OK);
        return;
    }
    g.Modified = 1;
    int count;
    int *lines = SelectedLines(list, &count);
    int next = 0;  // selected lines below it belong to an entry already added
    for (int k = 0; k < count; k++)
        if (lines[k] >= next)
            next = AddEntry(list, lines[k]);
    free(lines);
}

// ---- Remove Keys ----

// Deletes the entry of line i from both lower lists, adding the lines deleted to *removed;
// the entry's first line, where the next entry now begins.
static int RemoveEntry(int i, int *removed)
{
    const GroupDialogState &g = GroupDialog;
    int first = EntryStart(g.LowerShort, i);
    do {
        SendMessageA(g.LowerDetails, LB_DELETESTRING, (WPARAM)first, 0);
        SendMessageA(g.LowerShort, LB_DELETESTRING, (WPARAM)first, 0);
        (*removed)++;
    } while (first < LineCount(g.LowerShort) && IsContinuation(g.LowerShort, first));
    return first;
}

void RemoveKeys(HWND form)
{
    (void)form;
    GroupDialogState &g = GroupDialog;
    HWND list = g.DetailsShown == 1 ? g.LowerDetails : g.LowerShort;
    if (!HasSelection(list)) {
        QelMessage(NULL, NothingToRemove, RemoveCaption, MB_OK);
        return;
    }
    g.Modified = 1;
    int count;
    int *lines = SelectedLines(list, &count);
    int removed = 0, next = 0;  // a selected line that now falls below next went with an entry
    for (int k = 0; k < count; k++)
        if (lines[k] - removed >= next)
            next = RemoveEntry(lines[k] - removed, &removed);
    free(lines);
}
