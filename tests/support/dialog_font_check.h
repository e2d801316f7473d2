// The dialog font of a dialog run through the DLL, checked the same way for every dialog:
// one font made, on every control, of the weight asked for; deleted once when the dialog is
// over, and no other GDI object with it.
//
//   DialogFontCheck font;                       // before the dialog: its ledger counts
//   ASSERT_TRUE(font.ok());
//   ... run the dialog; in its script, font.Look(dialog) for each window whose controls
//   ... take the font (both forms of the group dialog)
//   font.ExpectOneFontDeletedAfter(FW_BOLD, 14); // the weight, the controls looked at
#ifndef QEL_TEST_DIALOG_FONT_CHECK_H
#define QEL_TEST_DIALOG_FONT_CHECK_H

#include <windows.h>
#include <utility>
#include <vector>
#include "resource_ledger.h"

class DialogFontCheck {
public:
    DialogFontCheck();
    bool ok() const { return ledger.ok(); }

    // While the dialog is up: the font of every control of window, and the font made so far.
    void Look(HWND window);
    // After the dialog: one font was made, alive and of that weight while the dialog was up,
    // and was the font of each of the `controls` controls looked at; it was deleted once,
    // nothing else was deleted, and it is gone. The process's count of GDI objects is as it
    // was, where the system counts them (Wine answers 0 and the ledger is what counts).
    void ExpectOneFontDeletedAfter(LONG weight, size_t controls) const;

    ResourceLedger ledger;

private:
    DWORD gdiBefore_;
    std::vector<std::pair<int, HFONT>> controlFonts_;  // control id, its font
    DWORD typeWhileUp_ = 0;
    LONG weightWhileUp_ = 0;
};

#endif
