// The library-wide state of the pass-phrase dialogs and the runner they share.
#include <string.h>
#include "passphrase/passphrase.h"
#include "common/dialog_start.h"
#include "common/module.h"
#include "resources/resource.h"
#include "settings/settings.h"

PassphraseDialogState PwdDialog;

static const int SlotControls[PROMPT_SLOTS] = {
    IDC_PWD_USER_ID, IDC_PWD_PROMPT1, IDC_PWD_PROMPT2, IDC_PWD_FILE_NAME, IDC_PWD_SIGNED_USER_ID,
};

void ClearPassphrase(void)
{
    SecureZeroMemory(PwdDialog.passphrase, sizeof PwdDialog.passphrase);
}

// Measures the pass phrase left by the dialog, copies it when it fits, and clears it.
static LONG DeliverPassphrase(LONG endCode, char *buffer, LONG bufferSize, LONG *length)
{
    size_t n = strnlen(PwdDialog.passphrase, sizeof PwdDialog.passphrase - 1);
    if (length)
        *length = (LONG)n;
    LONG result = endCode;
    if ((LONGLONG)n > (LONGLONG)bufferSize - 1)
        result = QEL_PWD_TOO_LONG;
    else
        memcpy(buffer, PwdDialog.passphrase, n + 1);
    ClearPassphrase();
    return result;
}

LONG RunPassphraseDialog(int templateId, DLGPROC procedure, const char *const texts[PROMPT_SLOTS],
                         char *buffer, LONG bufferSize, LONG *length)
{
    memcpy(PwdDialog.texts, texts, sizeof PwdDialog.texts);
    // a pass phrase left by an earlier fault must never be handed to this caller
    ClearPassphrase();
    PwdDialog.accepted = false;
    INT_PTR endCode = DialogBoxParamA(QelInstance(), MAKEINTRESOURCEA(templateId), DialogDefaults.owner,
                                      procedure, 0);
    memset(PwdDialog.texts, 0, sizeof PwdDialog.texts);
    if (endCode == QEL_PWD_OK && !PwdDialog.accepted)
        endCode = QEL_PWD_CANCELLED;
    return DeliverPassphrase((LONG)endCode, buffer, bufferSize, length);
}

void StartPassphraseDialog(HWND dialog)
{
    DeleteDialogFont(&PwdDialog.font);
    PwdDialog.font = MakeDialogFont(dialog, DialogDefaults.bold);
    FillHelpFileNames(&PwdDialog.help);
    for (int slot = 0; slot < PROMPT_SLOTS; slot++)
        if (PwdDialog.texts[slot])
            SetDlgItemTextA(dialog, SlotControls[slot], PwdDialog.texts[slot]);
}

LONG CountNonLetters(const char *text, LONG length)
{
    LONG count = 0;
    for (LONG i = 0; i < length; i++) {
        unsigned char c = (unsigned char)text[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            count++;
    }
    return count;
}
