// The list pair: both lists changed together, held still together, given their columns from
// one table.
#include <stdlib.h>
#include "common/alloc.h"
#include "common/text.h"
#include "keylists/list_pair.h"

int ListPairCount(const ListPair &pair)
{
    LRESULT n = SendMessageA(pair.list[FORM_DETAILS], LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? 0 : (int)n;
}

static bool Refused(LRESULT at)
{
    return at == LB_ERR || at == LB_ERRSPACE;
}

bool ListPairAdd(const ListPair &pair, const char *details, const char *shortLine)
{
    LRESULT at = SendMessageA(pair.list[FORM_DETAILS], LB_ADDSTRING, 0, (LPARAM)details);
    if (Refused(at))
        return false;
    if (Refused(SendMessageA(pair.list[FORM_SHORT], LB_ADDSTRING, 0, (LPARAM)shortLine))) {
        SendMessageA(pair.list[FORM_DETAILS], LB_DELETESTRING, (WPARAM)at, 0);
        return false;
    }
    return true;
}

void ListPairDelete(const ListPair &pair, int i)
{
    for (HWND list : pair.list)
        SendMessageA(list, LB_DELETESTRING, (WPARAM)i, 0);
}

void ListPairReset(const ListPair &pair)
{
    for (HWND list : pair.list)
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
}

// Line i of a list, cut to fit size bytes; false (and an empty text) when there is none.
static bool GetListLine(HWND list, LONG i, char *line, size_t size)
{
    line[0] = '\0';
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0);
    if (length == LB_ERR)
        return false;
    if ((size_t)length < size) {
        if (SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)line) == LB_ERR)
            line[0] = '\0';
        return true;
    }
    // LB_GETTEXT writes the whole line: a longer one is read whole and then cut
    char *whole = (char *)QelMalloc((size_t)length + 1);
    if (whole && SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)whole) != LB_ERR)
        CopyText(line, whole, size);
    QelFree(whole);
    return true;
}

bool ReadPairLine(const ListPair &pair, ListForm form, int i, char *line)
{
    return GetListLine(pair.list[form], i, line, LIST_LINE_SIZE);
}

// A list's own visible style, whatever its parent's: WM_SETREDRAW TRUE sets that style, so
// only a list that has it may be held.
static bool StyledVisible(HWND list)
{
    return (GetWindowLongA(list, GWL_STYLE) & WS_VISIBLE) != 0;
}

static SIZE WindowSize(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(window, &r);
    SIZE size = {r.right - r.left, r.bottom - r.top};
    return size;
}

ListHold HoldListPair(const ListPair &pair)
{
    ListHold hold;
    for (int f = 0; f < FORM_COUNT; f++) {
        HWND list = pair.list[f];
        hold.size[f] = WindowSize(list);
        hold.redrawHeld[f] = StyledVisible(list);
        hold.scrollWidth[f] = SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0);
        if (hold.redrawHeld[f])
            SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        if (hold.scrollWidth[f] > 0)
            SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);
    }
    return hold;
}

void ReleaseListPair(const ListPair &pair, const ListHold &hold)
{
    for (int f = 0; f < FORM_COUNT; f++) {
        HWND list = pair.list[f];
        if (hold.scrollWidth[f] > 0)
            SendMessageA(list, LB_SETHORIZONTALEXTENT, (WPARAM)hold.scrollWidth[f], 0);
        SIZE now = WindowSize(list);
        if (now.cx != hold.size[f].cx || now.cy != hold.size[f].cy)
            SetWindowPos(list, NULL, 0, 0, hold.size[f].cx, hold.size[f].cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (hold.redrawHeld[f]) {
            SendMessageA(list, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(list, NULL, TRUE);
        }
    }
}

// ---- columns ----

// Tab stops in dialog units. The stop at HIDDEN_COLUMN puts the details lines' expiry and
// the short lines' key ID out of sight; the scroll width lets the user scroll to them.
enum { HIDDEN_COLUMN = 1000 };

static const INT DetailsStops[] = {48, 68, 109, 133, HIDDEN_COLUMN};
// The two dialogs were laid out apart and each keeps the columns its users know: the key
// selection dialog's short lines start at the list's edge, the group dialog's one unit in;
// its headers take four stops, and its short lists scroll four widths where the others
// scroll three.
static const INT KeySelShortStops[] = {0, 24, HIDDEN_COLUMN, HIDDEN_COLUMN};
static const INT GroupShortStops[] = {1, 24, HIDDEN_COLUMN, HIDDEN_COLUMN};

struct ColumnLayout {
    const INT *stops;
    int listStops;            // stops given to each list
    int headerStops;          // the first stops, given to the header
    int scrollWidths;         // the scroll width, in widths of the measuring list
    void (*formatHeader)(char *line);
};

static const ColumnLayout ColumnLayouts[COLUMN_LAYOUT_COUNT] = {
    /* KEYSEL_DETAILS_COLUMNS */ {DetailsStops, 5, 5, 3, FormatDetailsHeader},
    /* KEYSEL_SHORT_COLUMNS */   {KeySelShortStops, 4, 4, 3, FormatShortHeader},
    /* GROUP_DETAILS_COLUMNS */  {DetailsStops, 5, 4, 3, FormatDetailsHeader},
    /* GROUP_SHORT_COLUMNS */    {GroupShortStops, 4, 4, 4, FormatShortHeader},
};

static int WindowWidth(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

void SetColumns(ColumnLayoutId id, HWND header, const HWND *lists, int listCount, HWND measure)
{
    const ColumnLayout &layout = ColumnLayouts[id];
    for (int i = 0; i < listCount; i++)
        SendMessageA(lists[i], LB_SETTABSTOPS, (WPARAM)layout.listStops, (LPARAM)layout.stops);
    SendMessageA(header, LB_SETTABSTOPS, (WPARAM)layout.headerStops, (LPARAM)layout.stops);

    char line[LIST_LINE_SIZE];
    layout.formatHeader(line);
    SendMessageA(header, LB_ADDSTRING, 0, (LPARAM)line);

    // lines may be far wider than the lists
    int extent = layout.scrollWidths * WindowWidth(measure);
    for (int i = 0; i < listCount; i++)
        SendMessageA(lists[i], LB_SETHORIZONTALEXTENT, (WPARAM)extent, 0);
}
