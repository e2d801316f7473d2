// GroupDefDlgProc: each form's start, its commands (the search, the swap of the two forms,
// the fields copied into the other form, the close) and its help.
#include "common/dialog_start.h"
#include "groupdialog/group_dialog.h"
#include "resources/resource.h"
#include "settings/settings.h"

// Read in pairs, each a control ID followed by its help topic ID, and ended by the zero pair;
// AnswerHelpRequest receives it for both WM_HELP and WM_CONTEXTMENU.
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

// The two captions of button one (IDOK) in both forms: Close after a start or a search, Search
// once the search field has been edited.
static const char CloseText[] = "Close";
static const char SearchText[] = "Search";

// The handles of the form's three lists, into its record.
static void LookUpControls(HWND form, ListForm kind)
{
    // Indexed by ListForm, since each template has its own header; the upper and lower lists share
    // their IDs across both templates.
    static const int HeaderIds[FORM_COUNT] = {IDC_GROUPS_DETAILS_HEADER, IDC_GROUPS_SHORT_HEADER};
    GroupForm &f = GroupDialog.Forms[kind];
    f.Upper = GetDlgItem(form, IDC_GROUPS_UPPER);
    f.Lower = GetDlgItem(form, IDC_GROUPS_LOWER);
    f.Header = GetDlgItem(form, HeaderIds[kind]);
}

