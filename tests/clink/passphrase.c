/* The pass-phrase exports from C: every argument check, which answers without a dialog,
 * and one dialog closed from a timer, so each signature is called as declared. */
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"
#include "check.h"

/* Polls every 10 ms from inside the dialog's modal loop until the pass-phrase dialog appears, then
   stops its timer and cancels it. */
static void CALLBACK CancelPassphraseDialog(HWND window, UINT message, UINT_PTR id, DWORD now)
{
    HWND dialog = FindWindowA("#32770", "Enter Pass Phrase");
    (void)window, (void)message, (void)now;
    if (dialog) {
        KillTimer(NULL, id);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

void clink_passphrase(void)
{
    char buffer[32];
    LONG length = 77;
    UINT_PTR timer;
    INT_PTR (CALLBACK *procedures[3])(HWND, UINT, WPARAM, LPARAM);

    /* Each call leaves out exactly one required argument and expects that argument's own code,
       returned without any dialog. An empty string counts as missing, just like NULL. */
    CHECK(GetPwdForSignFile("", buffer, sizeof buffer, &length, "f", 0, 1, NULL) == QEL_PWD_NO_USER_ID);
    CHECK(GetPwdForSignFile("u", buffer, sizeof buffer, &length, NULL, 0, 1, NULL) == QEL_PWD_NO_FILE_NAME);
    CHECK(GetPwdForSignKey("u", buffer, sizeof buffer, &length, "", 0, 1, NULL) == QEL_PWD_NO_SIGNED_USER_ID);
    CHECK(GetPwdForDecryptFile("u", NULL, sizeof buffer, &length, "f", 0, 1, NULL) == QEL_PWD_NO_BUFFER);
    CHECK(GetIDEADecryptPwd(buffer, sizeof buffer, &length, "", 0, 1, NULL) == QEL_PWD_NO_FILE_NAME);
    CHECK(GetPwdForAccess(NULL, buffer, sizeof buffer, &length, 0, 1, NULL) == QEL_PWD_NO_USER_ID);
    CHECK(GetPwdForCustom(NULL, "u", NULL, buffer, sizeof buffer, &length, 0, 1, NULL) == QEL_PWD_NO_PROMPT);
    CHECK(GetIDEAEncryptPwd(NULL, sizeof buffer, &length, "f", 0, 8, 1, NULL) == QEL_PWD_NO_BUFFER);
    CHECK(GetPwdForKeyGen("", buffer, sizeof buffer, &length, 0, 8, 1, NULL) == QEL_PWD_NO_USER_ID);
    CHECK(length == 77);
    SetPWColors(0, 0xFFFFFF, 0, 0);

    /* Storing the procedures in pointers of the declared dialog-procedure type makes the compiler
       check their signatures. */
    procedures[0] = CommonDialogBoxProc;
    procedures[1] = GetKeyTwiceDialogBoxProc;
    procedures[2] = RandomBitsDlgProc;
    CHECK(procedures[0] && procedures[1] && procedures[2]);

    /* Filling the buffer with 'x' shows that cancelling writes only the terminating NUL at
       buffer[0] and leaves buffer[1] untouched. */
    memset(buffer, 'x', sizeof buffer);
    timer = SetTimer(NULL, 0, 10, CancelPassphraseDialog);
    CHECK(CommonGetPwdTwice("user", buffer, sizeof buffer, &length, NULL, 209) == QEL_PWD_CANCELLED);
    KillTimer(NULL, timer);
    /* Cancelling must set the length to 0. */
    CHECK(length == 0 && buffer[0] == '\0' && buffer[1] == 'x');
}
