// The dialogs that ask for a pass phrase once: to sign a file or a key, to decrypt, to
// unlock a private key, and for the program's own prompts.
#include <string.h>
#include "passphrase/passphrase.h"
#include "common/dialog_start.h"
#include "resources/resource.h"

// Shown on the error line whenever firstTry is anything but 1, so a caller asking again after a
// wrong pass phrase passes another value there.
static const char InvalidPassphraseText[] = "Invalid Passphrase. Please check Caps Lock and try again.";

// Control and help-context pairs for AnswerHelpRequest, which gets them with the context-help file
// on WM_HELP and WM_CONTEXTMENU; the 0, 0 pair ends the list.
static const DWORD SingleEntryHelpIds[] = {
    IDC_PWD_USER_ID, IDH_PWD_USER_ID,
    IDOK, IDH_PWD_OK,
    IDCANCEL, IDH_PWD_CANCEL,
    IDC_PWD_FILE_NAME, IDH_PWD_FILE_NAME,
    IDC_PWD_SIGNED_USER_ID, IDH_PWD_SIGNED_USER_ID,
    IDC_PWD_ERROR, IDH_PWD_ERROR,
    IDC_PWD_ENTRY, IDH_PWD_ENTRY,
    0, 0,
};

// What each kind of single-entry dialog needs from its caller, checked in this order (the
// buffer last), and its pair of templates: the first hides the typed characters, the
// second shows them.
enum Needs { NEEDS_USER_ID = 1, NEEDS_FILE_NAME = 2, NEEDS_SIGNED_USER_ID = 4, NEEDS_A_PROMPT = 8 };

struct SingleEntryKind {
    unsigned needs;
    // AskOnce picks hidden when showFlag is 0 and shown for any other value.
    int hidden, shown;
};

// The sign-file and decrypt kinds ask for the same arguments and differ only in their templates.
static const SingleEntryKind SignFileDialog = {NEEDS_USER_ID | NEEDS_FILE_NAME, IDD_PWD_SIGN_FILE, IDD_PWD_SIGN_FILE_SHOWN};
static const SingleEntryKind SignKeyDialog = {NEEDS_USER_ID | NEEDS_SIGNED_USER_ID, IDD_PWD_SIGN_KEY, IDD_PWD_SIGN_KEY_SHOWN};
static const SingleEntryKind DecryptFileDialog = {NEEDS_USER_ID | NEEDS_FILE_NAME, IDD_PWD_DECRYPT, IDD_PWD_DECRYPT_SHOWN};
// Without NEEDS_USER_ID the user ID is neither checked nor passed, so the template keeps its own
// text in that placeholder.
static const SingleEntryKind IdeaDecryptDialog = {NEEDS_FILE_NAME, IDD_PWD_IDEA_DECRYPT, IDD_PWD_IDEA_DECRYPT_SHOWN};
static const SingleEntryKind AccessDialog = {NEEDS_USER_ID, IDD_PWD_ACCESS, IDD_PWD_ACCESS_SHOWN};
static const SingleEntryKind CustomDialog = {NEEDS_USER_ID | NEEDS_A_PROMPT, IDD_PWD_CUSTOM, IDD_PWD_CUSTOM_SHOWN};

// The texts of one call, by the control they go to; null keeps the template's text.
struct SingleEntryTexts {
    // The fields follow the argument order of GetPwdForCustom, not the slot order; AskOnce moves
    // each one to its slot.
    const char *prompt1, *userId, *prompt2, *fileName, *signedUserId;
};

// Null and empty both count as missing, so a file name of "" answers QEL_PWD_NO_FILE_NAME.
static bool Missing(const char *text)
{
    return !text || !*text;
}

// The code of the first missing argument, or 0.
static LONG MissingArgument(unsigned needs, const SingleEntryTexts &t, const char *buffer)
{
    // The first failing check wins: a call lacking both the user ID and the buffer answers
    // QEL_PWD_NO_USER_ID. No check looks at bufferSize; a buffer too small shows up after the
    // dialog as QEL_PWD_TOO_LONG from the runner.
    if ((needs & NEEDS_USER_ID) && Missing(t.userId))
        return QEL_PWD_NO_USER_ID;
    if ((needs & NEEDS_FILE_NAME) && Missing(t.fileName))
        return QEL_PWD_NO_FILE_NAME;
    if ((needs & NEEDS_SIGNED_USER_ID) && Missing(t.signedUserId))
        return QEL_PWD_NO_SIGNED_USER_ID;
    if ((needs & NEEDS_A_PROMPT) && !t.prompt1 && !t.prompt2)  // an empty prompt counts as given
        return QEL_PWD_NO_PROMPT;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    return 0;
}

static LONG AskOnce(const SingleEntryKind &kind, const SingleEntryTexts &t, char *buffer,
                    LONG bufferSize, LONG *length, LONG showFlag, LONG firstTry, HWND owner)
{
    // The owner is stored before the checks, so a call that fails them still replaces the owner
    // left by an earlier call.
    DialogDefaults.owner = owner;
    LONG missing = MissingArgument(kind.needs, t, buffer);
    if (missing)
        return missing;
    PwdDialog.showFlag = showFlag;
    PwdDialog.firstTry = firstTry;
    // Slots start null and a null keeps the template's text, because StartPassphraseDialog sets
    // only the non-null ones.
    const char *texts[PROMPT_SLOTS] = {};
    texts[SLOT_PROMPT1] = t.prompt1;
    texts[SLOT_USER_ID] = t.userId;
    texts[SLOT_PROMPT2] = t.prompt2;
    texts[SLOT_FILE_NAME] = t.fileName;
    texts[SLOT_SIGNED_USER_ID] = t.signedUserId;
    return RunPassphraseDialog(showFlag == 0 ? kind.hidden : kind.shown, CommonDialogBoxProc,
                               texts, buffer, bufferSize, length);
}

