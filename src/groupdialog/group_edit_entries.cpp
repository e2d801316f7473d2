// Add Keys and Remove Keys: entries copied from the upper lists into the lower ones, and
// taken out of the lower ones, always whole and in both forms.
//
// An entry is a group line, or a key: its first line and one continuation line per further
// user ID. The short lists tell them apart: a short line that begins with a tab or a blank
// goes on the entry above it.
#include <stdlib.h>
#include "common/alloc.h"
#include "common/notify.h"
#include "groupdialog/group_dialog.h"
#include "groupfile/group_file.h"
#include "keylines/line_columns.h"

static const char NothingToAdd[] = "Please select one or more keys in the upper box.";
static const char AlreadyAdded[] = "This group or key ID has already been added to the group.";
static const char NothingToRemove[] = "Please select one or more items in the lower box.";
static const char AddCaption[] = "Add Keys";
static const char RemoveCaption[] = "Remove Keys";

// Line i of a pair goes on the entry above it.
static bool IsContinuation(const ListPair &pair, int i)
{
    char line[LIST_LINE_SIZE];
    ReadPairLine(pair, FORM_SHORT, i, line);
    return GoesOnEntryAbove(line);
}

// The first line of the entry that line i belongs to.
static int EntryStart(const ListPair &pair, int i)
{
    while (i > 0 && IsContinuation(pair, i))
        i--;
    return i;
}

// The line after the entry that begins at line first.
static int EntryEnd(const ListPair &pair, int first)
{
    int count = ListPairCount(pair), i = first + 1;
    while (i < count && IsContinuation(pair, i))
        i++;
    return i;
}

int *SelectedLines(HWND list, int *count)
{
    *count = 0;
    LRESULT n = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (n == LB_ERR || n <= 0)
        return NULL;
    int *lines = (int *)QelMalloc((size_t)n * sizeof *lines);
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
static int DeselectEntry(const ListPair &upper, int first)
{
    HWND shown = ShownList(upper);
    int end = EntryEnd(upper, first);
    for (int i = first; i < end; i++)
        SendMessageA(shown, LB_SETSEL, FALSE, (LPARAM)i);
    return end;
}

static void SelectInBoth(const ListPair &pair, int line, BOOL select)
{
    for (HWND list : pair.list)
        SendMessageA(list, LB_SETSEL, select, (LPARAM)line);
}

// Copies lines [first, end) of the upper lists to the end of the lower ones. An entry goes
// whole or not at all: when the lower lists refuse a line, the lines of the entry copied
// so far are taken out again.
static void CopyEntry(const ListPair &upper, const ListPair &lower, int first, int end)
{
    char details[LIST_LINE_SIZE], shortLine[LIST_LINE_SIZE];
    for (int line = first; line < end; line++) {
        ReadPairLine(upper, FORM_DETAILS, line, details);
        ReadPairLine(upper, FORM_SHORT, line, shortLine);
        if (!ListPairAdd(lower, details, shortLine)) {
            for (int copied = line - first, last = ListPairCount(lower) - 1; copied > 0; copied--, last--)
                ListPairDelete(lower, last);
            return;
        }
    }
}

// Copies the entry of line i of the shown upper list to the end of the lower lists, unless
// its first line is there already (the lists compare ignoring case); the line after it.
static int AddEntry(const ListPair &upper, const ListPair &lower, int i)
{
    int first = EntryStart(upper, i);
    char details[LIST_LINE_SIZE];
    ReadPairLine(upper, FORM_DETAILS, first, details);
    LRESULT found = SendMessageA(lower.list[FORM_DETAILS], LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)details);
    if (found != LB_ERR) {
        // the entry already there is shown chosen while the message is up
        SelectInBoth(lower, (int)found, TRUE);
        QelMessage(NULL, AlreadyAdded, AddCaption, MB_OK);
        SelectInBoth(lower, (int)found, FALSE);
        return DeselectEntry(upper, first);
    }
    int end = DeselectEntry(upper, first);
    CopyEntry(upper, lower, first, end);
    return end;
}

void AddKeys(void)
{
    const ListPair upper = UpperLists(), lower = LowerLists();
    HWND list = ShownList(upper);
    if (!HasSelection(list)) {
        QelMessage(NULL, NothingToAdd, AddCaption, MB_OK);
        return;
    }
    GroupDialog.Modified = true;
    int count;
    int *lines = SelectedLines(list, &count);
    int next = 0;  // selected lines below it belong to an entry already added
    for (int k = 0; k < count; k++)
        if (lines[k] >= next)
            next = AddEntry(upper, lower, lines[k]);
    QelFree(lines);
}

// ---- Remove Keys ----

// Deletes the entry of line i from both lower lists, adding the lines deleted to *removed;
// the entry's first line, where the next entry now begins.
static int RemoveEntry(const ListPair &lower, int i, int *removed)
{
    int first = EntryStart(lower, i);
    do {
        ListPairDelete(lower, first);
        (*removed)++;
    } while (first < ListPairCount(lower) && IsContinuation(lower, first));
    return first;
}

void RemoveKeys(void)
{
    const ListPair lower = LowerLists();
    HWND list = ShownList(lower);
    if (!HasSelection(list)) {
        QelMessage(NULL, NothingToRemove, RemoveCaption, MB_OK);
        return;
    }
    GroupDialog.Modified = true;
    int count;
    int *lines = SelectedLines(list, &count);
    int removed = 0, next = 0;  // a selected line that now falls below next went with an entry
    for (int k = 0; k < count; k++)
        if (lines[k] - removed >= next)
            next = RemoveEntry(lower, lines[k] - removed, &removed);
    QelFree(lines);
}
