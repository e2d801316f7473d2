// The exported walk over one keyring's keys, line by line, and the count over a chain of
// keyrings. Both use the one reader state; KeySelBusy keeps a second user out.
#include <string.h>
#include "qelw2x_32.h"
#include "common/busy.h"
#include "common/fileopen.h"
#include "common/notify.h"
#include "common/text.h"
#include "keyring/count.h"
#include "common/busy.h"
#include "keyring/key_texts.h"
#include "keyring/reader.h"

extern "C" {

LONG WINAPI KeySelOpenKeyRing(HWND window, const char *keyringPath, LONG ringMode)
{
    if (WaitForBusy(GUARD_KEY_SELECTION, window) != QEL_OK)
        return QEL_KEYSEL_BUSY_CANCELLED;
    FILE *stream = OpenFileWithRetry(keyringPath, "rb");
    if (!stream) {
        // the path as the caption, CountKeys' the other way round: each as users have always seen it
        QelMessage(window, "Could not open keyring", keyringPath, QEL_MB_ICONERROR);
        ReleaseBusy(GUARD_KEY_SELECTION);
        return QEL_KEYRING_NOT_OPENED;
    }
    AttachKeyringStream(stream);
    FreeKey();
    ReaderState.Filters.RingMode = ringMode;
    ReaderState.Filters.AlgorithmList = NULL;
    return QEL_OK;
}

// The key's texts, made on its first line and given again on its others.
static void PutLineTexts(char *status, char *usage, char *expiry, LONG *algorithmCode, LONG *validityDays)
{
    const KeyTexts *texts = CurrentKeyTexts();
    memcpy(status, texts->statusText, sizeof texts->statusText);
    if (texts->expiryLength)  // revoked and disabled keys leave the caller's expiry text alone
        CopyBytes(expiry, texts->expiry, texts->expiryLength + 1);
    // read back from the usage text, as it always was: for an algorithm other than 1 to 3
    // that text is still the caller's, which gives 0 (or the code of a usage text the
    // caller's buffer happened to hold)
    if (texts->usage[0]) {
        memcpy(usage, texts->usage, sizeof texts->usage);
        *algorithmCode = (LONG)texts->algorithm;
    } else {
        *algorithmCode = (LONG)AlgorithmOfUsage(usage);
    }
    *validityDays = (LONG)texts->validityDays;
}

LONG WINAPI KeySelGetNextKey(HWND window, char *userId, char *keyId, LONG *bits, char *created,
                             char *expiry, LONG *validityDays, LONG *algorithmCode, char *usage,
                             char *status)
{
    ReaderState.Filters.SearchText[0] = '\0';  // SetSearchText(""), in place: it runs for every line
    ReaderState.Filters.SignerKeyId = NULL;
    int32_t keyBits = 0;
    int r = NextUserIdLine(userId, keyId, created, &keyBits);
    if (r != READ_OK)
        return r;
    *bits = keyBits;
    PutLineTexts(status, usage, expiry, algorithmCode, validityDays);
    return QEL_OK;
}

LONG WINAPI KeySelCloseKeyRing(HWND window)
{
    FreeKey();
    CloseKeyringStream();
    ReleaseBusy(GUARD_KEY_SELECTION);
    return 1;
}

LONG WINAPI CountKeys(LONG ringMode, const KeyringList *keyringList, const char *searchText,
                      const DWORD *algorithmList, const char *signerKeyId, LONG skipInvalid,
                      LONG useBusyGuard)
{
    if (useBusyGuard && WaitForBusy(GUARD_KEY_SELECTION, NULL) != QEL_OK)
        return QEL_KEYSEL_BUSY_CANCELLED;

    const KeyFilters saved = ReaderState.Filters;
    SetSearchText(searchText);
    ReaderState.Filters.SignerKeyId = signerKeyId;
    ReaderState.Filters.AlgorithmList = (const uint32_t *)algorithmList;
    ReaderState.Filters.RingMode = ringMode;

    HCURSOR kept = SetCursor(LoadCursorA(NULL, IDC_WAIT));
    ShowCursor(TRUE);

    LONG count = 0;
    for (const KeyringList *ring = keyringList; ring; ring = ring->Next) {
        FILE *stream = OpenFileWithRetry(ring->Data, "rb");
        if (!stream) {
            // the path as the text, KeySelOpenKeyRing's the other way round: each as users know it
            QelMessage(NULL, ring->Data, "QEL: Could not open keyring:", QEL_MB_ICONERROR);
            continue;
        }
        AttachKeyringStream(stream);
        count += CountOpenKeyring(ring->Data, skipInvalid);
        CloseKeyringStream();
    }

    ShowCursor(FALSE);
    SetCursor(kept);

    ReaderState.Filters = saved;
    if (useBusyGuard)
        ReleaseBusy(GUARD_KEY_SELECTION);
    return count;
}

}  // extern "C"
