/*
 * Records each call the DLL makes to the accumulator callback in the one live AccumulatorLog and
 * answers it from that log's list. It replaces the DLL's GetTickCount and CreateSolidBrush imports
 * so a test can fix the clock and see brush colours. It also sends mouse and key messages to a
 * dialog and reads the progress bar's middle pixel row as colour runs, next to a model of the row
 * it should show. State is shared through file-level pointers that the constructors set and the
 * destructors clear, so Accumulate and RecordBrushColour work only while their object lives.
 */
#include <stdio.h>
#include <gtest/gtest.h>
#include "rand_support.h"
#include "resources/resource.h"

// ---- the accumulator ----

static AccumulatorLog *Log;

AccumulatorLog::AccumulatorLog(std::vector<LONG> answerList) : answers(std::move(answerList))
{
    // Accumulate reaches the log only through this pointer, so the most recently constructed log
    // receives the events.
    Log = this;
}

AccumulatorLog::~AccumulatorLog()
{
    Log = NULL;
}

LONG CALLBACK Accumulate(DWORD value, DWORD timeStamp, const char *extra, LONG extraLength)
{
    // With no log the test fails but the DLL still gets an answer, 0.
    if (!Log) {
        ADD_FAILURE() << "accumulator called with no log";
        return 0;
    }
    // "4294967295" and its NUL: the text is read no further than that
    const size_t longest = 11;
    // Only extraNull is known up front; extra, extraEnded and countShown are filled below.
    RandEvent event{value, timeStamp, extra == NULL, false, "", extraLength, ""};
    // Stops at the first NUL or after 11 characters: "123" gives extra "123" with extraEnded true,
    // while 11 digits with no NUL leave extraEnded false.
    for (size_t i = 0; extra && i < longest && !event.extraEnded; i++) {
        if (extra[i] == '\0')
            event.extraEnded = true;
        else
            event.extra += extra[i];
    }
    // A script sets dialog, so the count control is read only in dialog-driven tests; otherwise
    // countShown stays empty.
    if (Log->dialog) {
        char count[16] = "";
        GetDlgItemTextA(Log->dialog, IDC_RAND_COUNT, count, sizeof count);
        event.countShown = count;
    }
    Log->events.push_back(event);
    size_t n = Log->events.size();
    // With answers {448, 384, 0}, calls 1, 2 and 3 get 448, 384 and 0, and every later call gets 0
    // again; the list must not be empty.
    return n <= Log->answers.size() ? Log->answers[n - 1] : Log->answers.back();
}

// ---- the DLL's imports ----

static DWORD Tick;

static DWORD WINAPI FakeGetTickCount(void)
{
    return Tick;
}

FixedTick::FixedTick(DWORD tick) : patch_(QelLibrary(), "KERNEL32.dll", "GetTickCount", (void *)&FakeGetTickCount)
{
    Tick = tick;
}

// Changes what later GetTickCount calls in the DLL return without patching again.
void FixedTick::Set(DWORD tick)
{
    Tick = tick;
}

typedef HBRUSH(WINAPI *CreateBrushFn)(COLORREF);

static BrushColours *Colours;
static CreateBrushFn NextCreateBrush;  // what the import entry held before: the ledger's stand-in

static HBRUSH WINAPI RecordBrushColour(COLORREF colour)
{
    // The call is passed on first, and a colour is logged only when a brush was made and a
    // BrushColours is alive.
    HBRUSH brush = NextCreateBrush(colour);
    if (Colours && brush)
        Colours->colours.push_back(colour);
    return brush;
}

BrushColours::BrushColours()
    : patch_(QelLibrary(), "GDI32.dll", "CreateSolidBrush", (void *)&RecordBrushColour)
{
    // The import's previous target is saved before Colours is set, so every recorded call can be
    // handed on.
    NextCreateBrush = (CreateBrushFn)patch_.original();
    Colours = this;
}

BrushColours::~BrushColours()
{
    Colours = NULL;
}

// ---- steps for scripts ----

void MoveMouse(HWND window, int x, int y)
{
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void PressKey(HWND window, WPARAM vk, LPARAM keyData)
{
    SendMessageA(window, WM_KEYDOWN, vk, keyData);
}

std::string EditText(HWND dialog)
{
    char text[256] = "";
    GetDlgItemTextA(dialog, IDC_RAND_ENTRY, text, sizeof text);
    return text;
}

// ---- the progress bar ----

static std::string Runs(const std::string &pixels)
{
    // "BBBWK" gives "3B 1W 1K"; an empty row gives "".
    std::string runs;
    for (size_t i = 0; i < pixels.size();) {
        size_t j = i;
        while (j < pixels.size() && pixels[j] == pixels[i])
            j++;
        if (!runs.empty())
            runs += ' ';
        runs += std::to_string(j - i) + pixels[i];
        i = j;
    }
    return runs;
}

std::string BarRow(HWND bar)
{
    RECT client;
    // An empty client area or a failed read gives "", which no expected row equals.
    if (!GetClientRect(bar, &client) || client.right <= 0 || client.bottom <= 0)
        return "";
    HDC dc = GetDC(bar);
    if (!dc)
        return "";
    std::string pixels;
    for (LONG x = 0; x < client.right; x++) {
        // Samples only the middle row, bottom / 2, away from the top and bottom outline.
        COLORREF c = GetPixel(dc, x, client.bottom / 2);
        pixels += c == BarBlue ? 'B' : c == RGB(255, 255, 255) ? 'W' : c == RGB(0, 0, 0) ? 'K' : '?';
    }
    ReleaseDC(bar, dc);
    return Runs(pixels);
}

static void DrawModel(std::string &pixels, LONG left, LONG right, char fill)
{
    // An empty rectangle draws nothing, so no outline pixels either.
    if (right <= left)
        return;
    for (LONG x = left; x < right; x++)
        pixels[(size_t)x] = fill;
    // The outline overwrites the fill at both ends; a rectangle one pixel wide is a single 'K'.
    pixels[(size_t)left] = 'K';
    pixels[(size_t)right - 1] = 'K';
}

std::string ExpectedBarRow(LONG x, LONG width)
{
    // This message cannot equal any run string that BarRow returns, so a bad split makes the
    // comparison fail.
    if (width < 0 || x < 0 || x > width)
        return "split outside the bar";
    std::string pixels((size_t)width, '?');
    // With x = 3 and width = 8 the row becomes "KBKKWWWK", that is "1K 1B 2K 3W 1K"; the white
    // rectangle, drawn second, owns pixel 3.
    DrawModel(pixels, 0, x, 'B');
    DrawModel(pixels, x, width, 'W');
    return Runs(pixels);
}

void FillBar(HWND bar, COLORREF colour)
{
    RECT client;
    GetClientRect(bar, &client);
    HDC dc = GetDC(bar);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(bar, dc);
}
