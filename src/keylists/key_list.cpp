// The key lists: the keys of a chain of keyrings as lines of a list pair, one line per user
// ID, after the group lines when the flags ask for them; FillListBoxWithKeys lists with the
// library-wide flags and settings.
#include <string.h>
#include "qelw2x_32.h"
#include "common/fileopen.h"
#include "common/notify.h"
#include "common/text.h"
#include "groupfile/group_paths.h"
#include "keylines/key_lines.h"
#include "keylists/group_lines.h"
#include "keylists/key_list.h"
#include "keyring/key_texts.h"
#include "keyring/reader.h"

KeyListState KeyLists;

static const char ListFullText[] = "Too many keys to display.  Use the search substring to shorten the display";

// Revoked, disabled and expired keys are listed only when the flags ask for them.
static bool Listed(KeyStatus status, LONG flags)
{
    switch (status) {
    case KEY_STATUS_REVOKED: return (flags & QEL_KEYSEL_SHOW_REVOKED) != 0;
    case KEY_STATUS_DISABLED: return (flags & QEL_KEYSEL_SHOW_DISABLED) != 0;
    case KEY_STATUS_EXPIRED: return (flags & QEL_KEYSEL_SHOW_EXPIRED) != 0;
    default: return true;
    }
}

enum KeyringEnd { RING_LISTED, LISTS_FULL };

// Lists the open keyring's keys; previousKeyId carries over from keyring to keyring, so a
// key that goes on in the next keyring goes on with continuation lines.
static KeyringEnd ListOpenKeyring(HWND window, const ListPair &lists, LONG flags, const char *path,
                                  char *previousKeyId)
{
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
    char details[LIST_LINE_SIZE], shortLine[LIST_LINE_SIZE];
    int32_t bits = 0;
    int r;
    while ((r = NextUserIdLine(userId, keyId, created, &bits)) == READ_OK) {
        const KeyTexts *texts = CurrentKeyTexts();
        if (!Listed(texts->status, flags))
            continue;
        KeyLineFields key = {keyId, bits, created, texts->usage, texts->statusText, userId, texts->expiry};
        if (strcmp(keyId, previousKeyId) != 0)
            FormatFirstKeyLines(key, details, shortLine);
        else
            FormatContinuationLines(key, details, shortLine);
        CopyText(previousKeyId, keyId, QEL_KEY_ID_TEXT_SIZE);
        if (!ListPairAdd(lists, details, shortLine)) {
            QelMessage(window, ListFullText, "", QEL_MB_OK);
            return LISTS_FULL;
        }
    }
    if (r != READ_END)
        QelMessage(window, "Cannot read keyring file", path, QEL_MB_ICONERROR);
    return RING_LISTED;
}

static LONG ListKeyrings(HWND window, const ListPair &lists, const KeyringList *keyringList, LONG flags)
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
        KeyringEnd end = ListOpenKeyring(window, lists, flags, ring->Data, previousKeyId);
        FreeKey();
        CloseKeyringStream();
        if (end == LISTS_FULL)
            break;
    }
    return QEL_KEYS_LISTED;
}

LONG FillKeyLists(HWND window, const ListPair &lists, const KeyListSource &source)
{
    HCURSOR kept = SetCursor(LoadCursorA(NULL, IDC_WAIT));
    ShowCursor(TRUE);
    const KeyFilters saved = ReaderState.Filters;
    ReaderState.Filters = source.filters;

    if (source.flags & QEL_KEYSEL_SHOW_GROUPS)  // the group lines, before all keys
        ListGroupLines(lists, source.filters.SearchText, source.options);
    // held after the groups' fill, which holds and paints the lists itself
    ListHold hold = HoldListPair(lists);
    LONG result = ListKeyrings(window, lists, source.keyringList, source.flags);
    ReleaseListPair(lists, hold);

    ReaderState.Filters = saved;
    ShowCursor(FALSE);
    SetCursor(kept);
    return result;
}

extern "C" LONG WINAPI FillListBoxWithKeys(HWND window, HWND detailsList, HWND shortList,
                                           const KeyringList *keyringList, const char *searchText)
{
    KeyListSource source;
    source.keyringList = keyringList;
    source.filters = ReaderState.Filters;
    CopyText(source.filters.SearchText, searchText ? searchText : "", sizeof source.filters.SearchText);
    source.flags = KeyLists.KeySelFlags;
    source.options = GroupFile.KeySelOptions;
    ListPair lists = {{detailsList, shortList}};
    return FillKeyLists(window, lists, source);
}
