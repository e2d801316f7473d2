// The dialogs that ask for a new pass phrase twice and hold it to the policy: a minimum
// length and a minimum number of characters that are not ASCII letters.
#include <stdio.h>
#include <string.h>
#include "passphrase/passphrase.h"
#include "common/dialog_start.h"
#include "common/notify.h"
#include "resources/resource.h"

static const DWORD DoubleEntryHelpIds[] = {
    IDC_PWD_USER_ID, IDH_NEWPWD_USER_ID,
    IDOK, IDH_NEWPWD_OK,
    IDCANCEL, IDH_NEWPWD_CANCEL,
    IDC_PWD_FILE_NAME, IDH_NEWPWD_FILE_NAME,
    IDC_PWD_ENTRY, IDH_NEWPWD_ENTRY,
    IDC_PWD_ENTRY2, IDH_NEWPWD_ENTRY2,
    0, 0,
};

static void SetPolicy(LONG minLength, LONG minNonLetters)
{
    PwdDialog.minLength = minLength;
    snprintf(PwdDialog.lengthMessage, sizeof PwdDialog.lengthMessage,
             "Your passphrase must contain at least\n%ld characters.\nPlease try again.",
             (long)minLength);
    PwdDialog.minNonLetters = minNonLetters;
    snprintf(PwdDialog.nonLetterMessage, sizeof PwdDialog.nonLetterMessage,
             "Your passphrase must contain at least\n%ld special characters or numbers.\nPlease try again.",
             (long)minNonLetters);
}

// Once the arguments have passed their checks: the policy and the show flag for this call
// and the ones after it, then the template of the pair that the show flag picks.
static LONG AskTwice(LONG showFlag, LONG minLength, LONG minNonLetters, const char *userIdText,
                     const char *fileNameText, int hidden, int shown, char *buffer,
                     LONG bufferSize, LONG *length)
{
    SetPolicy(minLength, minNonLetters);
    PwdDialog.showFlag = showFlag;
    return CommonGetPwdTwice(userIdText, buffer, bufferSize, length, fileNameText,
                             showFlag == 0 ? hidden : shown);
}

LONG WINAPI GetIDEAEncryptPwd(char *buffer, LONG bufferSize, LONG *length, const char *fileName,
                              LONG showFlag, LONG minLength, LONG minNonLetters, HWND owner)
{
    DialogDefaults.owner = owner;
    if (!fileName || !*fileName)
        return QEL_PWD_NO_FILE_NAME;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    return AskTwice(showFlag, minLength, minNonLetters, NULL, fileName, IDD_PWD_IDEA_ENCRYPT,
                    IDD_PWD_IDEA_ENCRYPT_SHOWN, buffer, bufferSize, length);
}

LONG WINAPI GetPwdForKeyGen(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                            LONG showFlag, LONG minLength, LONG minNonLetters, HWND owner)
{
    DialogDefaults.owner = owner;
    if (!userId || !*userId)
        return QEL_PWD_NO_USER_ID;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    return AskTwice(showFlag, minLength, minNonLetters, userId, NULL, IDD_PWD_KEYGEN,
                    IDD_PWD_KEYGEN_SHOWN, buffer, bufferSize, length);
}

LONG WINAPI CommonGetPwdTwice(const char *userIdText, char *buffer, LONG bufferSize, LONG *length,
                              const char *fileNameText, LONG templateId)
{
    // called directly, there is nothing else between a null buffer and the copy into it
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    const char *texts[PROMPT_SLOTS] = {};
    texts[SLOT_USER_ID] = userIdText;
    texts[SLOT_FILE_NAME] = fileNameText;
    return RunPassphraseDialog(templateId, GetKeyTwiceDialogBoxProc, texts, buffer, bufferSize,
                               length);
}

// A rejected attempt: nothing of it stays in the library's buffers; the message box names
// the fault, then the focus goes where the user starts again.
static void RejectEntries(HWND dialog, char *second, const char *text, const char *caption,
                          int focusId, bool emptyFields)
{
    ClearPassphrase();
    SecureZeroMemory(second, PASSPHRASE_BUFFER_SIZE);
    QelMessage(dialog, text, caption, QEL_MB_OK | QEL_MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, focusId));
    if (emptyFields) {
        EmptySecretEdit(dialog, IDC_PWD_ENTRY);
        EmptySecretEdit(dialog, IDC_PWD_ENTRY2);
    }
}

static void CheckEntries(HWND dialog)
{
    char second[PASSPHRASE_BUFFER_SIZE];
    char *first = PwdDialog.passphrase;
    LONG firstLength = (LONG)GetDlgItemTextA(dialog, IDC_PWD_ENTRY, first, sizeof PwdDialog.passphrase);
    LONG secondLength = (LONG)GetDlgItemTextA(dialog, IDC_PWD_ENTRY2, second, sizeof second);
    second[secondLength] = '\0';  // the platform leaves the buffer alone when the control is missing

    if (firstLength < PwdDialog.minLength)
        RejectEntries(dialog, second, PwdDialog.lengthMessage, "Passphrase Coaching", IDC_PWD_ENTRY, true);
    else if (CountNonLetters(first, firstLength) < PwdDialog.minNonLetters)
        RejectEntries(dialog, second, PwdDialog.nonLetterMessage, "Passphrase Coaching", IDC_PWD_ENTRY, true);
    else if (secondLength == 0 && firstLength != 0)
        RejectEntries(dialog, second, "Please enter the same passphrase again.", "Verify Passphrase",
                      IDC_PWD_ENTRY2, false);
    else if (strcmp(first, second) != 0)
        RejectEntries(dialog, second, "Pass Phrases were different. Try again", "Mismatch",
                      IDC_PWD_ENTRY, true);
    else {
        // accepted: the pass phrase stays in the library's copy for the runner
        EmptySecretEdit(dialog, IDC_PWD_ENTRY);
        EmptySecretEdit(dialog, IDC_PWD_ENTRY2);
        SecureZeroMemory(second, sizeof second);
        PwdDialog.accepted = true;
        EndDialog(dialog, QEL_PWD_OK);
    }
}

INT_PTR CALLBACK GetKeyTwiceDialogBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartPassphraseDialog(dialog);
        if (PwdDialog.showFlag == 0) {
            ShowTypedAsBlanks(dialog, IDC_PWD_ENTRY);
            ShowTypedAsBlanks(dialog, IDC_PWD_ENTRY2);
        }
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            CheckEntries(dialog);
            return TRUE;
        case IDCANCEL:
            EmptySecretEdit(dialog, IDC_PWD_ENTRY);
            EmptySecretEdit(dialog, IDC_PWD_ENTRY2);
            EndDialog(dialog, QEL_PWD_CANCELLED);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        EmptySecretEdit(dialog, IDC_PWD_ENTRY);
        EmptySecretEdit(dialog, IDC_PWD_ENTRY2);
        DeleteDialogFont(&PwdDialog.font);
        return FALSE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        return AnswerHelpRequest(message, wParam, lParam, PwdDialog.help.ContextHelp, DoubleEntryHelpIds);
    }
    return FALSE;
}
