// The dialogs that ask for a pass phrase once: to sign a file or a key, to decrypt, to
// unlock a private key, and for the program's own prompts.
#include <string.h>
#include "passphrase/passphrase.h"
#include "common/dialog_start.h"
#include "resources/resource.h"

static const char InvalidPassphraseText[] = "Invalid Passphrase. Please check Caps Lock and try again.";

static const DWORD SingleEntryHelpIds[] = {
    IDC_PWD_USER_ID, 111,
    IDOK, 112,
    IDCANCEL, 113,
    IDC_PWD_FILE_NAME, 114,
    IDC_PWD_SIGNED_USER_ID, 115,
    IDC_PWD_ERROR, 116,
    IDC_PWD_ENTRY, 117,
    0, 0,
};

static bool Missing(const char *text)
{
    return !text || !*text;
}

// The template of a pair: the first hides the typed characters, the second shows them.
static int PickTemplate(int hidden, int shown)
{
    return PwdDialog.showFlag == 0 ? hidden : shown;
}

static LONG AskOnce(int hidden, int shown, const char *prompt1, const char *userId,
                    const char *prompt2, const char *fileName, const char *signedUserId,
                    char *buffer, LONG bufferSize, LONG *length, LONG firstTry)
{
    const char *texts[PROMPT_SLOTS] = {};
    texts[SLOT_201] = prompt1;
    texts[SLOT_202] = userId;
    texts[SLOT_203] = prompt2;
    texts[SLOT_205] = fileName;
    texts[SLOT_206] = signedUserId;
    PwdDialog.firstTry = firstTry;
    return RunPassphraseDialog(PickTemplate(hidden, shown), CommonDialogBoxProc, texts, buffer,
                               bufferSize, length);
}

void WINAPI SetPWColors(COLORREF foreground, COLORREF background, LONG unused3, LONG unused4)
{
    (void)foreground, (void)background, (void)unused3, (void)unused4;
    PwdDialog.owner = NULL;
    PwdDialog.bold = 1;
}

LONG WINAPI GetPwdForSignFile(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                              const char *fileName, LONG showFlag, LONG firstTry, HWND owner)
{
    PwdDialog.owner = owner;
    PwdDialog.showFlag = showFlag;  // this one keeps the flag even when a check fails
    if (Missing(userId))
        return QEL_PWD_NO_USER_ID;
    if (Missing(fileName))
        return QEL_PWD_NO_FILE_NAME;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    return AskOnce(IDD_PWD_SIGN_FILE, IDD_PWD_SIGN_FILE_SHOWN, NULL, userId, NULL, fileName,
                   NULL, buffer, bufferSize, length, firstTry);
}

LONG WINAPI GetPwdForSignKey(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                             const char *signedUserId, LONG showFlag, LONG firstTry, HWND owner)
{
    PwdDialog.owner = owner;
    if (Missing(userId))
        return QEL_PWD_NO_USER_ID;
    if (Missing(signedUserId))
        return QEL_PWD_NO_SIGNED_USER_ID;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    PwdDialog.showFlag = showFlag;
    return AskOnce(IDD_PWD_SIGN_KEY, IDD_PWD_SIGN_KEY_SHOWN, NULL, userId, NULL, NULL,
                   signedUserId, buffer, bufferSize, length, firstTry);
}

LONG WINAPI GetPwdForDecryptFile(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                                 const char *fileName, LONG showFlag, LONG firstTry, HWND owner)
{
    PwdDialog.owner = owner;
    if (Missing(userId))
        return QEL_PWD_NO_USER_ID;
    if (Missing(fileName))
        return QEL_PWD_NO_FILE_NAME;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    PwdDialog.showFlag = showFlag;
    return AskOnce(IDD_PWD_DECRYPT, IDD_PWD_DECRYPT_SHOWN, NULL, userId, NULL, fileName, NULL,
                   buffer, bufferSize, length, firstTry);
}

LONG WINAPI GetIDEADecryptPwd(char *buffer, LONG bufferSize, LONG *length, const char *fileName,
                              LONG showFlag, LONG firstTry, HWND owner)
{
    PwdDialog.owner = owner;
    if (Missing(fileName))
        return QEL_PWD_NO_FILE_NAME;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    PwdDialog.showFlag = showFlag;
    return AskOnce(IDD_PWD_IDEA_DECRYPT, IDD_PWD_IDEA_DECRYPT_SHOWN, NULL, NULL, NULL, fileName,
                   NULL, buffer, bufferSize, length, firstTry);
}

LONG WINAPI GetPwdForAccess(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                            LONG showFlag, LONG firstTry, HWND owner)
{
    PwdDialog.owner = owner;
    if (Missing(userId))
        return QEL_PWD_NO_USER_ID;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    PwdDialog.showFlag = showFlag;
    return AskOnce(IDD_PWD_ACCESS, IDD_PWD_ACCESS_SHOWN, NULL, userId, NULL, NULL, NULL, buffer,
                   bufferSize, length, firstTry);
}

LONG WINAPI GetPwdForCustom(const char *prompt1, const char *userId, const char *prompt2,
                            char *buffer, LONG bufferSize, LONG *length, LONG showFlag,
                            LONG firstTry, HWND owner)
{
    PwdDialog.owner = owner;
    if (Missing(userId))
        return QEL_PWD_NO_USER_ID;
    if (!prompt1 && !prompt2)  // one prompt is enough, and an empty one counts
        return QEL_PWD_NO_PROMPT;
    if (!buffer)
        return QEL_PWD_NO_BUFFER;
    PwdDialog.showFlag = showFlag;
    return AskOnce(IDD_PWD_CUSTOM, IDD_PWD_CUSTOM_SHOWN, prompt1, userId, prompt2, NULL, NULL,
                   buffer, bufferSize, length, firstTry);
}

static void AcceptEntry(HWND dialog)
{
    GetDlgItemTextA(dialog, IDC_PWD_ENTRY, SharedPassphrase, sizeof SharedPassphrase);
    EmptySecretEdit(dialog, IDC_PWD_ENTRY);
    EndDialog(dialog, QEL_PWD_OK);
}

INT_PTR CALLBACK CommonDialogBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartPassphraseDialog(dialog);
        SetDlgItemTextA(dialog, IDC_PWD_ERROR, PwdDialog.firstTry == 1 ? "" : InvalidPassphraseText);
        if (PwdDialog.showFlag == 0)
            SendDlgItemMessageA(dialog, IDC_PWD_ENTRY, EM_SETPASSWORDCHAR, ' ', 0);
        SetFocus(GetDlgItem(dialog, IDC_PWD_ENTRY));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            AcceptEntry(dialog);
            return TRUE;
        case IDCANCEL:
            EmptySecretEdit(dialog, IDC_PWD_ENTRY);
            EndDialog(dialog, QEL_PWD_CANCELLED);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // whichever way the dialog went, the field is emptied and the font goes with it
        EmptySecretEdit(dialog, IDC_PWD_ENTRY);
        DeleteDialogFont(&PwdDialog.font);
        return FALSE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        return AnswerHelpRequest(message, wParam, lParam, PwdDialog.help.ContextHelp, SingleEntryHelpIds);
    }
    return FALSE;
}
