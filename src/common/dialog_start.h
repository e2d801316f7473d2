// What every dialog of the library does when it starts, when it ends and when the user
// asks for help, and the defaults it takes from the library's last calls.
//
// An export that shows a dialog sets DialogDefaults.owner first, before it checks its
// arguments. At WM_INITDIALOG a dialog calls MakeDialogFont with the weight it shows its
// text in (the pass-phrase and random-bits dialogs: DialogDefaults.bold) and keeps the
// font, fills its help paths with FillHelpFileNames, and hides what is typed into a
// secret's entry with ShowTypedAsBlanks. It answers WM_HELP and WM_CONTEXTMENU with
// AnswerHelpRequest, empties a secret's entry with EmptySecretEdit and deletes its font
// with DeleteDialogFont when it ends.
#ifndef QEL_COMMON_DIALOG_START_H
#define QEL_COMMON_DIALOG_START_H

#include <windows.h>

// Library-wide: what every dialog takes from the calls before it.
struct DialogDefaultsState {
    HWND owner;  // the owner of the next dialog: set by each export that shows one,
                 // cleared by SetPWColors
    bool bold;   // SetPWColors was called: bold text for the life of the library
};

extern DialogDefaultsState DialogDefaults;

// The dialog's own font at weight 700 (bold) or 400, given to every child window. NULL when
// the dialog has no font, its description cannot be read or the font cannot be made: the
// template's font then stays.
HFONT MakeDialogFont(HWND dialog, bool bold);

// Gives a font already made to every child window of a dialog (one font for two dialogs).
void SetDialogFont(HWND dialog, HFONT font);

// Deletes the font, if there is one, and forgets it.
void DeleteDialogFont(HFONT *font);

// WM_HELP: the help file in pop-up mode for the control the request names. WM_CONTEXTMENU:
// the same for the window in wParam. table: control and help-context pairs ended by two
// zeros. true when the message was one of the two (the dialog procedure returns TRUE).
bool AnswerHelpRequest(UINT message, WPARAM wParam, LPARAM lParam, const char *helpFile,
                       const DWORD *table);

// Makes an edit control show each character typed into it as a blank.
void ShowTypedAsBlanks(HWND dialog, int id);

// Empties an edit control that held a secret, and its undo buffer with it.
void EmptySecretEdit(HWND dialog, int id);

#endif
