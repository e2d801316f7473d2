/*
 * Each function here is one use of the library on the shared desk: it sets up a driver that plays
 * the user's part inside the dialog's loop and a MessageBoxWatcher that collects message boxes. It
 * then makes the library call and checks the answer, the callback counts and the number of boxes.
 * The drivers and watchers must exist before the library call, since they act while it runs. The
 * static counters HandedOver, Saved and Deleted are shared with the callbacks and reset at the
 * start of each use.
 */
#include <string.h>
#include "dialog_driver.h"
#include "group_builder.h"
#include "leak_desk.h"
#include "leak_uses.h"
#include "modeless_driver.h"
#include "msgbox_watcher.h"
#include "qelw2x_32.h"
#include "rand_support.h"
#include "resources/resource.h"

// ---- key selection -------------------------------------------------------------------------

static int HandedOver;

static LONG CALLBACK CountHandedOver(const char *keyId, const char *userId)
{
    // Counts each key the library hands over and answers 1 every time.
    HandedOver++;
    return 1;
}

// KeySel on the desk, the script doing the user's part; how many keys it handed over, or -1
// when it did not answer `result` from a dialog that ran.
static int KeySelHandedOver(LONG flags, LONG result, const DialogDriver::Script &script)
{
    Desk &desk = TheDesk();
    // Reset here so that each use counts only its own keys.
    HandedOver = 0;
    MessageBoxWatcher boxes;
    DialogDriver driver(script);
    LONG r = KeySel(NULL, 0, "Choose keys", 1, QEL_RING_PUBLIC, desk.chain.First(), &desk.settings, NULL,
                    desk.algorithms, NULL, 1, 1, CountHandedOver, flags, QEL_KEYSEL_NO_EXTRA_BUTTON, NULL);
    // The answer is -1 when the script never ran, KeySel answered otherwise, or any message box
    // appeared.
    return driver.Ran() && r == result && boxes.boxes.empty() ? HandedOver : -1;
}

bool KeySelSearchThen(int button)
{
    // OK must answer QEL_KEYSEL_OK with one key handed over; Cancel must answer
    // QEL_KEYSEL_CANCELLED with none.
    int handed = KeySelHandedOver(0, button == IDOK ? QEL_KEYSEL_OK : QEL_KEYSEL_CANCELLED, [&](HWND dialog) {
        TypeText(GetDlgItem(dialog, IDC_KEYSEL_SEARCH), "bo");
        Click(dialog, IDOK);  // Search: Bob alone is listed
        SendDlgItemMessageA(dialog, IDC_KEYSEL_DETAILS, LB_SETSEL, TRUE, 0);
        Click(dialog, button);
    });
    return handed == (button == IDOK ? 1 : 0);
}

bool KeySelGroupChosen()
{
    int handed = KeySelHandedOver(QEL_KEYSEL_SHOW_GROUPS, QEL_KEYSEL_OK, [](HWND dialog) {
        // The expected count of 2 holds because Friends holds Alice and Bob.
        SendDlgItemMessageA(dialog, IDC_KEYSEL_DETAILS, LB_SETSEL, TRUE, 0);  // Friends
        Click(dialog, IDOK);
    });
    return handed == 2;
}

// ---- the group dialog ----------------------------------------------------------------------

static int Saved, Deleted;

static void CALLBACK CountSaved(const char *name)
{
    Saved++;
}

static void CALLBACK CountDeleted(const char *name)
{
    Deleted++;
}

// The line of the upper list that holds a text, or LB_ERR.
static LRESULT UpperLine(HWND form, const std::string &text)
{
    // A start of -1 searches the whole list for an exact match.
    return SendDlgItemMessageA(form, IDC_GROUPS_UPPER, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text.c_str());
}

