// What the host does for the person in the pass-phrase and random-bits dialogs, and the
// options of both commands that ask for it.
#ifndef QEL_TOOLS_DIALOG_OPTIONS_H
#define QEL_TOOLS_DIALOG_OPTIONS_H

#include <windows.h>
#include <string>
#include <vector>
#include "host_cli.h"

// What a main program passes to SetPWColors for --bold: black on white (the library reads
// neither).
const COLORREF TextColour = RGB(0, 0, 0);
const COLORREF BackgroundColour = RGB(255, 255, 255);

struct DialogOptions {
    bool show = false;             // --show: the pass phrase shows in clear
    bool again = false;            // --again: the error line is shown
    bool ok = false;               // --ok: OK is pressed after the typing
    std::vector<std::string> min;  // --min LENGTH NONLETTERS, checked WholeNumber
    SharedOptions shared;          // --bold, --type, --cancel-after

    // a new pass phrase's least length and least number of characters other than letters
    static const LONG DefaultMinLength = 8, DefaultMinNonLetters = 1;

    LONG Show() const { return show ? 1 : 0; }
    LONG FirstTry() const { return again ? 0 : 1; }
    LONG MinLength() const { return min.empty() ? DefaultMinLength : NumberOf(min[0]); }
    LONG MinNonLetters() const { return min.empty() ? DefaultMinNonLetters : NumberOf(min[1]); }
};

// The options both commands share: --bold, --type, --cancel-after.
void AddDrivingOptions(CLI::App *command, DialogOptions *options);

// Called before the export that shows the dialog: once the dialog is up, the host types
// (--type), presses OK (--ok) and presses Cancel later (--cancel-after), as asked; without
// them a person answers. StopActing (dialog_driving.h) after the export returns.
void StartDriving(const DialogOptions &options);

#endif
