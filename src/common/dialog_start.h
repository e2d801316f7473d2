// What every dialog of the library does when it starts, when it ends and when the user
// asks for help: one place shared by the pass-phrase, random-bits, key selection and group
// dialogs.
//
// At WM_INITDIALOG a dialog calls MakeDialogFont (and keeps the font), fills its help
// paths with FillHelpFileNames, and answers WM_HELP and WM_CONTEXTMENU with
// AnswerHelpRequest. It deletes its font with DeleteDialogFont when it ends.
#ifndef QEL_COMMON_DIALOG_START_H
#define QEL_COMMON_DIALOG_START_H

#include <windows.h>

// The dialog's own font at weight 700 (bold) or 400, given to every child window. NULL when
// the dialog has no font, its description cannot be read or the font cannot be made: the
// template's font then stays.
HFONT MakeDialogFont(HWND dialog, bool bold);

// Gives a font to every child of a window, without redrawing them.
void SetFontOnChildren(HWND window, HFONT font);

// Deletes the font, if there is one, and forgets it.
void DeleteDialogFont(HFONT *font);

// WM_HELP: the help file in pop-up mode for the control the request names. WM_CONTEXTMENU:
// the same for the window in wParam. table: control and help-context pairs ended by two
// zeros. true when the message was one of the two (the dialog procedure returns TRUE).
bool AnswerHelpRequest(UINT message, WPARAM wParam, LPARAM lParam, const char *helpFile,
                       const DWORD *table);

// Empties an edit control that held a secret, and its undo buffer with it.
void EmptySecretEdit(HWND dialog, int id);

#endif
