// StartKeyGroups: the group definition dialog's start, its message loop and its close.
#include "groups/group_dialog.h"
#include "common/dialog_start.h"
#include "common/module.h"
#include "common/notify.h"
#include "common/text.h"
#include "groups/groups.h"
#include "keysel/keysel.h"
#include "resources/resource.h"

GroupDialogState GroupDialog;

static const char SaveQuestion[] = "The group in the lower box has been modified.\nDo you want to save it?";
static const char SaveQuestionCaption[] = "Define Groups";

HWND OtherForm(HWND form)
{
    const GroupDialogState &g = GroupDialog;
    return form == g.DetailsDialog ? g.ShortDialog : g.DetailsDialog;
}

void RefillUpperLists(HWND window, const char *searchText)
{
    GroupDialogState &g = GroupDialog;
    SendMessageA(g.UpperDetails, LB_RESETCONTENT, 0, 0);
    SendMessageA(g.UpperShort, LB_RESETCONTENT, 0, 0);
    FillListBoxWithKeys(window, g.UpperDetails, g.UpperShort, KeySelDialog.KeyringList, searchText);
}

void SetGroupName(const char *name)
{
    SetDlgItemTextA(GroupDialog.DetailsDialog, IDC_GROUPS_NAME, name);
    SetDlgItemTextA(GroupDialog.ShortDialog, IDC_GROUPS_NAME, name);
}

void AskToSaveGroup(HWND form)
{
    if (QelMessage(form, SaveQuestion, SaveQuestionCaption, MB_YESNO) == IDYES)
        SendMessageA(form, WM_COMMAND, MAKEWPARAM(IDC_GROUPS_SAVE, BN_CLICKED),
                     (LPARAM)GetDlgItem(form, IDC_GROUPS_SAVE));
}

// ---- the reader's selection settings, borrowed for the dialog's life ----

static void BorrowSelection(LONG ringMode, const KeyringList *keyringList, const char *searchText,
                            const DWORD *algorithmList, const char *signerKeyId)
{
    GroupDialogState &g = GroupDialog;
    g.Saved.Filters = ReaderState.Filters;
    g.Saved.KeyringList = KeySelDialog.KeyringList;
    // made apart and copied in: the key selection dialog hands over the reader's own search text
    KeyFilters filters = {};
    CopyText(filters.SearchText, searchText ? searchText : "", sizeof filters.SearchText);
    filters.SignerKeyId = signerKeyId;
    filters.AlgorithmList = (const uint32_t *)algorithmList;
    filters.RingMode = ringMode;
    ReaderState.Filters = filters;
    KeySelDialog.KeyringList = keyringList;
}

static void GiveBackSelection(void)
{
    ReaderState.Filters = GroupDialog.Saved.Filters;
    KeySelDialog.KeyringList = GroupDialog.Saved.KeyringList;
}

// ---- start and close ----

static void ForgetWindows(void)
{
    GroupDialogState &g = GroupDialog;
    g.DetailsDialog = g.ShortDialog = g.CurrentDialog = NULL;
    g.UpperDetails = g.LowerDetails = g.DetailsHeader = NULL;
    g.UpperShort = g.LowerShort = g.ShortHeader = NULL;
}

// The owner is enabled before the forms go, so that the activation goes back to it and not
// to another program's window.
static void EndGroupDialog(void)
{
    GroupDialogState &g = GroupDialog;
    GiveBackSelection();
    if (g.OwnerWindow)
        EnableWindow(g.OwnerWindow, TRUE);
    if (g.DetailsDialog)
        DestroyWindow(g.DetailsDialog);
    if (g.ShortDialog)
        DestroyWindow(g.ShortDialog);
    DeleteDialogFont(&g.Font);
    if (g.OwnerWindow)
        SetFocus(g.OwnerWindow);
    ForgetWindows();  // this ends the message loop
    ReleaseGroupsBusy();
}

