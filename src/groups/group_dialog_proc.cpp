// GroupDefDlgProc: each form's start, its commands (the search, the swap of the two forms,
// the fields copied into the other form, the close) and its help.
#include "groups/group_dialog.h"
#include "common/dialog_start.h"
#include "keysel/key_lines.h"
#include "keysel/keysel.h"
#include "resources/resource.h"
#include "settings/settings.h"

// Pairs of a control ID and its help context ID, ended by a 0, 0 pair. Both forms hand it to
// AnswerHelpRequest for WM_HELP and WM_CONTEXTMENU.
static const DWORD GroupHelpIds[] = {
    IDC_GROUPS_UPPER, IDH_GROUPS_UPPER,
    IDC_GROUPS_LOWER, IDH_GROUPS_LOWER,
    IDOK, IDH_GROUPS_CLOSE,
    IDCANCEL, IDH_GROUPS_CANCEL,
    IDC_GROUPS_SEARCH, IDH_GROUPS_SEARCH,
    IDC_GROUPS_NAME, IDH_GROUPS_NAME,
    IDC_GROUPS_EDIT, IDH_GROUPS_EDIT,
    IDC_GROUPS_DELETE, IDH_GROUPS_DELETE,
    IDC_GROUPS_SAVE, IDH_GROUPS_SAVE,
    IDC_GROUPS_CLEAR, IDH_GROUPS_CLEAR,
    IDC_GROUPS_SHOW_DETAILS, IDH_GROUPS_SHOW_DETAILS,
    IDC_GROUPS_HIDE_DETAILS, IDH_GROUPS_HIDE_DETAILS,
    IDC_GROUPS_ADD, IDH_GROUPS_ADD,
    IDC_GROUPS_REMOVE, IDH_GROUPS_REMOVE,
    0, 0,
};

// Column layouts, tab stops in dialog units. The stop at 1000 puts the details lines' expiry
// and the short lines' key ID out of sight; the scroll width (a number of upper-list widths)
// lets the user scroll to them. A header takes the first stops of its lists.
static const INT DetailsTabStops[] = {48, 68, 109, 133, 1000};
static const INT ShortTabStops[] = {1, 24, 1000, 1000};
// With HEADER_TAB_STOPS at 4, a details header gets stops 48, 68, 109 and 133, without the hidden
// 1000. A short header gets 1, 24, 1000 and 1000.
enum { HEADER_TAB_STOPS = 4, DETAILS_SCROLL_WIDTHS = 3, SHORT_SCROLL_WIDTHS = 4 };

// The two captions of button one (IDOK). ButtonMode records which one is showing, and
// HandleCommand acts on it.
static const char CloseText[] = "Close";
static const char SearchText[] = "Search";

// Stores the form's two lists and its header in the details slots or the short slots of the shared
// state. AddKeys and RemoveKeys later reach both forms' lists through these fields, whichever form
// is running.
static void TakeControls(HWND form, bool details)
{
    GroupDialogState &g = GroupDialog;
    HWND upper = GetDlgItem(form, IDC_GROUPS_UPPER), lower = GetDlgItem(form, IDC_GROUPS_LOWER);
    if (details) {
        g.UpperDetails = upper;
        g.LowerDetails = lower;
        g.DetailsHeader = GetDlgItem(form, IDC_GROUPS_DETAILS_HEADER);
    } else {
        g.UpperShort = upper;
        g.LowerShort = lower;
        g.ShortHeader = GetDlgItem(form, IDC_GROUPS_SHORT_HEADER);
    }
}

