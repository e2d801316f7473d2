// KeySelDlgProc: the key selection dialog's start, its search, its buttons and its help.
#include "common/dialog_start.h"
#include "common/notify.h"
#include "groupfile/group_paths.h"
#include "keylines/key_lines.h"
#include "keyring/reader.h"
#include "keysel/group_callbacks.h"
#include "keysel/keysel.h"
#include "keysel/selected_keys.h"
#include "resources/resource.h"
#include "settings/settings.h"

static const DWORD KeySelHelpIds[] = {
    IDOK, IDH_KEYSEL_OK,
    IDCANCEL, IDH_KEYSEL_CANCEL,
    IDC_KEYSEL_SEARCH_LABEL, IDH_KEYSEL_SEARCH_LABEL,
    IDC_KEYSEL_SEARCH, IDH_KEYSEL_SEARCH,
    IDC_KEYSEL_LAYOUT, IDH_KEYSEL_LAYOUT,
    IDC_KEYSEL_DEFINE_GROUPS, IDH_KEYSEL_DEFINE_GROUPS,
    IDC_KEYSEL_COPY, IDH_KEYSEL_COPY,
    IDC_KEYSEL_CHECK, IDH_KEYSEL_CHECK,
    IDC_KEYSEL_IDEA, IDH_KEYSEL_IDEA,
    0, 0,
};

// The search text is read with room for this many bytes, its terminator included.
static const int SearchTextLimit = 255;

// The extra button ExtraButton shows (0: none), and whether it may be enabled.
static int ExtraButtonId(void)
{
    switch (KeySelDialog.ExtraButton) {
    case QEL_KEYSEL_DEFINE_GROUPS:
    case QEL_KEYSEL_DEFINE_GROUPS_OFF:
        return IDC_KEYSEL_DEFINE_GROUPS;
    case QEL_KEYSEL_COPY_TO_DEF_KEYRING:
        return IDC_KEYSEL_COPY;
    case QEL_KEYSEL_CHECK_ENTIRE_KEYRING:
        return IDC_KEYSEL_CHECK;
    }
    return 0;
}

static bool ExtraButtonEnabled(void)
{
    return ExtraButtonId() != 0 && KeySelDialog.ExtraButton != QEL_KEYSEL_DEFINE_GROUPS_OFF;
}

static void EnableExtraButton(HWND dialog, bool enable)
{
    if (ExtraButtonId())
        EnableWindow(GetDlgItem(dialog, ExtraButtonId()), enable && ExtraButtonEnabled());
}

static bool FingerprintMode(void)
{
    return (KeyLists.KeySelFlags & QEL_KEYSEL_FINGERPRINT) != 0;
}

// The handles of the controls the dialog works with, into its state.
static void LookUpControls(HWND dialog)
{
    KeySelDialogState &d = KeySelDialog;
    d.Dialog = dialog;
    d.Lists.list[FORM_DETAILS] = GetDlgItem(dialog, IDC_KEYSEL_DETAILS);
    d.Lists.list[FORM_SHORT] = GetDlgItem(dialog, IDC_KEYSEL_SHORT);
    d.Headers[FORM_DETAILS] = GetDlgItem(dialog, IDC_KEYSEL_DETAILS_HEADER);
    d.Headers[FORM_SHORT] = GetDlgItem(dialog, IDC_KEYSEL_SHORT_HEADER);
    d.OkButton = GetDlgItem(dialog, IDOK);
    d.CancelButton = GetDlgItem(dialog, IDCANCEL);
}

static LONG ClientWidth(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetClientRect(window, &r);
    return r.right;
}

LONG RefillKeySelLists(HWND window)
{
    const KeySelDialogState &d = KeySelDialog;
    KeyListSource source = {KeyLists.KeyringList, ReaderState.Filters, KeyLists.KeySelFlags, GroupFile.KeySelOptions};
    return FillKeyLists(window, d.Lists, source);
}

static void SetOkText(void)
{
    SetWindowTextA(KeySelDialog.OkButton, FingerprintMode() ? "Fingerprint" : "OK");
}

static void StartKeySelDialog(HWND dialog)
{
    KeySelDialogState &d = KeySelDialog;
    LookUpControls(dialog);
    FillHelpFileNames(&d.Help);
    if (ExtraButtonId()) {
        ShowWindow(GetDlgItem(dialog, ExtraButtonId()), SW_SHOW);
        EnableExtraButton(dialog, true);
    }
    d.HalfWidthDiff = (ClientWidth(d.Lists.list[FORM_DETAILS]) - ClientWidth(d.Lists.list[FORM_SHORT])) / 2;
    SetWindowTextA(dialog, d.Title);
    if (!d.Font)
        d.Font = MakeDialogFont(dialog, GroupFile.KeySelOptions->DisplayFontBold != 0);
    PlaceListPairs(dialog);
    if (d.DetailsShown) {
        ShowListOfForm(FORM_DETAILS);
    } else {
        StartInShortLayout(dialog);
    }
    if (!d.IdeaButton)
        RemoveIdeaButton(dialog);
    d.ButtonMode = BUTTON_MODE_DEFAULT;
    if (FingerprintMode()) {
        SetOkText();
        SetWindowTextA(d.CancelButton, "Close");
    }
    RefillKeySelLists(dialog);
}

// The search text typed since the last search: both lists again, with it.
static void RunSearch(HWND dialog)
{
    KeySelDialogState &d = KeySelDialog;
    GetDlgItemTextA(dialog, IDC_KEYSEL_SEARCH, ReaderState.Filters.SearchText, SearchTextLimit);
    ListPairReset(d.Lists);
    RefillKeySelLists(dialog);
    SetOkText();
    d.ButtonMode = BUTTON_MODE_DEFAULT;
    if (KeyLists.KeySelFlags & QEL_KEYSEL_SHOW_GROUPS)
        EnableExtraButton(dialog, true);
}