void CloseGroupDialog(HWND form, bool askToSave)
{
    if (askToSave && GroupDialog.Modified == 1)
        AskToSaveGroup(form);
    EndGroupDialog();
}

// Each form's WM_INITDIALOG reads DetailsShown to know which of the two it is.
static HWND CreateForm(int templateId, LONG details)
{
    GroupDialog.DetailsShown = details;
    return CreateDialogParamA(QelInstance(), MAKEINTRESOURCEA(templateId), GroupDialog.OwnerWindow,
                              GroupDefDlgProc, 0);
}

static void ShowFirstForm(void)
{
    GroupDialogState &g = GroupDialog;
    g.DetailsShown = g.ShowKeyDetails == 1 ? 1 : 0;
    g.CurrentDialog = g.DetailsShown ? g.DetailsDialog : g.ShortDialog;
    ShowWindow(OtherForm(g.CurrentDialog), SW_HIDE);
    ShowWindow(g.CurrentDialog, SW_SHOW);
    SetFocus(GetDlgItem(g.CurrentDialog, IDC_GROUPS_SEARCH));
}

// Runs until the dialog has closed. Whether it is still open is asked before each fetch, so
// nothing is taken from the queue after the close. A WM_QUIT closes the dialog (without the
// save question: the program is ending) and is posted again for the program's own loop; a
// failing GetMessageA, or forms destroyed behind the dialog's back (with their owner), close
// it too, since the loop could never end otherwise.
static void RunMessageLoop(void)
{
    GroupDialogState &g = GroupDialog;
    MSG msg;
    while (g.CurrentDialog) {
        if (!IsWindow(g.CurrentDialog)) {
            EndGroupDialog();
            return;
        }
        BOOL got = GetMessageA(&msg, NULL, 0, 0);
        if (got == 0 || got == -1) {
            EndGroupDialog();
            if (got == 0)
                PostQuitMessage((int)msg.wParam);
            return;
        }
        if (!IsDialogMessageA(g.CurrentDialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

LONG WINAPI StartKeyGroups(HWND owner, LONG spare, LONG ringMode, const KeyringList *keyringList,
                           const FrontEndOptions *settings, const char *searchText,
                           const DWORD *algorithmList, const char *signerKeyId,
                           QelGroupCallback onSaved, QelGroupCallback onDeleted)
{
    (void)spare;  // the key selection dialog's GroupsChanged: left untouched
    if (!settings)
        return QEL_GROUPS_CLOSED;  // no group folder: nothing to list, nowhere to save
    if (WaitForGroupsBusy(owner) != QEL_OK)
        return QEL_GROUPS_BUSY_CANCELLED;
    GroupDialogState &g = GroupDialog;
    ForgetWindows();
    g.OwnerWindow = owner;
    KeySelDialog.KeySelOptions = settings;
    GetWindowRect(GetDesktopWindow(), &g.Desktop);
    g.OnGroupSaved = onSaved;
    g.OnGroupDeleted = onDeleted;
    g.ShowKeyDetails = settings->ShowKeyDetails;
    g.Font = NULL;
    BorrowSelection(ringMode, keyringList, searchText, algorithmList, signerKeyId);
    g.GroupSearchText[0] = '\0';
    g.Modified = 0;
    g.MirrorGuard = 0;
    KeySelDialog.KeySelFlags |= QEL_KEYSEL_SHOW_GROUPS;  // stays set after the dialog

    g.DetailsDialog = CreateForm(IDD_GROUPS_DETAILS, 1);
    g.ShortDialog = CreateForm(IDD_GROUPS_SHORT, 0);
    if (!g.DetailsDialog || !g.ShortDialog) {
        EndGroupDialog();
        return QEL_GROUPS_CLOSED;
    }
    RefillUpperLists(owner, g.GroupSearchText);
    ShowFirstForm();
    if (owner)
        EnableWindow(owner, FALSE);
    RunMessageLoop();
    return QEL_GROUPS_CLOSED;
}
