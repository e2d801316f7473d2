// Pass-phrase entry: the single-entry dialogs (CommonDialogBoxProc), the two-entry dialogs
// with the pass-phrase policy (GetKeyTwiceDialogBoxProc) and the subsystem's state.
//
// An export stores the dialog owner (DialogDefaults.owner), checks its arguments (3 to 7
// without a dialog), stores the show flag and hands the texts of the template's
// placeholders to a runner. The runner shows the dialog; OK leaves the typed pass phrase in
// PwdDialog.passphrase, and the runner measures it, copies it to the caller's buffer when
// it fits and clears it on every path.
#ifndef QEL_PASSPHRASE_PASSPHRASE_H
#define QEL_PASSPHRASE_PASSPHRASE_H

#include "qelw2x_32.h"

#define PASSPHRASE_BUFFER_SIZE (QEL_PWD_MAX_LENGTH + 1)  // the longest pass phrase and its terminator
#define POLICY_MESSAGE_SIZE 260

// The placeholder and prompt controls whose texts a call gives, in the order they are set.
enum PromptSlot {
    SLOT_USER_ID,         // IDC_PWD_USER_ID
    SLOT_PROMPT1,         // IDC_PWD_PROMPT1
    SLOT_PROMPT2,         // IDC_PWD_PROMPT2
    SLOT_FILE_NAME,       // IDC_PWD_FILE_NAME
    SLOT_SIGNED_USER_ID,  // IDC_PWD_SIGNED_USER_ID
    PROMPT_SLOTS
};

struct PassphraseDialogState {
    LONG showFlag;        // 0: typed characters show as blanks
    LONG firstTry;        // 1: the error line stays blank
    const char *texts[PROMPT_SLOTS];  // borrowed for the call; null keeps the template's text
    HFONT font;
    HelpFileNames help;
    // set when OK ends the dialog: DialogBoxParamA also answers 0 for a dialog destroyed
    // without ending (its owner gone), which must read as closed, not as OK
    bool accepted;
    // the policy of the two-entry dialogs, set by their exports
    LONG minLength;
    LONG minNonLetters;
    char lengthMessage[POLICY_MESSAGE_SIZE];
    char nonLetterMessage[POLICY_MESSAGE_SIZE];
    // receives the typed pass phrase on OK; empty between calls
    char passphrase[PASSPHRASE_BUFFER_SIZE];
};

extern PassphraseDialogState PwdDialog;

// Shows a pass-phrase template with the texts given (each may be null) and hands the pass
// phrase over. The result codes of the pass-phrase exports.
LONG RunPassphraseDialog(int templateId, DLGPROC procedure, const char *const texts[PROMPT_SLOTS],
                         char *buffer, LONG bufferSize, LONG *length);

// The parts of WM_INITDIALOG both kinds of dialog share: the font, the help paths and the
// texts of the placeholders and prompts.
void StartPassphraseDialog(HWND dialog);

// Empties the library's copy of a typed pass phrase.
void ClearPassphrase(void);

// The number of bytes that are not ASCII letters.
LONG CountNonLetters(const char *text, LONG length);

#endif
