// KeySel: the checks, the count and the run of the key selection dialog, and the hand-over
// of the chosen keys.
#include <string.h>
#include "common/busy.h"
#include "common/dialog_start.h"
#include "common/fileopen.h"
#include "common/module.h"
#include "common/text.h"
#include "groupfile/group_paths.h"
#include "keylines/key_lines.h"
#include "keyring/count.h"
#include "keyring/reader.h"
#include "keysel/keysel.h"
#include "resources/resource.h"

KeySelDialogState KeySelDialog;

// 0 when the arguments will do, else the result that refuses them.
static LONG CheckArguments(LONG ringMode, const KeyringList *keyringList, const FrontEndOptions *options,
                           const DWORD *algorithmList, QelKeySelResultCallback resultCallback)
{
    if (ringMode != QEL_RING_PUBLIC && ringMode != QEL_RING_SECRET)
        return QEL_KEYSEL_BAD_RING_MODE;
    if (!keyringList || !options || !algorithmList || algorithmList[0] == 0 || !resultCallback)
        return QEL_KEYSEL_MISSING_ARGUMENT;
    if (!keyringList->Data || keyringList->Data[0] == '\0')
        return QEL_KEYSEL_NO_KEYRING_PATH;
    for (const DWORD *a = algorithmList; *a; a++)
        if (*a < KEYSEL_FIRST_ALGORITHM || *a > KEYSEL_LAST_ALGORITHM)
            return QEL_KEYSEL_BAD_ALGORITHM;
    return QEL_OK;
}

void HandOverSelectedKeys(void)
{
    KeySelDialogState &d = KeySelDialog;
    RecNode *cursor = NULL;
    char *record = NULL;
    LONG length;
    SetFirstLastFlag(&d.SelectedKeys);
    while ((length = NextRec(&d.SelectedKeys, &cursor, &record)) > 0) {
        char keyId[QEL_KEY_ID_TEXT_SIZE], userId[LIST_LINE_SIZE];
        SplitChosenKeyLine(record, (size_t)length, keyId, userId);
        if (d.ResultCallback(keyId, userId) == 0)
            break;
    }
}

static LONG RunDialog(HWND parent, LONG multiSelect)
{
    KeySelDialogState &d = KeySelDialog;
    StartList(&d.SelectedKeys, KEYSEL_LIST_BLOCK_SIZE);
    // AddGroupName and DeleteGroup go to the group dialog as its callbacks from here
    int templateId = multiSelect ? IDD_KEYSEL_MULTIPLE : IDD_KEYSEL_SINGLE;
    INT_PTR end = DialogBoxParamA(QelInstance(), MAKEINTRESOURCEA(templateId), parent, KeySelDlgProc, 0);
    DeleteDialogFont(&d.Font);

    LONG result = QEL_KEYSEL_OK;
    if (end == END_NO_DIALOG)
        result = QEL_KEYSEL_NO_DIALOG;
    else if (end == END_CANCELLED)
        result = QEL_KEYSEL_CANCELLED;
    else if (d.IdeaChosen)
        result = QEL_KEYSEL_IDEA_CHOSEN;
    else
        HandOverSelectedKeys();
    FreeList(&d.SelectedKeys);
    return result;
}

// The checked algorithm list (each entry 1 to 4) into the state's own copy, each algorithm
// once: the same keys pass the filter.
static const uint32_t *KeepAlgorithms(const DWORD *algorithmList)
{
    uint32_t *kept = KeySelDialog.Algorithms;
    size_t n = 0;
    for (const DWORD *a = algorithmList; *a; a++) {
        size_t i = 0;
        while (i < n && kept[i] != *a)
            i++;
        if (i == n && n < KEYSEL_ALGORITHM_COUNT)
            kept[n++] = *a;
    }
    kept[n] = 0;
    return kept;
}

// The signer into the state's own copy (null stays null; a longer text is cut, and could
// match no key ID either way).
static const char *KeepSigner(const char *signerKeyId)
{
    if (!signerKeyId)
        return NULL;
    CopyText(KeySelDialog.SignerKeyId, signerKeyId, sizeof KeySelDialog.SignerKeyId);
    return KeySelDialog.SignerKeyId;
}

static void StoreArguments(LONG ringMode, const char *title, const KeyringList *keyringList, const FrontEndOptions *options,
                           const char *searchText, const DWORD *algorithmList, const char *signerKeyId,
                           LONG ideaButton, LONG showDetails, QelKeySelResultCallback resultCallback,
                           LONG flags, LONG extraButton, QelKeySelAfterCallback afterCallback)
{
    KeySelDialogState &d = KeySelDialog;
    d.GroupsChanged = 0;
    KeyLists.KeyringList = keyringList;
    GroupFile.KeySelOptions = options;
    d.Title = title;
    d.ExtraButton = extraButton;
    d.ResultCallback = resultCallback;
    d.AfterCallback = afterCallback;
    SetSearchText(searchText);  // cut to 255 characters
    ReaderState.Filters.AlgorithmList = KeepAlgorithms(algorithmList);
    KeyLists.KeySelFlags = flags;
    ReaderState.Filters.SignerKeyId = KeepSigner(signerKeyId);
    d.IdeaButton = ideaButton != 0;
    d.DetailsShown = showDetails == 1;  // any other value: the short list
    ReaderState.Filters.RingMode = ringMode;
    d.IdeaChosen = false;
    FreeKey();  // no user ID handed out
    memset(&d.SelectedKeys, 0, sizeof d.SelectedKeys);  // not started
    d.Font = NULL;  // a new one for this dialog
}

static LONG ChooseKeys(HWND parent, LONG multiSelect)
{
    const KeyFilters &f = ReaderState.Filters;
    LONG n = CountKeys(f.RingMode, KeyLists.KeyringList, f.SearchText, (const DWORD *)f.AlgorithmList,
                       f.SignerKeyId, 1, 0);
    if (n == 0)
        return QEL_KEYSEL_NO_KEY;
    if (n == 1 && f.RingMode == QEL_RING_SECRET && !(KeyLists.KeySelFlags & QEL_KEYSEL_FINGERPRINT)) {
        // the one usable secret key: nothing to choose; the callback's answer changes nothing
        KeySelDialog.ResultCallback(LastCountedKeyId, LastCountedUserId);
        return QEL_KEYSEL_OK;
    }
    return RunDialog(parent, multiSelect);
}

LONG WINAPI KeySel(HWND parent, LONG unused, const char *title, LONG multiSelect, LONG ringMode,
                   const KeyringList *keyringList, const FrontEndOptions *options, const char *searchText,
                   const DWORD *algorithmList, const char *signerKeyId, LONG ideaButton, LONG showDetails,
                   QelKeySelResultCallback resultCallback, LONG flags, LONG extraButton,
                   QelKeySelAfterCallback afterCallback)
{
    if (WaitForBusy(GUARD_KEY_SELECTION, parent) != QEL_OK)
        return QEL_KEYSEL_BUSY_CANCELLED;
    OwnerWindow = parent;
    LONG result = CheckArguments(ringMode, keyringList, options, algorithmList, resultCallback);
    if (result == QEL_OK) {
        StoreArguments(ringMode, title, keyringList, options, searchText, algorithmList, signerKeyId, ideaButton,
                       showDetails, resultCallback, flags, extraButton, afterCallback);
        result = ChooseKeys(parent, multiSelect);
    }
    ReleaseBusy(GUARD_KEY_SELECTION);
    return result;
}