// The colours and the other two arguments are ignored; the call only forgets the stored owner and
// asks for a bold font in the dialogs made afterwards.
void WINAPI SetPWColors(COLORREF foreground, COLORREF background, LONG unused3, LONG unused4)
{
    (void)foreground, (void)background, (void)unused3, (void)unused4;
    DialogDefaults.owner = NULL;
    DialogDefaults.bold = true;
}

LONG WINAPI GetPwdForSignFile(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                              const char *fileName, LONG showFlag, LONG firstTry, HWND owner)
{
    PwdDialog.showFlag = showFlag;  // this one keeps the flag even when a check fails
    return AskOnce(SignFileDialog, {NULL, userId, NULL, fileName, NULL}, buffer, bufferSize, length,
                   showFlag, firstTry, owner);
}

LONG WINAPI GetPwdForSignKey(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                             const char *signedUserId, LONG showFlag, LONG firstTry, HWND owner)
{
    return AskOnce(SignKeyDialog, {NULL, userId, NULL, NULL, signedUserId}, buffer, bufferSize, length,
                   showFlag, firstTry, owner);
}

LONG WINAPI GetPwdForDecryptFile(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                                 const char *fileName, LONG showFlag, LONG firstTry, HWND owner)
{
    return AskOnce(DecryptFileDialog, {NULL, userId, NULL, fileName, NULL}, buffer, bufferSize, length,
                   showFlag, firstTry, owner);
}

// There is no user ID argument here, so its slot stays null.
LONG WINAPI GetIDEADecryptPwd(char *buffer, LONG bufferSize, LONG *length, const char *fileName,
                              LONG showFlag, LONG firstTry, HWND owner)
{
    return AskOnce(IdeaDecryptDialog, {NULL, NULL, NULL, fileName, NULL}, buffer, bufferSize, length,
                   showFlag, firstTry, owner);
}

LONG WINAPI GetPwdForAccess(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                            LONG showFlag, LONG firstTry, HWND owner)
{
    return AskOnce(AccessDialog, {NULL, userId, NULL, NULL, NULL}, buffer, bufferSize, length, showFlag,
                   firstTry, owner);
}

LONG WINAPI GetPwdForCustom(const char *prompt1, const char *userId, const char *prompt2,
                            char *buffer, LONG bufferSize, LONG *length, LONG showFlag,
                            LONG firstTry, HWND owner)
{
    return AskOnce(CustomDialog, {prompt1, userId, prompt2, NULL, NULL}, buffer, bufferSize, length,
                   showFlag, firstTry, owner);
}

static void AcceptEntry(HWND dialog)
{
    // GetDlgItemTextA stops at the buffer size, so at most QEL_PWD_MAX_LENGTH characters and the
    // terminator are kept.
    GetDlgItemTextA(dialog, IDC_PWD_ENTRY, PwdDialog.passphrase, sizeof PwdDialog.passphrase);
    // The control is emptied before the dialog ends, so the typed text stays only in
    // PwdDialog.passphrase, which the runner clears after copying.
    EmptySecretEdit(dialog, IDC_PWD_ENTRY);
    // Set before EndDialog so that the runner treats only this path's QEL_PWD_OK as OK, and a
    // dialog destroyed without ending as cancelled.
    PwdDialog.accepted = true;
    EndDialog(dialog, QEL_PWD_OK);
}

INT_PTR CALLBACK CommonDialogBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartPassphraseDialog(dialog);
        // Only a firstTry of exactly 1 blanks the line; 0 or 2 both show the invalid-pass-phrase
        // text.
        SetDlgItemTextA(dialog, IDC_PWD_ERROR, PwdDialog.firstTry == 1 ? "" : InvalidPassphraseText);
        if (PwdDialog.showFlag == 0)
            ShowTypedAsBlanks(dialog, IDC_PWD_ENTRY);
        SetFocus(GetDlgItem(dialog, IDC_PWD_ENTRY));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            AcceptEntry(dialog);
            return TRUE;
        case IDCANCEL:
            // Cancel empties the field as OK does, though nothing is copied out.
            EmptySecretEdit(dialog, IDC_PWD_ENTRY);
            EndDialog(dialog, QEL_PWD_CANCELLED);
            return TRUE;
        }
        // Any other command goes to the dialog manager's default handling.
        return FALSE;
    case WM_DESTROY:
        // whichever way the dialog went, the field is emptied and the font goes with it
        EmptySecretEdit(dialog, IDC_PWD_ENTRY);
        DeleteDialogFont(&PwdDialog.font);
        return FALSE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        // Both help messages use the single-entry table, whichever template is shown.
        return AnswerHelpRequest(message, wParam, lParam, PwdDialog.help.ContextHelp, SingleEntryHelpIds);
    }
    return FALSE;
}
