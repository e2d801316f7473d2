// One use of each thing a main program does many times a day, through the DLL as it calls
// it, on the desk's keyring, group file and settings (leak_desk.h); each answers whether it
// went as it should. The dialogs are driven from inside their own loops and every message
// box is answered.
#ifndef QEL_TEST_LEAK_USES_H
#define QEL_TEST_LEAK_USES_H

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// KeySel: "bo" searched, Bob chosen, then OK (Bob handed over) or Cancel (nothing).
bool KeySelSearchThen(int button);
// KeySel with the groups listed: Friends chosen and OK (Alice and Bob handed over).
bool KeySelGroupChosen();
// The group dialog: a group of Carol saved as "Leak", then deleted, then closed.
bool GroupDialogSaveAndDelete();
// The random-bits dialog: two mouse moves and two key presses, the last answered 0.
bool RandomBitsCollected();

// A pass-phrase dialog of the library, called as the main program calls it.
typedef std::function<LONG(char *buffer, LONG size, LONG *length)> PhraseCall;
struct PhraseDialog {
    const char *name;
    bool twice;  // two entries that must match
    PhraseCall call;
};
const std::vector<PhraseDialog> &PhraseDialogs();
// One entry typed and OK; or, with two entries, first two that differ (refused, the
// mismatch message answered), then two that match and OK.
bool PhraseTyped(const PhraseDialog &dialog);

// The list fills into two list boxes of the caller's, emptied first. FillKeys with
// `missingToo` lists the chain whose second keyring is not there: its message is answered.
bool FillKeys(HWND owner, HWND details, HWND shortList, bool missingToo = false);
bool FillGroups(HWND owner, HWND details, HWND shortList);
// A walk over a keyring with KeySelOpenKeyRing and KeySelGetNextKey, to its end (stopAfter
// 0) or closed after `stopAfter` user IDs, then KeySelCloseKeyRing: the user IDs read and
// what the last KeySelGetNextKey answered (QEL_KEYRING_NOT_OPENED when the open failed).
struct Walk {
    int read;
    LONG ended;
};
Walk WalkKeys(const std::string &path, int stopAfter = 0);
// CountKeys over the keyring, with its busy guard.
bool CountAllKeys();

#endif
