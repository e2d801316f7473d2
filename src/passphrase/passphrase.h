// Pass-phrase entry: the single-entry dialogs (CommonDialogBoxProc), the two-entry dialogs
// with the pass-phrase policy (GetKeyTwiceDialogBoxProc) and the library-wide state they
// share with the random-bits dialog.
//
// An export stores the dialog owner, checks its arguments (3 to 7 without a dialog), stores
// the show flag and hands the texts of the template's placeholders to a runner. The runner
// shows the dialog; OK leaves the typed pass phrase in SharedPassphrase, and the runner
// measures it, copies it to the caller's buffer when it fits and clears it on every path.
#ifndef QEL_PASSPHRASE_PASSPHRASE_H
#define QEL_PASSPHRASE_PASSPHRASE_H

#include "qelw2x_32.h"

#define PASSPHRASE_BUFFER_SIZE 255   // QEL_PWD_MAX_LENGTH characters and the terminator
#define POLICY_MESSAGE_SIZE 260

// The placeholder and prompt controls whose texts a call gives, in the order they are set.
enum PromptSlot { SLOT_202, SLOT_201, SLOT_203, SLOT_205, SLOT_206, PROMPT_SLOTS };

struct PassphraseDialogState {
    HWND owner;           // owner of the pass-phrase and random-bits dialogs
    LONG showFlag;        // 0: typed characters show as blanks
    LONG firstTry;        // 1: the error line stays blank
    LONG bold;            // set by SetPWColors for the life of the library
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
};

extern PassphraseDialogState PwdDialog;
// Receives the typed pass phrase on OK; empty between calls.
extern char SharedPassphrase[PASSPHRASE_BUFFER_SIZE];

// Shows a pass-phrase template with the texts given (each may be null) and hands the pass
// phrase over. The result codes of the pass-phrase exports.
LONG RunPassphraseDialog(int templateId, DLGPROC procedure, const char *const texts[PROMPT_SLOTS],
                         char *buffer, LONG bufferSize, LONG *length);

// The parts of WM_INITDIALOG both kinds of dialog share: the font, the help paths and the
// texts of the placeholders and prompts.
void StartPassphraseDialog(HWND dialog);

// The number of bytes that are not ASCII letters.
LONG CountNonLetters(const char *text, LONG length);

#endif
