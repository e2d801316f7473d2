// StartKeyGroups: the group definition dialog's start, its message loop and its close.
#include <string.h>
#include "common/busy.h"
#include "common/dialog_start.h"
#include "common/module.h"
#include "common/notify.h"
#include "common/text.h"
#include "groupdialog/group_dialog.h"
#include "groupfile/group_paths.h"
#include "keylists/key_list.h"
#include "resources/resource.h"

GroupDialogState GroupDialog;

static const char SaveQuestion[] = "The group in the lower box has been modified.\nDo you want to save it?";
static const char SaveQuestionCaption[] = "Define Groups";

ListPair UpperLists(void)
{
    const GroupForm *forms = GroupDialog.Forms;
    ListPair pair = {{forms[FORM_DETAILS].Upper, forms[FORM_SHORT].Upper}};
    return pair;
}

ListPair LowerLists(void)
{
    const GroupForm *forms = GroupDialog.Forms;
    ListPair pair = {{forms[FORM_DETAILS].Lower, forms[FORM_SHORT].Lower}};
    return pair;
}

HWND ShownList(const ListPair &pair)
{
    return pair.list[ShownForm(GroupDialog.DetailsShown)];
}

HWND OtherForm(HWND form)
{
    const GroupForm *forms = GroupDialog.Forms;
    return form == forms[FORM_DETAILS].Dialog ? forms[FORM_SHORT].Dialog : forms[FORM_DETAILS].Dialog;
}

void RefillUpperLists(HWND window, const char *searchText)
{
    ListPair upper = UpperLists();
    ListPairReset(upper);
    KeyListSource source = GroupDialog.Keys;
    CopyText(source.filters.SearchText, searchText, sizeof source.filters.SearchText);
    FillKeyLists(window, upper, source);
}

void SetGroupName(const char *name)
{
    for (const GroupForm &form : GroupDialog.Forms)
        SetDlgItemTextA(form.Dialog, IDC_GROUPS_NAME, name);
}

void AskToSaveGroup(HWND form)
{
    if (QelMessage(form, SaveQuestion, SaveQuestionCaption, MB_YESNO) == IDYES)
        SendMessageA(form, WM_COMMAND, MAKEWPARAM(IDC_GROUPS_SAVE, BN_CLICKED),
                     (LPARAM)GetDlgItem(form, IDC_GROUPS_SAVE));
}

// ---- the reader's selection settings, borrowed for the dialog's life ----

// The dialog lists with its own copy of them; the library-wide ones are the dialog's too
// while it runs, for whoever reads them from there (the key selection dialog's callbacks).
static void BorrowSelection(LONG ringMode, const KeyringList *keyringList, const char *searchText,
                            const DWORD *algorithmList, const char *signerKeyId)
{
    GroupDialogState &g = GroupDialog;
    g.Saved.Filters = ReaderState.Filters;
    g.Saved.KeyringList = KeyLists.KeyringList;
    // made apart and copied in: the key selection dialog hands over the reader's own search text
    KeyFilters filters = {};
    CopyText(filters.SearchText, searchText ? searchText : "", sizeof filters.SearchText);
    filters.SignerKeyId = signerKeyId;
    filters.AlgorithmList = (const uint32_t *)algorithmList;
    filters.RingMode = ringMode;
    ReaderState.Filters = filters;
    KeyLists.KeyringList = keyringList;
    g.Keys.keyringList = keyringList;
    g.Keys.filters = filters;
}

static void GiveBackSelection(void)
{
    ReaderState.Filters = GroupDialog.Saved.Filters;
    KeyLists.KeyringList = GroupDialog.Saved.KeyringList;
}

// ---- start and close ----

static void ForgetWindows(void)
{
    GroupDialogState &g = GroupDialog;
    memset(g.Forms, 0, sizeof g.Forms);
    g.CurrentDialog = NULL;
}

// The owner is enabled before the forms go, so that the activation goes back to it and not
// to another program's window.
static void EndGroupDialog(void)
{
    GroupDialogState &g = GroupDialog;
    GiveBackSelection();
    if (g.Owner)
        EnableWindow(g.Owner, TRUE);
    for (const GroupForm &form : g.Forms)
        if (form.Dialog)
            DestroyWindow(form.Dialog);
    DeleteDialogFont(&g.Font);
    if (g.Owner)
        SetFocus(g.Owner);
    ForgetWindows();  // this ends the message loop
    ReleaseBusy(GUARD_KEY_GROUPS);
}

void CloseGroupDialog(HWND form, bool askToSave)
{
    if (askToSave && GroupDialog.Modified)
        AskToSaveGroup(form);
    EndGroupDialog();
}

// The templates of the two forms.
static const int FormTemplates[FORM_COUNT] = {IDD_GROUPS_DETAILS, IDD_GROUPS_SHORT};

// Each form's WM_INITDIALOG learns from lParam which of the two it is.
static HWND CreateForm(ListForm form)
{
    return CreateDialogParamA(QelInstance(), MAKEINTRESOURCEA(FormTemplates[form]), GroupDialog.Owner,
                              GroupDefDlgProc, (LPARAM)form);
}

static void ShowFirstForm(void)
{
    GroupDialogState &g = GroupDialog;
    g.DetailsShown = g.ShowKeyDetails;
    g.CurrentDialog = g.Forms[ShownForm(g.DetailsShown)].Dialog;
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
    if (WaitForBusy(GUARD_KEY_GROUPS, owner) != QEL_OK)
        return QEL_GROUPS_BUSY_CANCELLED;
    GroupDialogState &g = GroupDialog;
    ForgetWindows();
    g.Owner = owner;
    GroupFile.KeySelOptions = settings;  // kept for the key list fills that follow
    GetWindowRect(GetDesktopWindow(), &g.Desktop);
    g.OnGroupSaved = onSaved;
    g.OnGroupDeleted = onDeleted;
    g.ShowKeyDetails = settings->ShowKeyDetails == 1;
    g.Font = NULL;
    BorrowSelection(ringMode, keyringList, searchText, algorithmList, signerKeyId);
    g.GroupSearchText[0] = '\0';
    g.Modified = false;
    g.MirrorGuard = false;
    KeyLists.KeySelFlags |= QEL_KEYSEL_SHOW_GROUPS;  // stays set after the dialog
    g.Keys.flags = KeyLists.KeySelFlags;
    g.Keys.options = settings;

    g.Forms[FORM_DETAILS].Dialog = CreateForm(FORM_DETAILS);
    g.Forms[FORM_SHORT].Dialog = CreateForm(FORM_SHORT);
    if (!g.Forms[FORM_DETAILS].Dialog || !g.Forms[FORM_SHORT].Dialog) {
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
