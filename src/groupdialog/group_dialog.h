// The group definition dialog: StartKeyGroups and GroupDefDlgProc, with the dialog's one
// state record, the editing commands that work on its lists and the file operations they
// run (group_store.h). It knows nothing of the key selection dialog that may have started
// it: a save and a delete reach that dialog only through the on-saved and on-deleted
// callbacks StartKeyGroups is handed.
//
// StartKeyGroups waits for GroupsBusy (26 when the user cancels), borrows the key reader's
// selection settings for the dialog's life, creates both forms (details 1010, short 1020;
// each runs WM_INITDIALOG), fills both upper lists (groups first: the show-groups bit is
// set and stays set), shows one form, disables the owner and runs its own message loop
// until the dialog closes. Closing puts everything back: the selection settings, the owner
// (enabled before the forms go, so that it gets the activation), the font, the busy flag.
//
// Every list change is made in both forms: the upper lists of the two forms are one list
// pair, the lower lists another. The search and Group Name fields of the two forms copy each
// other as they change. Each form learns which it is from CreateDialogParamA's lParam.
#ifndef QEL_GROUPDIALOG_GROUP_DIALOG_H
#define QEL_GROUPDIALOG_GROUP_DIALOG_H

#include <windows.h>
#include "keylists/key_list.h"
#include "keylists/list_pair.h"
#include "keyring/reader.h"
#include "qelw2x_32.h"

// The search and Group Name fields' text as copied between the forms and searched: up to
// 348 characters and the terminator. (A name as saved is shorter: GROUP_NAME_SIZE.)
enum { GROUP_FIELD_TEXT_SIZE = 349 };

// The key reader's selection settings as they were when the dialog started.
struct SavedSelection {
    KeyFilters Filters;
    const struct KeyringList *KeyringList;
};

// One form of the dialog: the modeless window and its three lists.
struct GroupForm {
    HWND Dialog;
    HWND Upper, Lower, Header;
};

// Library-wide; one group definition dialog at a time (GroupsBusy).
struct GroupDialogState {
    HWND Owner;                    // disabled while the dialog runs; owns both forms
    GroupForm Forms[FORM_COUNT];   // the details form and the short form
    HWND CurrentDialog;            // the shown form; the message loop runs while it is set
    bool DetailsShown;             // the details form is the one shown
    bool ShowKeyDetails;           // the setting, read at start, is 1: the details form is shown first
    ButtonOneMode ButtonMode;      // Close, or run the search
    bool Modified;                 // the group in the lower list changed since saved, loaded or cleared
    bool MirrorGuard;              // a field is being copied into the other form
    char GroupSearchText[GROUP_FIELD_TEXT_SIZE];
    HFONT Font;                    // one for both forms, made by the first
    RECT Desktop;                  // both forms are centred on it
    QelGroupCallback OnGroupSaved, OnGroupDeleted;
    KeyListSource Keys;            // what the upper lists list (its search text aside)
    SavedSelection Saved;
    HelpFileNames Help;
};

extern GroupDialogState GroupDialog;

// ---- the dialog (group_dialog*.cpp) ----

// The upper lists and the lower lists of the two forms, each a pair.
ListPair UpperLists(void);
ListPair LowerLists(void);
// The list of the shown form in a pair.
HWND ShownList(const ListPair &pair);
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

// ---- the editing commands (group_edit*.cpp); those that ask or tell with the form ----

void AddKeys(void);
void RemoveKeys(void);
void SaveGroupCommand(HWND form);
void ClearGroupCommand(HWND form);
void EditGroupCommand(HWND form);
void DeleteGroupCommand(void);
// A list has a selected line.
bool HasSelection(HWND list);
// The selected lines of a list in ascending order (QelFree() them) and their number; NULL and
// 0 when there is none, or no memory for them.
int *SelectedLines(HWND list, int *count);

#endif
