// What the random-bits tests share: an accumulator that records every event and answers
// from a list, stand-ins for the DLL's imports, and a reader of the progress bar's pixels.
//
//   AccumulatorLog log({448, 384, 0});          // answers in turn; the last one repeats
//   FixedTick tick(QEL_RAND_TICK_MS * 1000 + 53); // the DLL's GetTickCount answers this
//   DialogDriver driver([&](HWND dlg) { MoveMouse(dlg, 3, 4); ... });
//   LONG r = QELW_Rand_Accum(512, Accumulate, NULL);
//   log.events[0].value ...
#ifndef QEL_TEST_RAND_SUPPORT_H
#define QEL_TEST_RAND_SUPPORT_H

#include <windows.h>
#include <string>
#include <vector>
#include "iat_patch.h"
#include "qel_library.h"
#include "qelw2x_32.h"
#include "random/random_bits.h"

// ---- the accumulator ----

struct RandEvent {
    DWORD value;
    DWORD timeStamp;
    bool extraNull;       // the text pointer was null
    bool extraEnded;      // a NUL came within the longest text a 32-bit number needs
    std::string extra;
    LONG extraLength;
    std::string countShown;  // IDC_RAND_COUNT while the accumulator ran (the previous answer)
};

// One log at a time; Accumulate writes to the live one. dialog: set by a script so the
// accumulator can read IDC_RAND_COUNT while it runs.
class AccumulatorLog {
public:
    explicit AccumulatorLog(std::vector<LONG> answers = {1000});
    ~AccumulatorLog();
    AccumulatorLog(const AccumulatorLog &) = delete;
    AccumulatorLog &operator=(const AccumulatorLog &) = delete;

    std::vector<LONG> answers;
    std::vector<RandEvent> events;
    HWND dialog = NULL;
};

LONG CALLBACK Accumulate(DWORD value, DWORD timeStamp, const char *extra, LONG extraLength);

// ---- the DLL's imports ----

// The DLL's GetTickCount answers a fixed value.
class FixedTick {
public:
    explicit FixedTick(DWORD tick);
    void Set(DWORD tick);
    bool ok() const { return patch_.ok(); }

private:
    ImportPatch patch_;
};

// The colours of the brushes the DLL makes (CreateSolidBrush), in order, while alive. Made
// after a ResourceLedger (resource_ledger.h), which counts the brushes themselves, it hands
// each call on to the ledger. One at a time.
class BrushColours {
public:
    BrushColours();
    ~BrushColours();
    BrushColours(const BrushColours &) = delete;
    BrushColours &operator=(const BrushColours &) = delete;
    bool ok() const { return patch_.ok(); }

    std::vector<COLORREF> colours;

private:
    ImportPatch patch_;
};

// ---- steps for scripts ----

void MoveMouse(HWND window, int x, int y);              // WM_MOUSEMOVE, as the system sends it
void PressKey(HWND window, WPARAM vk, LPARAM keyData);  // WM_KEYDOWN
std::string EditText(HWND dialog);                      // the text of IDC_RAND_ENTRY

// ---- the progress bar ----

const COLORREF BarBlue = RGB(0, 0, 255);  // the share collected

// One pixel row through the middle of the bar, as runs of colours: "1K 92B 2K 282W 1K"
// (B BarBlue, W white, K black, ? anything else). Empty when it cannot be read.
std::string BarRow(HWND bar);

// The same row as the bar drawing would leave it with its split at x: the blue rectangle
// [0, x) and the white one [x, width), each filled with its brush and outlined in the
// device context's pen (black, one pixel), the white one drawn second. A rectangle of no
// width draws nothing.
std::string ExpectedBarRow(LONG x, LONG width);

// Paints the whole bar one colour, so that a drawing afterwards shows.
void FillBar(HWND bar, COLORREF colour);

#endif
