// The key selection dialog: KeySel and KeySelDlgProc, with the dialog's one state record;
// its confirm (selected_keys.h) and its two callbacks for the group definition dialog
// (group_callbacks.h). It lists its keys through the key lists (keylists/) and starts the
// group dialog only through the export StartKeyGroups, handing it those callbacks.
//
// KeySel waits for KeySelBusy and holds it to the end, checks its arguments (2, 17, 4, 3,
// in that order, without a dialog), stores them here and in the reader's filters, counts
// the matching keys (7 for none; a single secret key is handed over at once), then runs the
// dialog. The dialog fills its lists at WM_INITDIALOG; a confirm collects the chosen lines
// into SelectedKeys (GetSelectedKeys) and KeySel hands each record to ResultCallback.
#ifndef QEL_KEYSEL_KEYSEL_H
#define QEL_KEYSEL_KEYSEL_H

#include <stdint.h>
#include "qelw2x_32.h"
#include "keylists/key_list.h"
#include "keylists/list_pair.h"
#include "keyring/reader.h"

// How DialogBoxParamA's answer reads: EndDialog's codes, and the platform's own.
enum KeySelEndCode {
    END_CANCELLED = 0,   // Cancel, or the dialog destroyed without ending (its owner gone)
    END_CHOSEN = 1,      // confirmed, an extra button, or the IDEA button (IdeaChosen)
    END_NO_DIALOG = -1,
};

// Algorithm numbers a caller may ask for.
enum { KEYSEL_FIRST_ALGORITHM = 1, KEYSEL_LAST_ALGORITHM = 4,
       KEYSEL_ALGORITHM_COUNT = KEYSEL_LAST_ALGORITHM - KEYSEL_FIRST_ALGORITHM + 1 };

// Library-wide while KeySel runs. Its keyrings, flags and settings are the key lists':
// KeyLists.KeyringList, KeyLists.KeySelFlags and GroupFile.KeySelOptions.
struct KeySelDialogState {
    const char *Title;
    LONG ExtraButton;
    QelKeySelResultCallback ResultCallback;
    QelKeySelAfterCallback AfterCallback;
    bool IdeaButton;           // false: the IDEA button is removed
    bool IdeaChosen;
    bool DetailsShown;         // the details list, or the short list
    ButtonOneMode ButtonMode;  // OK confirms, or runs the search
    LONG HalfWidthDiff;        // pixels: half the difference of the two lists' client widths
    HFONT Font;                // made once per call, deleted by KeySel after the dialog
    HelpFileNames Help;
    LONG GroupsChanged;
    RecList SelectedKeys;      // key lines cut before the expiry column
    // The library's own copies of the algorithm list and the signer that the reader's
    // filters point to: they stay in use after KeySel returns (a later key list fill reads
    // them), when the caller's may be gone. The list holds each algorithm once.
    uint32_t Algorithms[KEYSEL_ALGORITHM_COUNT + 1];
    char SignerKeyId[QEL_USER_ID_TEXT_SIZE];
    HWND Dialog;
    ListPair Lists;            // the key lists
    HWND Headers[FORM_COUNT];  // the one-line column header over each list
    HWND OkButton, CancelButton;
};

extern KeySelDialogState KeySelDialog;

// Every record list of the dialog is started with blocks of this size.
enum { KEYSEL_LIST_BLOCK_SIZE = 1024 };

// The key selection dialog's own lists filled anew from its state (FillKeyLists with the
// dialog's keyrings, the reader's filters as they stand, the library-wide flags and settings).
LONG RefillKeySelLists(HWND window);

// Hands each record of SelectedKeys to ResultCallback, in list order, until it answers 0.
void HandOverSelectedKeys(void);

// The two layouts: WM_INITDIALOG places the list pairs and, with DetailsShown false, the short
// layout; the Hide / Show Key Details button switches between them.
void PlaceListPairs(HWND dialog);
// Shows and enables the list (and header) of that form, hides and disables the other.
void ShowListOfForm(ListForm shown);
void StartInShortLayout(HWND dialog);
void SwitchLayout(HWND dialog);
void RemoveIdeaButton(HWND dialog);

#endif