static void SearchTextEdited(HWND dialog)
{
    KeySelDialogState &d = KeySelDialog;
    if (d.ButtonMode != BUTTON_MODE_DEFAULT)
        return;
    SetWindowTextA(d.OkButton, "Search");
    d.ButtonMode = BUTTON_MODE_SEARCH;
    EnableExtraButton(dialog, false);
}

// The chosen lines as key records in SelectedKeys; their number.
static LONG CollectChosenKeys(void)
{
    KeySelDialogState &d = KeySelDialog;
    return GetSelectedKeys(d.Lists, ShownForm(d.DetailsShown), GroupFile.KeySelOptions, &d.SelectedKeys);
}

// A choice that could not be collected whole (the user was told) is dropped: the dialog stays.
static void ForgetChosenKeys(void)
{
    KeySelDialogState &d = KeySelDialog;
    FreeList(&d.SelectedKeys);
    StartList(&d.SelectedKeys, KEYSEL_LIST_BLOCK_SIZE);
}

static void Confirm(HWND dialog)
{
    KeySelDialogState &d = KeySelDialog;
    LONG chosen = CollectChosenKeys();
    if (chosen == SELECTED_KEYS_NO_MEMORY) {
        ForgetChosenKeys();
        return;
    }
    if (chosen == 0) {
        QelMessage(dialog, "You must select at least one key", "", QEL_MB_OK);
        return;
    }
    if (!FingerprintMode()) {
        EndDialog(dialog, END_CHOSEN);
        return;
    }
    // the dialog stays, with its selection, for the next key to look at
    HandOverSelectedKeys();
    if (d.AfterCallback)
        d.AfterCallback();
    ForgetChosenKeys();
}

static void CopyToDefaultKeyring(HWND dialog)
{
    LONG chosen = CollectChosenKeys();
    if (chosen == SELECTED_KEYS_NO_MEMORY)
        ForgetChosenKeys();
    else if (chosen == 0)
        QelMessage(dialog, "You must select a key to copy", "", QEL_MB_OK);
    else
        EndDialog(dialog, END_CHOSEN);
}

static void OpenHelpTopic(HWND dialog)
{
    const KeySelDialogState &d = KeySelDialog;
    bool details = d.DetailsShown;
    if (KeyLists.KeySelFlags & QEL_KEYSEL_SHOW_GROUPS)
        WinHelpA(dialog, d.Help.MainHelp, HELP_CONTEXT, details ? IDH_KEYSEL_GROUPS_DETAILS : IDH_KEYSEL_GROUPS_SHORT);
    else
        WinHelpA(dialog, d.Help.KeyMgmtHelp, HELP_CONTEXT, details ? IDH_KEYSEL_KEYS_DETAILS : IDH_KEYSEL_KEYS_SHORT);
}

// The group definition dialog over this one, its message loop nested in this dialog's; a
// saved group is listed at once, a deleted one taken out.
static void DefineGroups(HWND dialog)
{
    KeySelDialogState &d = KeySelDialog;
    const KeyFilters &f = ReaderState.Filters;
    StartKeyGroups(dialog, (LONG)(INT_PTR)&d.GroupsChanged, f.RingMode, KeyLists.KeyringList, GroupFile.KeySelOptions,
                   f.SearchText, (const DWORD *)f.AlgorithmList, f.SignerKeyId, KeySelGroupSaved, DeleteGroup);
}

// true for the commands the dialog handles, but the layout switch, which leaves the rest to
// the dialog manager.
static bool HandleCommand(HWND dialog, int id, int notification)
{
    KeySelDialogState &d = KeySelDialog;
    switch (id) {
    case IDC_KEYSEL_DETAILS_HEADER:
    case IDC_KEYSEL_SHORT_HEADER:
        // the headers only name the columns: nothing in them stays chosen
        SendDlgItemMessageA(dialog, id, LB_SETCURSEL, (WPARAM)-1, 0);
        return true;
    case IDC_KEYSEL_HELP:
        OpenHelpTopic(dialog);
        return true;
    case IDOK:
        if (d.ButtonMode == BUTTON_MODE_SEARCH)
            RunSearch(dialog);
        else
            Confirm(dialog);
        return true;
    case IDC_KEYSEL_DETAILS:
    case IDC_KEYSEL_SHORT:
        if (notification != LBN_DBLCLK)
            return false;
        Confirm(dialog);
        return true;
    case IDCANCEL:
        EndDialog(dialog, END_CANCELLED);
        return true;
    case IDC_KEYSEL_IDEA:
        d.IdeaChosen = true;
        EndDialog(dialog, END_CHOSEN);
        return true;
    case IDC_KEYSEL_LAYOUT:
        SwitchLayout(dialog);
        return false;
    case IDC_KEYSEL_SEARCH:
        if (notification != EN_UPDATE)
            return false;
        SearchTextEdited(dialog);
        return true;
    case IDC_KEYSEL_COPY:
        CopyToDefaultKeyring(dialog);
        return true;
    case IDC_KEYSEL_CHECK:
        EndDialog(dialog, END_CHOSEN);  // nothing is collected
        return true;
    case IDC_KEYSEL_DEFINE_GROUPS:
        DefineGroups(dialog);
        return true;
    }
    return false;
}

INT_PTR CALLBACK KeySelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartKeySelDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        return HandleCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_HELP:
    case WM_CONTEXTMENU:
        return AnswerHelpRequest(message, wParam, lParam, KeySelDialog.Help.ContextHelp, KeySelHelpIds);
    }
    return FALSE;
}
