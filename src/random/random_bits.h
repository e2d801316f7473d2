// The random-bits dialog: keystrokes in its edit field (SubClassProc) and mouse moves over
// the dialog window (MiceProc) each become one call of the program's accumulator, whose
// answer (bits still needed) is shown with a progress bar until it drops to 0 or below.
#ifndef QEL_RANDOM_RANDOM_BITS_H
#define QEL_RANDOM_RANDOM_BITS_H

#include "qelw2x_32.h"

struct RandomBitsState {
    LONG bitsNeeded;
    QelRandAccumulator accumulator;
    LONG bitsCollected;        // bits needed minus the accumulator's last answer
    bool enough;               // the accumulator ended the dialog (DialogBoxParamA also
                               // answers 0 for a dialog destroyed without ending)
    HWND dialog, bar;
    WNDPROC savedEditProc;     // the procedures SubClassProc and MiceProc stand in for
    WNDPROC savedDialogProc;
    HFONT font;
    HelpFileNames help;
};

extern RandomBitsState RandomBits;

#endif
