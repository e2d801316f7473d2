// Key selection: the key lists (FillListBoxWithKeys) and the modal key selection dialog
// (KeySel, KeySelDlgProc), with the subsystem's one state record.
//
// KeySel waits for KeySelBusy and holds it to the end, checks its arguments (2, 17, 4, 3,
// in that order, without a dialog), stores them here and in the reader's filters, counts
// the matching keys (7 for none; a single secret key is handed over at once), then runs the
// dialog. The dialog fills its lists at WM_INITDIALOG; a confirm collects the chosen lines
// into SelectedKeys (GetSelectedKeys) and KeySel hands each record to ResultCallback.
#ifndef QEL_KEYSEL_KEYSEL_H
#define QEL_KEYSEL_KEYSEL_H

#include "qelw2x_32.h"

// What button 1 does: confirm, or run the search typed since (the search text's label).
enum KeySelButtonMode {
    BUTTON_MODE_OK = 1,
    BUTTON_MODE_SEARCH = 507,
};

// How DialogBoxParamA's answer reads: EndDialog's codes, and the platform's own.
enum KeySelEndCode {
    END_CANCELLED = 0,   // Cancel, or the dialog destroyed without ending (its owner gone)
    END_CHOSEN = 1,      // confirmed, an extra button, or the IDEA button (IdeaChosen)
    END_NO_DIALOG = -1,
};

// Library-wide while KeySel runs; KeySelFlags and KeySelOptions stay for the fills that
// follow (the group dialog sets the show-groups bit).
struct KeySelDialogState {
    const struct KeyringList *KeyringList;
    const FrontEndOptions *KeySelOptions;
    LONG KeySelFlags;
    const char *Title;
    LONG ExtraButton;
    QelKeySelResultCallback ResultCallback;
    QelKeySelAfterCallback AfterCallback;
    LONG IdeaButton;           // 0: the IDEA button is removed
    bool IdeaChosen;
    LONG DetailsShown;         // 1: the details list; 0: the short list
    LONG ButtonMode;           // KeySelButtonMode
    LONG HalfWidthDiff;        // pixels: half the difference of the two lists' client widths
    HFONT Font;                // made once per call, deleted by KeySel after the dialog
    HelpFileNames Help;
    LONG GroupsChanged;
    RecList SelectedKeys;      // key lines cut before the expiry column
    HWND Dialog;
    HWND DetailsList, ShortList, DetailsHeader, ShortHeader, OkButton, CancelButton;
};

extern KeySelDialogState KeySelDialog;

// Every record list of the dialog is started with blocks of this size.
enum { KEYSEL_LIST_BLOCK_SIZE = 1024 };

// A shown list held still while a fill adds lines to it (true when it was held), and
// painted once at the end; a hidden list is left alone. Holds do not nest: the first resume
// lets the list paint again.
bool HoldRedraw(HWND list);
void ResumeRedraw(HWND list, bool held);

// Hands each record of SelectedKeys to ResultCallback, in list order, until it answers 0.
void HandOverSelectedKeys(void);

// The two layouts: WM_INITDIALOG places the list pairs and, with DetailsShown 0, the short
// layout; the Hide / Show Key Details button switches between them.
void PlaceListPairs(HWND dialog);
void StartInShortLayout(HWND dialog);
void SwitchLayout(HWND dialog);
void RemoveIdeaButton(HWND dialog);

#endif
