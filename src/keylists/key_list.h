// The key lists: the keys of a chain of keyrings as lines of a list pair, one line per user
// ID, after the group lines when the flags ask for them (FillListBoxWithKeys, FillKeyLists),
// with the library-wide state that the two list dialogs share.
#ifndef QEL_KEYLISTS_KEY_LIST_H
#define QEL_KEYLISTS_KEY_LIST_H

#include "keylists/list_pair.h"
#include "keyring/reader.h"
#include "qelw2x_32.h"

// Library-wide state of the key lists. (Their settings pointer, KeySelOptions, is the group
// file's: GroupFile in groupfile/group_paths.h.)
struct KeyListState {
    // The flags word: which keys are listed and whether the group lines come first
    // (QEL_KEYSEL_*). KeySel sets it from its caller; StartKeyGroups sets the show-groups bit
    // and never clears it. FillListBoxWithKeys lists by it.
    LONG KeySelFlags;
    // The keyrings of the running key selection dialog, and of a group dialog while it runs
    // (it puts the ones before it back when it closes): the key selection dialog's lists
    // are filled again from them, also from the group dialog's callbacks.
    const struct KeyringList *KeyringList;
};

extern KeyListState KeyLists;

// What a key list fill lists: the keyrings, the reader's filters for them (the search text
// among them), the flags (which keys, and whether the group lines come first) and the
// settings (the group folder). The caller's keyring list and settings must stay valid for
// the fill.
struct KeyListSource {
    const struct KeyringList *keyringList;
    KeyFilters filters;
    LONG flags;
    const FrontEndOptions *options;
};

// Adds the lines of the source's keys (after its group lines) to the end of both lists;
// the reader's filters are as they were afterwards. Messages are owned by window.
// QEL_KEYS_LISTED, or QEL_KEYS_RING_NOT_OPENED when a keyring could not be opened.
LONG FillKeyLists(HWND window, const ListPair &lists, const KeyListSource &source);

#endif
