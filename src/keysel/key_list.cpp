// FillListBoxWithKeys: the keys of a chain of keyrings as lines of a details list and a
// short list, one line per user ID, in the same order in both.
#include <string.h>
#include "qelw2x_32.h"
#include "common/fileopen.h"
#include "common/notify.h"
#include "common/text.h"
#include "keyring/reader.h"
#include "keysel/key_lines.h"
#include "keysel/keysel.h"

static const char ListFullText[] = "Too many keys to display.  Use the search substring to shorten the display";

// A key's status, usage and expiry texts: made on its first line, given again on the others.
struct KeyTexts {
    bool made;
    uint32_t keySerial;
    char status[QEL_STATUS_TEXT_SIZE];
    char usage[QEL_USAGE_TEXT_SIZE];
    char expiry[QEL_DATE_TEXT_SIZE];
};

static void MakeKeyTexts(KeyTexts *texts)
{
    if (texts->made && texts->keySerial == ReaderState.KeySerial)
        return;
    // a revoked or disabled key has no expiry text, and an unknown algorithm no usage text
    texts->usage[0] = texts->expiry[0] = '\0';
    FormatKeyStatus(texts->status, texts->usage, texts->expiry);
    texts->keySerial = ReaderState.KeySerial;
    texts->made = true;
}

// Revoked, disabled and expired keys are listed only when the flags ask for them.
static bool Listed(const char *status)
{
    LONG flags = KeySelDialog.KeySelFlags;
    if (strcmp(status, StatusRevoked) == 0)
        return (flags & QEL_KEYSEL_SHOW_REVOKED) != 0;
    if (strcmp(status, StatusDisabled) == 0)
        return (flags & QEL_KEYSEL_SHOW_DISABLED) != 0;
    if (strcmp(status, StatusExpired) == 0)
        return (flags & QEL_KEYSEL_SHOW_EXPIRED) != 0;
    return true;
}

// Adds a line to each list. false when either is full; the two then keep the same number of
// lines (the details line goes again when the short list refused its partner).
static bool AddLinePair(HWND detailsList, HWND shortList, const char *details, const char *shortLine)
{
    LRESULT at = SendMessageA(detailsList, LB_ADDSTRING, 0, (LPARAM)details);
    if (at == LB_ERRSPACE)
        return false;
    if (SendMessageA(shortList, LB_ADDSTRING, 0, (LPARAM)shortLine) == LB_ERRSPACE) {
        SendMessageA(detailsList, LB_DELETESTRING, (WPARAM)at, 0);
        return false;
    }
    return true;
}

enum KeyringEnd { RING_LISTED, LISTS_FULL };

// Lists the open keyring's keys; previousKeyId carries over from keyring to keyring, so a
// key that goes on in the next keyring goes on with continuation lines.
static KeyringEnd ListOpenKeyring(HWND window, HWND detailsList, HWND shortList, const char *path,
                                  char *previousKeyId)
{
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
    char details[KEY_LINE_SIZE], shortLine[KEY_LINE_SIZE];
    int32_t bits = 0;
    KeyTexts texts;
    texts.made = false;
    int r;
    while ((r = NextUserIdLine(userId, keyId, created, &bits)) == READ_OK) {
        MakeKeyTexts(&texts);
        if (!Listed(texts.status))
            continue;
        KeyLineFields key = {keyId, bits, created, texts.usage, texts.status, userId, texts.expiry};
        if (strcmp(keyId, previousKeyId) != 0)
            FormatFirstKeyLines(key, details, shortLine);
        else
            FormatContinuationLines(key, details, shortLine);
        CopyText(previousKeyId, keyId, QEL_KEY_ID_TEXT_SIZE);
        if (!AddLinePair(detailsList, shortList, details, shortLine)) {
            QelMessage(window, ListFullText, "", QEL_MB_OK);
            return LISTS_FULL;
        }
    }
    if (r != READ_END)
        QelMessage(window, "Cannot read keyring file", path, QEL_MB_ICONERROR);
    return RING_LISTED;
}

// A shown list repaints itself for every line added: it is held still during the fill and
// painted once at the end. A hidden one keeps its redraw (turning it back on would mark it
// visible).
ListHold HoldList(HWND list)
{
    ListHold hold = {IsWindowVisible(list) != FALSE, SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)};
    if (hold.redrawHeld)
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    if (hold.scrollWidth > 0)
        SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);
    return hold;
}

void ReleaseList(HWND list, const ListHold &hold)
{
    if (hold.scrollWidth > 0)
        SendMessageA(list, LB_SETHORIZONTALEXTENT, (WPARAM)hold.scrollWidth, 0);
    if (hold.redrawHeld) {
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, NULL, TRUE);
    }
}

static LONG ListKeyrings(HWND window, HWND detailsList, HWND shortList, const KeyringList *keyringList)
{
    char previousKeyId[QEL_KEY_ID_TEXT_SIZE] = "";
    FreeKey();  // and no user ID handed out yet
    for (const KeyringList *ring = keyringList; ring; ring = ring->Next) {
        FILE *stream = OpenFileWithRetry(ring->Data, "rb");
        if (!stream) {
            QelMessage(window, "Could not open keyring", ring->Data, QEL_MB_ICONERROR);
            return QEL_KEYS_RING_NOT_OPENED;
        }
        AttachKeyringStream(stream);
        KeyringEnd end = ListOpenKeyring(window, detailsList, shortList, ring->Data, previousKeyId);
        FreeKey();
        CloseKeyringStream();
        if (end == LISTS_FULL)
            break;
    }
    return QEL_KEYS_LISTED;
}

extern "C" LONG WINAPI FillListBoxWithKeys(HWND window, HWND detailsList, HWND shortList,
                                           const KeyringList *keyringList, const char *searchText)
{
    HCURSOR kept = SetCursor(LoadCursorA(NULL, IDC_WAIT));
    ShowCursor(TRUE);
    // the caller's text may be the reader's own search text: copied before it is set
    char search[QEL_USER_ID_TEXT_SIZE];
    CopyText(search, searchText ? searchText : "", sizeof search);
    char savedSearch[QEL_USER_ID_TEXT_SIZE];
    memcpy(savedSearch, ReaderState.Filters.SearchText, sizeof savedSearch);
    SetSearchText(search);

    if (KeySelDialog.KeySelFlags & QEL_KEYSEL_SHOW_GROUPS)  // the group lines, before all keys
        FillListBoxWithGroups(window, detailsList, shortList, keyringList, search, KeySelDialog.KeySelOptions);
    // held after the groups' fill, which holds and paints the lists itself
    ListHold detailsHold = HoldList(detailsList), shortHold = HoldList(shortList);
    LONG result = ListKeyrings(window, detailsList, shortList, keyringList);
    ReleaseList(detailsList, detailsHold);
    ReleaseList(shortList, shortHold);

    ShowCursor(FALSE);
    SetCursor(kept);
    memcpy(ReaderState.Filters.SearchText, savedSearch, sizeof savedSearch);
    return result;
}