bool GroupDialogSaveAndDelete()
{
    Desk &desk = TheDesk();
    Saved = Deleted = 0;
    MessageBoxWatcher boxes;  // the notice that the group was saved
    ModelessDriver driver(2, [](ModelessDriver &d) {
        HWND form = d.Shown();
        LRESULT carol = UpperLine(form, gb::GroupLine("Friends")) + DESK_USER_IDS;  // the last key line
        SendDlgItemMessageA(form, IDC_GROUPS_UPPER, LB_SETSEL, TRUE, carol);
        Click(form, IDC_GROUPS_ADD);
        TypeText(GetDlgItem(form, IDC_GROUPS_NAME), "Leak");
        Click(form, IDC_GROUPS_SAVE);
        // The group just saved is found by its own group line and selected so that Delete acts on
        // it.
        SendDlgItemMessageA(form, IDC_GROUPS_UPPER, LB_SETSEL, TRUE, UpperLine(form, gb::GroupLine("Leak")));
        Click(form, IDC_GROUPS_DELETE);
        Click(form, IDOK);
    });
    LONG r = StartKeyGroups(NULL, 0, QEL_RING_PUBLIC, desk.chain.First(), &desk.settings, NULL, desk.algorithms,
                            NULL, CountSaved, CountDeleted);
    // Exactly one box is expected, the notice of the save; each callback must have run once.
    return r == QEL_GROUPS_CLOSED && driver.StepsRun() == 1 && Saved == 1 && Deleted == 1 && boxes.boxes.size() == 1;
}

// ---- random bits ---------------------------------------------------------------------------

bool RandomBitsCollected()
{
    AccumulatorLog log({300, 200, 100, 0});
    DialogDriver driver([](HWND dialog) {
        HWND edit = GetDlgItem(dialog, IDC_RAND_ENTRY);
        MoveMouse(dialog, 5, 6);
        PressKey(edit, 'G', 0x00220001);
        MoveMouse(dialog, 9, 2);
        PressKey(edit, 'H', 0x00230001);  // answered 0: the dialog ends
    });
    // The log must have seen four events, as many as the script's mouse moves and key presses.
    return QELW_Rand_Accum(512, Accumulate, NULL) == QEL_RAND_DONE && driver.Ran() && log.events.size() == 4;
}

// ---- pass phrases --------------------------------------------------------------------------

static const char UserId[] = "Alice", FileName[] = "letter.txt";

const std::vector<PhraseDialog> &PhraseDialogs()
{
    // Built once and kept to the end of the program, so the references held by test lambdas stay
    // valid; every entry uses the same user ID and file name.
    static const std::vector<PhraseDialog> dialogs = {
        {"GetPwdForSignFile", false,
         [](char *b, LONG size, LONG *n) { return GetPwdForSignFile(UserId, b, size, n, FileName, 0, 1, NULL); }},
        {"GetPwdForSignKey", false,
         [](char *b, LONG size, LONG *n) { return GetPwdForSignKey(UserId, b, size, n, "Bob", 0, 1, NULL); }},
        {"GetPwdForDecryptFile", false,
         [](char *b, LONG size, LONG *n) { return GetPwdForDecryptFile(UserId, b, size, n, FileName, 0, 1, NULL); }},
        {"GetIDEADecryptPwd", false,
         [](char *b, LONG size, LONG *n) { return GetIDEADecryptPwd(b, size, n, FileName, 0, 1, NULL); }},
        {"GetPwdForAccess", false,
         [](char *b, LONG size, LONG *n) { return GetPwdForAccess(UserId, b, size, n, 0, 1, NULL); }},
        {"GetPwdForCustom", false,
         [](char *b, LONG size, LONG *n) {
             return GetPwdForCustom("Unlock", UserId, "for the backup", b, size, n, 0, 1, NULL);
         }},
        {"GetPwdForKeyGen", true,
         [](char *b, LONG size, LONG *n) { return GetPwdForKeyGen(UserId, b, size, n, 0, 8, 1, NULL); }},
        {"GetIDEAEncryptPwd", true,
         [](char *b, LONG size, LONG *n) { return GetIDEAEncryptPwd(b, size, n, FileName, 0, 8, 1, NULL); }},
    };
    return dialogs;
}

static void TypeAndPress(HWND dialog, const char *first, const char *second, int button)
{
    TypeText(GetDlgItem(dialog, IDC_PWD_ENTRY), first);
    if (second)
        TypeText(GetDlgItem(dialog, IDC_PWD_ENTRY2), second);
    Click(dialog, button);
}