static void CentreOnDesktop(HWND form)
{
    const RECT &desk = GroupDialog.Desktop;
    RECT r;
    GetWindowRect(form, &r);
    // Half the desktop's extent less half the form's: a desktop from 0 to 1920 and a form 400 wide
    // gives left = 960 - 200 = 760.
    int left = (desk.left + desk.right) / 2 - (r.right - r.left) / 2;
    int top = (desk.top + desk.bottom) / 2 - (r.bottom - r.top) / 2;
    SetWindowPos(form, NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Both lists of a form scroll to widths of its upper list.
static void SetFormColumns(ListForm kind)
{
    static const ColumnLayoutId Layouts[FORM_COUNT] = {GROUP_DETAILS_COLUMNS, GROUP_SHORT_COLUMNS};
    const GroupForm &f = GroupDialog.Forms[kind];
    const HWND lists[] = {f.Upper, f.Lower};
    SetColumns(Layouts[kind], f.Header, lists, 2, f.Upper);
}

static void StartForm(HWND form, ListForm kind)
{
    GroupDialogState &g = GroupDialog;
    const FrontEndOptions *options = g.Keys.options;
    // Both forms share one font, so EndGroupDialog deletes it only once.
    if (!g.Font)  // the second form takes the first one's
        g.Font = MakeDialogFont(form, options && options->DisplayFontBold != 0);
    FillHelpFileNames(&g.Help);
    CentreOnDesktop(form);
    LookUpControls(form, kind);
    SetDialogFont(form, g.Font);
    SetFormColumns(kind);
    // Each form's WM_INITDIALOG resets the mode; both run in StartKeyGroups before any edit can
    // set Search.
    g.ButtonMode = BUTTON_MODE_DEFAULT;
}

// ---- the search ----

static void SetButtonOneText(const char *text)
{
    for (const GroupForm &f : GroupDialog.Forms)
        SetDlgItemTextA(f.Dialog, IDOK, text);
}

static void RunSearch(HWND form)
{
    GroupDialogState &g = GroupDialog;
    // Read from this form alone: the other form's field holds the same text through
    // CopyFieldToOtherForm.
    GetDlgItemTextA(form, IDC_GROUPS_SEARCH, g.GroupSearchText, sizeof g.GroupSearchText);
    RefillUpperLists(form, g.GroupSearchText);
    // Back to Close, so the next Enter or Escape closes the dialog unless the search text is
    // edited again.
    SetButtonOneText(CloseText);
    g.ButtonMode = BUTTON_MODE_DEFAULT;
    SetFocus(GetDlgItem(form, IDC_GROUPS_SEARCH));
}

// The other form's field takes the text; its own change notice then finds the guard set and
// does not copy it back.
static void CopyFieldToOtherForm(HWND form, int id)
{
    GroupDialogState &g = GroupDialog;
    if (g.MirrorGuard)
        return;
    g.MirrorGuard = true;
    char text[GROUP_FIELD_TEXT_SIZE];
    // Text beyond GROUP_FIELD_TEXT_SIZE - 1 characters is cut before it reaches the other form.
    GetDlgItemTextA(form, id, text, sizeof text);
    HWND other = OtherForm(form);
    if (other)
        SetDlgItemTextA(other, id, text);
    g.MirrorGuard = false;
}

static void SearchTextEdited(HWND form)
{
    GroupDialogState &g = GroupDialog;
    // Only the first edit after a start or a search changes the captions; later edits find the
    // mode already set to Search.
    if (g.ButtonMode == BUTTON_MODE_DEFAULT) {
        SetButtonOneText(SearchText);
        g.ButtonMode = BUTTON_MODE_SEARCH;
    }
    CopyFieldToOtherForm(form, IDC_GROUPS_SEARCH);
}

static void GroupNameEdited(HWND form)
{
    // Every change counts, including one made by SetGroupName; Edit Group and Clear Group
    // therefore set Modified to false after they set the name.
    GroupDialog.Modified = true;
    CopyFieldToOtherForm(form, IDC_GROUPS_NAME);
}

// ---- the two forms ----

static void ShowForm(ListForm kind)
{
    GroupDialogState &g = GroupDialog;
    HWND shown = g.Forms[kind].Dialog;
    ShowWindow(shown, SW_SHOW);
    ShowWindow(OtherForm(shown), SW_HIDE);
    SetFocus(GetDlgItem(shown, IDC_GROUPS_SEARCH));
    // The message loop passes messages to IsDialogMessageA for CurrentDialog, so it must follow
    // the swap for keyboard navigation to reach the shown form.
    g.DetailsShown = kind == FORM_DETAILS;
    g.CurrentDialog = shown;
}

// ---- commands ----

static bool HandleCommand(HWND form, int id, int notification)
{
    switch (id) {
    case IDOK:
    // While the mode is Search, Escape and the close box run the search too, instead of closing.
    case IDCANCEL:  // Enter, Escape and the close box too
        if (GroupDialog.ButtonMode == BUTTON_MODE_SEARCH)
            RunSearch(form);
        else
            CloseGroupDialog(form, true);
        return true;
    case IDC_GROUPS_HELP:
        WinHelpA(form, GroupDialog.Help.SettingsHelp, HELP_CONTEXT, IDH_GROUPS_TOPIC);
        return true;
    case IDC_GROUPS_SEARCH:
        // Other notices from the field return false and get the dialog manager's default handling.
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
        AddKeys();
        return true;
    case IDC_GROUPS_UPPER:
        // A single click only changes the selection; a double-click adds the clicked line's entry
        // as Add Keys would.
        if (notification != LBN_DBLCLK)
            return false;
        AddKeys();
        return true;
    case IDC_GROUPS_REMOVE:
        RemoveKeys();
        return true;
    case IDC_GROUPS_LOWER:
        if (notification != LBN_DBLCLK)
            return false;
        RemoveKeys();
        return true;
    case IDC_GROUPS_SHOW_DETAILS:
        ShowForm(FORM_DETAILS);
        return true;
    case IDC_GROUPS_HIDE_DETAILS:
        ShowForm(FORM_SHORT);
        return true;
    case IDC_GROUPS_DELETE:
        DeleteGroupCommand();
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

INT_PTR CALLBACK GroupDefDlgProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // lParam is the ListForm that CreateForm passed; any value other than FORM_DETAILS is
        // taken as the short form.
        StartForm(form, lParam == FORM_DETAILS ? FORM_DETAILS : FORM_SHORT);
        return TRUE;
    case WM_COMMAND:
        // A command that HandleCommand does not handle returns FALSE, leaving it to the default
        // dialog processing.
        return HandleCommand(form, LOWORD(wParam), HIWORD(wParam));
    case WM_HELP:
    case WM_CONTEXTMENU:
        return AnswerHelpRequest(message, wParam, lParam, GroupDialog.Help.ContextHelp, GroupHelpIds);
    }
    return FALSE;
}
