/* The key lists and key selection from C: the callback types as the program declares them,
 * the argument checks (which answer without a dialog), the one secret key chosen without a
 * dialog, a fill of two list boxes, and one dialog closed from a timer. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"
#include "check.h"

static const unsigned char OneSecretKey[] = {
    0x94, 0x0E,                                     /* secret key packet, 14 bytes */
    0x02, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, /* version, created, never expires, alg 1 */
    0x00, 0x20, 0xC0, 0xFF, 0xEE, 0x01,             /* 32-bit modulus: the key ID */
    0xB4, 0x03, 'B', 'o', 'b',                      /* user ID */
};

static char chosenKeyId[16], chosenUserId[16];
static int chosen;

static LONG CALLBACK TakeKey(const char *keyId, const char *userId)
{
    chosen++;
    snprintf(chosenKeyId, sizeof chosenKeyId, "%s", keyId);
    snprintf(chosenUserId, sizeof chosenUserId, "%s", userId);
    return 1;
}

static void CALLBACK AfterHandOver(void)
{
}

static void CALLBACK CancelKeySelDialog(HWND window, UINT message, UINT_PTR id, DWORD now)
{
    HWND dialog = FindWindowA("#32770", "Choose a key");
    (void)window, (void)message, (void)now;
    if (dialog) {
        KillTimer(NULL, id);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

static void FillFromC(KeyringList *ring)
{
    HWND details = CreateWindowA("LISTBOX", "", WS_POPUP | LBS_USETABSTOPS, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    HWND shortList = CreateWindowA("LISTBOX", "", WS_POPUP | LBS_USETABSTOPS, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    char line[512] = "";
    CHECK(FillListBoxWithKeys(NULL, details, shortList, ring, "") == QEL_KEYS_LISTED);
    CHECK(SendMessageA(details, LB_GETCOUNT, 0, 0) == 1 && SendMessageA(shortList, LB_GETCOUNT, 0, 0) == 1);
    SendMessageA(shortList, LB_GETTEXT, 0, (LPARAM)line);
    CHECK(strcmp(line, "es    \tBob\t0xC0FFEE01") == 0);
    DestroyWindow(details);
    DestroyWindow(shortList);
}

void clink_keysel(void)
{
    char path[MAX_PATH], dir[MAX_PATH];
    DWORD algorithms[2] = {1, 0}, badAlgorithms[3] = {1, 5, 0};
    static FrontEndOptions options;
    KeyringList ring;
    FILE *f;
    UINT_PTR timer;
    INT_PTR (CALLBACK *procedure)(HWND, UINT, WPARAM, LPARAM) = KeySelDlgProc;
    QelKeySelAfterCallback after = AfterHandOver;

    GetTempPathA(sizeof dir, dir);
    snprintf(path, sizeof path, "%sclink-keysel-%lu.skr", dir, (unsigned long)GetCurrentProcessId());
    f = fopen(path, "wb");
    CHECK(f != NULL);
    if (!f)
        return;
    fwrite(OneSecretKey, 1, sizeof OneSecretKey, f);
    fclose(f);
    ring.Next = NULL;
    ring.Data = path;

    CHECK(KeySel(NULL, 0, "t", 1, 3, &ring, &options, NULL, algorithms, NULL, 1, 1, TakeKey, 0, 0, after) ==
          QEL_KEYSEL_BAD_RING_MODE);
    CHECK(KeySel(NULL, 0, "t", 1, 1, NULL, &options, NULL, algorithms, NULL, 1, 1, TakeKey, 0, 0, after) ==
          QEL_KEYSEL_MISSING_ARGUMENT);
    CHECK(KeySel(NULL, 0, "t", 1, 1, &ring, &options, NULL, badAlgorithms, NULL, 1, 1, TakeKey, 0, 0, after) ==
          QEL_KEYSEL_BAD_ALGORITHM);

    CHECK(KeySel(NULL, 0, "t", 0, QEL_RING_SECRET, &ring, &options, NULL, algorithms, NULL, 1, 1, TakeKey, 0, 0,
                 after) == QEL_KEYSEL_OK);
    CHECK(chosen == 1 && strcmp(chosenKeyId, "0xC0FFEE01") == 0 && strcmp(chosenUserId, "Bob") == 0);
    FillFromC(&ring);  /* with the ring mode KeySel left: secret keys */

    timer = SetTimer(NULL, 0, 10, CancelKeySelDialog);
    CHECK(KeySel(NULL, 0, "Choose a key", 1, QEL_RING_SECRET, &ring, &options, NULL, algorithms, NULL, 1, 1,
                 TakeKey, QEL_KEYSEL_FINGERPRINT, QEL_KEYSEL_NO_EXTRA_BUTTON, after) == QEL_KEYSEL_CANCELLED);
    KillTimer(NULL, timer);
    CHECK(chosen == 1);
    CHECK(procedure != NULL);
    DeleteFileA(path);
}
