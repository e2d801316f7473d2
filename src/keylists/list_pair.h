// The list pair under both list dialogs: a details list and a short list that show the same
// entries, line for line. Line i of the details list and line i of the short list always
// stand for the same entry, so lines are added, deleted, emptied and read through this
// layer only, for both lists at once.
//
// The key selection dialog holds one pair (its two key lists); the group definition dialog
// holds two (its upper lists and its lower lists), one list of each pair in each of its two
// forms. Both give their lists columns from one table of layouts, hold them still while a
// fill adds lines, and tell their two forms apart by ListForm.
#ifndef QEL_KEYLISTS_LIST_PAIR_H
#define QEL_KEYLISTS_LIST_PAIR_H

#include <stddef.h>
#include <windows.h>
#include "keylines/key_lines.h"

// The two forms of a list, and of a group dialog: all key columns, or type and user ID only.
enum ListForm {
    FORM_DETAILS = 0,
    FORM_SHORT = 1,
    FORM_COUNT = 2,
};

// What button 1 of both dialogs does (their state's ButtonMode): its first meaning (OK, or
// the group dialog's Close), or run the search typed since; the value the search mode has
// always had.
enum ButtonOneMode {
    BUTTON_MODE_DEFAULT = 1,
    BUTTON_MODE_SEARCH = 507,
};

struct ListPair {
    HWND list[FORM_COUNT];
};

// The form shown: the details list or form when detailsShown, else the short one.
inline ListForm ShownForm(bool detailsShown)
{
    return detailsShown ? FORM_DETAILS : FORM_SHORT;
}

// Lines in the pair (those of its details list).
int ListPairCount(const ListPair &pair);
// Adds a line to the end of each list. false when either refused it: the details line is
// then taken out again, so the two keep the same lines.
bool ListPairAdd(const ListPair &pair, const char *details, const char *shortLine);
// Deletes line i from both lists.
void ListPairDelete(const ListPair &pair, int i);
// Empties both lists.
void ListPairReset(const ListPair &pair);

// Line i of the pair's list of that form, in a buffer of LIST_LINE_SIZE bytes.
bool ReadPairLine(const ListPair &pair, ListForm form, int i, char *line);

// A pair held still while a fill adds lines to it, and released once at the end. Every list
// whose own style makes it visible stops painting until the end (in a dialog not shown yet
// as well, whose lists would otherwise bring their scroll bars up to date on every line);
// a list without that style is left painting, since turning its redraw back on would show
// it. The scroll width is put aside for the fill; a list of whole-line height, which shrinks
// to whole lines whenever its scroll bar comes or goes, gets its size back at the end. Holds
// do not nest.
struct ListHold {
    bool redrawHeld[FORM_COUNT];
    LRESULT scrollWidth[FORM_COUNT];
    SIZE size[FORM_COUNT];
};
ListHold HoldListPair(const ListPair &pair);
void ReleaseListPair(const ListPair &pair, const ListHold &hold);

// ---- columns ----

// The column layouts of the two dialogs' lists.
enum ColumnLayoutId {
    KEYSEL_DETAILS_COLUMNS,
    KEYSEL_SHORT_COLUMNS,
    GROUP_DETAILS_COLUMNS,
    GROUP_SHORT_COLUMNS,
    COLUMN_LAYOUT_COUNT,
};

// Gives a header list its tab stops and its one line of column names, and each list under it
// the layout's tab stops and a scroll width of the layout's number of widths of `measure`.
void SetColumns(ColumnLayoutId layout, HWND header, const HWND *lists, int listCount, HWND measure);


#endif