// Centres the form on the stored Desktop rectangle without resizing it or changing its Z order.
// For a desktop 0 to 1024 wide and a form 400 wide, left is 512 - 200 = 312.
static void CentreOnDesktop(HWND form)
{
    const RECT &desk = GroupDialog.Desktop;
    RECT r;
    GetWindowRect(form, &r);
    int left = (desk.left + desk.right) / 2 - (r.right - r.left) / 2;
    int top = (desk.top + desk.bottom) / 2 - (r.bottom - r.top) / 2;
    SetWindowPos(form, NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static int WindowWidth(HWND window)
{
    // The rectangle starts at zero, so a failed GetWindowRect gives a width of 0 rather than an
    // undefined one.
    RECT r = {0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

static void SetColumns(HWND form, bool details)
{
    HWND upper = GetDlgItem(form, IDC_GROUPS_UPPER), lower = GetDlgItem(form, IDC_GROUPS_LOWER);
    HWND header = GetDlgItem(form, details ? IDC_GROUPS_DETAILS_HEADER : IDC_GROUPS_SHORT_HEADER);
    const INT *stops = details ? DetailsTabStops : ShortTabStops;
    WPARAM count = details ? ARRAYSIZE(DetailsTabStops) : ARRAYSIZE(ShortTabStops);
    // Both member lists get every stop, and the header gets only the first HEADER_TAB_STOPS. This
    // keeps the header's columns over the lists' visible columns.
    SendMessageA(upper, LB_SETTABSTOPS, count, (LPARAM)stops);
    SendMessageA(lower, LB_SETTABSTOPS, count, (LPARAM)stops);
    SendMessageA(header, LB_SETTABSTOPS, HEADER_TAB_STOPS, (LPARAM)stops);

    char line[KEY_LINE_SIZE];
    if (details)
        FormatDetailsHeader(line);
    else
        FormatShortHeader(line);
    SendMessageA(header, LB_ADDSTRING, 0, (LPARAM)line);

    // The extent is in pixels, and the stops are in dialog units. For an upper list 300 pixels
    // wide, details gives 900 and short gives 1200.
    int extent = (details ? DETAILS_SCROLL_WIDTHS : SHORT_SCROLL_WIDTHS) * WindowWidth(upper);
    SendMessageA(upper, LB_SETHORIZONTALEXTENT, (WPARAM)extent, 0);
    SendMessageA(lower, LB_SETHORIZONTALEXTENT, (WPARAM)extent, 0);
}

static void StartForm(HWND form)
{
    GroupDialogState &g = GroupDialog;
    // Each form calls this from its own WM_INITDIALOG. DetailsShown tells it which form it is
    // starting, and so which slots TakeControls and SetColumns fill.
    bool details = g.DetailsShown == 1;
    const FrontEndOptions *options = KeySelDialog.KeySelOptions;
    if (!g.Font)  // the second form takes the first one's
        g.Font = MakeDialogFont(form, options && options->DisplayFontBold != 0);
    FillHelpFileNames(&g.Help);
    CentreOnDesktop(form);
    TakeControls(form, details);
    SetDialogFont(form, g.Font);
    SetColumns(form, details);
    // Every form starts in Close mode, so button one closes until the search text is edited.
    g.ButtonMode = GROUP_BUTTON_CLOSE;
}

// ---- the search ----

static void SetButtonOneText(const char *text)
{
    // Both forms change together, so swapping forms never shows a stale caption.
    SetDlgItemTextA(GroupDialog.DetailsDialog, IDOK, text);
    SetDlgItemTextA(GroupDialog.ShortDialog, IDOK, text);
}

static void RunSearch(HWND form)
{
    GroupDialogState &g = GroupDialog;
    // Text longer than the GroupSearchText buffer is cut. The upper lists are then refilled with
    // only what matches.
    GetDlgItemTextA(form, IDC_GROUPS_SEARCH, g.GroupSearchText, sizeof g.GroupSearchText);
    RefillUpperLists(form, g.GroupSearchText);
    SetButtonOneText(CloseText);
    g.ButtonMode = GROUP_BUTTON_CLOSE;
    // Focus goes back to the search field, ready for another edit.
    SetFocus(GetDlgItem(form, IDC_GROUPS_SEARCH));
}

// The other form's field takes the text; its own change notice then finds the guard set and
// does not copy it back.
static void CopyFieldToOtherForm(HWND form, int id)
{
    GroupDialogState &g = GroupDialog;
    if (g.MirrorGuard)
        return;
    g.MirrorGuard = 1;
    // The buffer serves both the search field and the name field. Text longer than
    // GROUP_SEARCH_TEXT_MAX is cut in the copy.
    char text[GROUP_SEARCH_TEXT_MAX + 1];
    GetDlgItemTextA(form, id, text, sizeof text);
    HWND other = OtherForm(form);
    if (other)
        SetDlgItemTextA(other, id, text);
    g.MirrorGuard = 0;
}

static void SearchTextEdited(HWND form)
{
    GroupDialogState &g = GroupDialog;
    // Only the first edit after a start or a search switches to Search mode. Later edits,
    // including mirrored ones, find the mode already set.
    if (g.ButtonMode == GROUP_BUTTON_CLOSE) {
        SetButtonOneText(SearchText);
        g.ButtonMode = GROUP_BUTTON_SEARCH;
    }
    CopyFieldToOtherForm(form, IDC_GROUPS_SEARCH);
}

static void GroupNameEdited(HWND form)
{
    // Any edit of the name, including one mirrored from the other form, counts as an unsaved
    // change.
    GroupDialog.Modified = 1;
    CopyFieldToOtherForm(form, IDC_GROUPS_NAME);
}

// ---- the two forms ----

static void ShowForm(bool details)
{
    GroupDialogState &g = GroupDialog;
    HWND shown = details ? g.DetailsDialog : g.ShortDialog;
    ShowWindow(shown, SW_SHOW);
    // Exactly one form is visible at a time. AddKeys and RemoveKeys choose the shown list by the
    // DetailsShown value set below.
    ShowWindow(OtherForm(shown), SW_HIDE);
    SetFocus(GetDlgItem(shown, IDC_GROUPS_SEARCH));
    g.DetailsShown = details ? 1 : 0;
    g.CurrentDialog = shown;
}

// ---- commands ----

static bool HandleCommand(HWND form, int id, int notification)
{
    // Returns true for a command handled here. False lets the dialog manager do its default
    // handling.
    switch (id) {
    case IDOK:
    case IDCANCEL:  // Enter, Escape and the close box too
        // In Search mode, pressing Enter after typing runs the search instead of closing the
        // dialog.
        if (GroupDialog.ButtonMode == GROUP_BUTTON_SEARCH)
            RunSearch(form);
        else
            CloseGroupDialog(form, true);
        return true;
    case IDC_GROUPS_HELP:
        WinHelpA(form, GroupDialog.Help.SettingsHelp, HELP_CONTEXT, IDH_GROUPS_TOPIC);
        return true;
    case IDC_GROUPS_SEARCH:
        // Only EN_UPDATE is handled. Any other notification from the edit falls through,
        // unhandled.
        if (notification != EN_UPDATE)
            return false;
        SearchTextEdited(form);
        return true;
    case IDC_GROUPS_NAME:
        if (notification != EN_UPDATE)
            return false;
        GroupNameEdited(form);
        return true;
    case IDC_GROUPS_ADD:
        AddKeys(form);
        return true;
    case IDC_GROUPS_UPPER:
        // A double-click in the upper list adds its entry, the same as the Add button. A
        // double-click in the lower list removes its entry.
        if (notification != LBN_DBLCLK)
            return false;
        AddKeys(form);
        return true;
    case IDC_GROUPS_REMOVE:
        RemoveKeys(form);
        return true;
    case IDC_GROUPS_LOWER:
        if (notification != LBN_DBLCLK)
            return false;
        RemoveKeys(form);
        return true;
    case IDC_GROUPS_SHOW_DETAILS:
        ShowForm(true);
        return true;
    case IDC_GROUPS_HIDE_DETAILS:
        ShowForm(false);
        return true;
    case IDC_GROUPS_DELETE:
        DeleteGroupCommand(form);
        return true;
    case IDC_GROUPS_EDIT:
        EditGroupCommand(form);
        return true;
    case IDC_GROUPS_SAVE:
        SaveGroupCommand(form);
        return true;
    case IDC_GROUPS_CLEAR:
        ClearGroupCommand(form);
        return true;
    case IDC_GROUPS_DETAILS_HEADER:
    case IDC_GROUPS_SHORT_HEADER:
        // the headers only name the columns: nothing in them stays chosen
        SendDlgItemMessageA(form, id, LB_SETCURSEL, (WPARAM)-1, 0);
        return true;
    }
    return false;
}

// One procedure serves both forms. Which form a message came from is known only through the form
// handle and the shared GroupDialog state.
INT_PTR CALLBACK GroupDefDlgProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartForm(form);
        // TRUE lets the system give focus to the first control.
        return TRUE;
    case WM_COMMAND:
        // The low word is the control ID, and the high word is the notification code.
        return HandleCommand(form, LOWORD(wParam), HIWORD(wParam));
    case WM_HELP:
    case WM_CONTEXTMENU:
        return AnswerHelpRequest(message, wParam, lParam, GroupDialog.Help.ContextHelp, GroupHelpIds);
    }
    return FALSE;
}
