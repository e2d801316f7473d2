// The key selection dialog's two layouts: the details list across the whole dialog, or the
// short list in a dialog narrowed by the difference of the two lists' widths, with every
// other control moved by half of it so they keep their place in the middle.
#include "keysel/keysel.h"
#include "resources/resource.h"

// The height the dialog loses with the IDEA button.
static const int IdeaRowPixels = 22;

// Everything but the lists and their headers, which stay at the client's top-left.
static const int MovedWithTheLayout[] = {
    IDC_KEYSEL_SEARCH_LABEL, IDC_KEYSEL_SEARCH, IDOK, IDCANCEL, IDC_KEYSEL_HELP, IDC_KEYSEL_LAYOUT,
    IDC_KEYSEL_DEFINE_GROUPS, IDC_KEYSEL_COPY, IDC_KEYSEL_CHECK, IDC_KEYSEL_IDEA,
};

static const char HideDetailsText[] = "Hide Key Details";
static const char ShowDetailsText[] = "Show Key Details";

// A header at the top-left across `width`, and its list right under it; both keep their
// heights.
static void PlaceUnderHeader(HWND header, HWND list, int width)
{
    int headerHeight = 0;
    RECT r;
    if (GetWindowRect(header, &r))
        headerHeight = r.bottom - r.top;
    SetWindowPos(header, NULL, 0, 0, width, headerHeight, SWP_NOZORDER);
    GetWindowRect(list, &r);
    SetWindowPos(list, NULL, 0, headerHeight, width, r.bottom - r.top, SWP_NOZORDER);
}

// Both pairs placed, then given their columns: both lists scroll to widths of the details list
// as placed.
void PlaceListPairs(HWND dialog)
{
    const KeySelDialogState &d = KeySelDialog;
    const HWND details = d.Lists.list[FORM_DETAILS], shortList = d.Lists.list[FORM_SHORT];
    RECT client;
    GetClientRect(dialog, &client);
    PlaceUnderHeader(d.Headers[FORM_DETAILS], details, client.right);
    PlaceUnderHeader(d.Headers[FORM_SHORT], shortList, client.right - 2 * d.HalfWidthDiff);
    SetColumns(KEYSEL_DETAILS_COLUMNS, d.Headers[FORM_DETAILS], &details, 1, details);
    SetColumns(KEYSEL_SHORT_COLUMNS, d.Headers[FORM_SHORT], &shortList, 1, details);
}

static void MoveControl(HWND dialog, int id, int dx)
{
    HWND control = GetDlgItem(dialog, id);
    RECT r;
    if (!control || !GetWindowRect(control, &r))
        return;
    MapWindowPoints(NULL, dialog, (POINT *)&r, 2);
    MoveWindow(control, r.left + dx, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// The dialog made narrower (dx < 0) or wider by 2 dx, about its middle, and every control
// but the lists moved by dx.
static void ChangeWidth(HWND dialog, int dx)
{
    RECT r;
    GetWindowRect(dialog, &r);
    MoveWindow(dialog, r.left - dx, r.top, r.right - r.left + 2 * dx, r.bottom - r.top, TRUE);
    for (int id : MovedWithTheLayout)
        MoveControl(dialog, id, dx);
}

static void ShowList(HWND list, HWND header, bool shown)
{
    ShowWindow(list, shown ? SW_SHOW : SW_HIDE);
    EnableWindow(list, shown);
    ShowWindow(header, shown ? SW_SHOW : SW_HIDE);
}

void ShowListOfForm(ListForm shown)
{
    const KeySelDialogState &d = KeySelDialog;
    for (int f = 0; f < FORM_COUNT; f++)
        ShowList(d.Lists.list[f], d.Headers[f], f == shown);
}

static void ShortLayout(HWND dialog)
{
    ShowListOfForm(FORM_SHORT);
    ChangeWidth(dialog, -KeySelDialog.HalfWidthDiff);
    SetDlgItemTextA(dialog, IDC_KEYSEL_LAYOUT, ShowDetailsText);
}

static void DetailsLayout(HWND dialog)
{
    ShowListOfForm(FORM_DETAILS);
    ChangeWidth(dialog, KeySelDialog.HalfWidthDiff);
    SetDlgItemTextA(dialog, IDC_KEYSEL_LAYOUT, HideDetailsText);
}

void StartInShortLayout(HWND dialog)
{
    ShortLayout(dialog);
    SetFocus(KeySelDialog.OkButton);
}

void SwitchLayout(HWND dialog)
{
    KeySelDialogState &d = KeySelDialog;
    if (d.DetailsShown) {
        d.DetailsShown = false;
        ShortLayout(dialog);
    } else {
        d.DetailsShown = true;
        DetailsLayout(dialog);
    }
    // the layout button took the default look when pressed: OK is the default again
    SendDlgItemMessageA(dialog, IDC_KEYSEL_LAYOUT, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
    SendMessageA(d.OkButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SetFocus(GetDlgItem(dialog, IDC_KEYSEL_SEARCH));
}

void RemoveIdeaButton(HWND dialog)
{
    HWND idea = GetDlgItem(dialog, IDC_KEYSEL_IDEA);
    EnableWindow(idea, FALSE);
    ShowWindow(idea, SW_HIDE);
    RECT r;
    GetWindowRect(dialog, &r);
    MoveWindow(dialog, r.left, r.top, r.right - r.left, r.bottom - r.top - IdeaRowPixels, TRUE);
}