bool PhraseTyped(const PhraseDialog &d)
{
    static const char Phrase[] = "seven days 7";
    // Room for QEL_PWD_MAX_LENGTH characters and the terminator; sizeof buffer is passed as the
    // size.
    char buffer[QEL_PWD_MAX_LENGTH + 1];
    LONG length = 0;
    MessageBoxWatcher boxes;
    DialogDriver driver([&](HWND dialog) {
        if (d.twice) {
            // Differing entries are refused and the mismatch box is answered, so the same dialog
            // takes the second try.
            TypeAndPress(dialog, "first try 1", "first try 2", IDOK);  // refused: they differ
            TypeAndPress(dialog, Phrase, Phrase, IDOK);
        } else {
            TypeAndPress(dialog, Phrase, NULL, IDOK);
        }
    });
    LONG r = d.call(buffer, sizeof buffer, &length);
    // The length must be strlen of the phrase (12) and the text must match it.
    bool got = r == QEL_PWD_OK && length == (LONG)strlen(Phrase) && strcmp(buffer, Phrase) == 0;
    // Zeroed whatever the outcome, before any return, so the phrase does not stay on the stack.
    SecureZeroMemory(buffer, sizeof buffer);
    // The two-entry dialogs must show one box, the mismatch; the others none.
    return got && driver.Ran() && boxes.boxes.size() == (d.twice ? 1u : 0u);
}

// ---- list fills, walks and counts ----------------------------------------------------------

static void Empty(HWND details, HWND shortList)
{
    // Both lists are emptied first, so the line counts below reflect only this fill.
    SendMessageA(details, LB_RESETCONTENT, 0, 0);
    SendMessageA(shortList, LB_RESETCONTENT, 0, 0);
}

// The key lines, after the group lines when the last KeySel or the group dialog listed groups.
bool FillKeys(HWND owner, HWND details, HWND shortList, bool missingToo)
{
    Desk &desk = TheDesk();
    Empty(details, shortList);
    MessageBoxWatcher boxes;  // "Could not open keyring"
    LONG r = FillListBoxWithKeys(owner, details, shortList,
                                 missingToo ? desk.chainWithMissing.First() : desk.chain.First(), NULL);
    // With the missing keyring, QEL_KEYS_RING_NOT_OPENED and one box are expected, yet the first
    // keyring's lines must still be there.
    bool answered = r == (missingToo ? QEL_KEYS_RING_NOT_OPENED : QEL_KEYS_LISTED) &&
                    boxes.boxes.size() == (missingToo ? 1u : 0u);
    // The test is at least DESK_USER_IDS lines, since group lines may come first; both lists must
    // hold as many lines as each other.
    return answered && Lines(details).size() >= DESK_USER_IDS && Lines(shortList).size() == Lines(details).size();
}

bool FillGroups(HWND owner, HWND details, HWND shortList)
{
    Empty(details, shortList);
    LONG r = FillListBoxWithGroups(owner, details, shortList, NULL, NULL, &TheDesk().settings);
    // One line in each list, since the group file holds only Friends.
    return r == QEL_GROUPS_LISTED && Lines(details).size() == 1 && Lines(shortList).size() == 1;
}

Walk WalkKeys(const std::string &path, int stopAfter)
{
    // When the open fails, this walk is returned with 0 read and QEL_KEYRING_NOT_OPENED, and no
    // close is made.
    Walk walk = {0, QEL_KEYRING_NOT_OPENED};
    if (KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_PUBLIC) != QEL_OK)
        return walk;
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE],
        expiry[QEL_DATE_TEXT_SIZE], usage[QEL_USAGE_TEXT_SIZE], status[QEL_STATUS_TEXT_SIZE];
    LONG bits, days, algorithm;
    do {
        walk.ended = KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry, &days, &algorithm, usage, status);
        // Only QEL_OK answers count as a user ID read.
        walk.read += walk.ended == QEL_OK ? 1 : 0;
    } while (walk.ended == QEL_OK && walk.read != stopAfter);
    // Once the open succeeded, the keyring is closed whether the walk reached the end or stopped
    // partway.
    KeySelCloseKeyRing(NULL);
    return walk;
}

bool CountAllKeys()
{
    // The answer must be DESK_KEYS, the three keys of the desk's keyring.
    return CountKeys(QEL_RING_PUBLIC, TheDesk().chain.First(), "", TheDesk().algorithms, NULL, 0, 1) == DESK_KEYS;
}
