// The group definition dialog: StartKeyGroups and GroupDefDlgProc, with the dialog's one
// state record and the editing commands that work on its lists.
//
// StartKeyGroups waits for GroupsBusy (26 when the user cancels), borrows the key reader's
// selection settings for the dialog's life, creates both forms (details 1010, short 1020;
// each runs WM_INITDIALOG), fills both upper lists (groups first: the show-groups bit is
// set and stays set), shows one form, disables the owner and runs its own message loop
// until the dialog closes. Closing puts everything back: the selection settings, the owner
// (enabled before the forms go, so that it gets the activation), the font, the busy flag.
//
// Every list change is made in both forms: line i of a details list and line i of the short
// list in the same place stand for the same entry. The search and Group Name fields of the
// two forms copy each other as they change.
#ifndef QEL_GROUPS_GROUP_DIALOG_H
#define QEL_GROUPS_GROUP_DIALOG_H

#include <windows.h>
#include "keyring/reader.h"
#include "qelw2x_32.h"

enum {
    GROUP_SEARCH_TEXT_MAX = 348,   // the search and Group Name fields as copied and searched
    GROUP_NAME_FIELD_SIZE = 127,   // the Group Name read for a save: the longest name and its end
};

// What button 1 does: close the dialog, or run the search typed since.
enum GroupButtonMode {
    GROUP_BUTTON_CLOSE = 1,
    GROUP_BUTTON_SEARCH = 507,
};

// The key reader's selection settings as they were when the dialog started.
struct SavedSelection {
    KeyFilters Filters;
    const struct KeyringList *KeyringList;
};

// Library-wide; one group definition dialog at a time (GroupsBusy).
struct GroupDialogState {
    HWND OwnerWindow;              // disabled while the dialog runs; owns both forms
    HWND DetailsDialog, ShortDialog;
    HWND CurrentDialog;            // the shown form; the message loop runs while it is set
    HWND UpperDetails, LowerDetails, DetailsHeader;
    HWND UpperShort, LowerShort, ShortHeader;
    LONG DetailsShown;             // 1: the details form is shown (while creating: is being made)
    LONG ShowKeyDetails;           // the setting, read at start: the form shown first
    LONG ButtonMode;               // GroupButtonMode
    LONG Modified;                 // the group in the lower list changed since saved, loaded or cleared
    LONG MirrorGuard;              // a field is being copied into the other form
    char GroupSearchText[GROUP_SEARCH_TEXT_MAX + 1];
    HFONT Font;                    // one for both forms, made by the first
    RECT Desktop;                  // both forms are centred on it
    QelGroupCallback OnGroupSaved, OnGroupDeleted;
    SavedSelection Saved;
    HelpFileNames Help;
};

extern GroupDialogState GroupDialog;

// ---- the dialog (group_dialog*.cpp) ----

// The other form of the two.
HWND OtherForm(HWND form);
// Empties both upper lists and fills them again with the groups and keys that hold the
// search text; the fill's messages are owned by window.
void RefillUpperLists(HWND window, const char *searchText);
// Sets the Group Name field of both forms (each change marks the group modified).
void SetGroupName(const char *name);
// Closes the dialog: the save question first when asked and the group is modified.
void CloseGroupDialog(HWND form, bool askToSave);
// The save question; Yes runs Save Group on the form. Goes on whatever the save does.
void AskToSaveGroup(HWND form);

// ---- the editing commands (group_edit*.cpp), each with the form that got the command ----

void AddKeys(HWND form);
void RemoveKeys(HWND form);
void SaveGroupCommand(HWND form);
void ClearGroupCommand(HWND form);
void EditGroupCommand(HWND form);
void DeleteGroupCommand(HWND form);
// Empties both lower lists and both Group Name fields.
void ClearGroup(void);
// A list has a selected line.
bool HasSelection(HWND list);
// The selected lines of a list in ascending order (free() them) and their number; NULL and
// 0 when there is none, or no memory for them.
int *SelectedLines(HWND list, int *count);

#endif
