// What the benchmark programs share: the clock, the best of repeated runs, and a pair of
// list boxes made like the dialogs' key lists. Header only: each program includes it.
#ifndef QEL_BENCH_SUPPORT_H
#define QEL_BENCH_SUPPORT_H

#include <windows.h>
#include <stdlib.h>
#include <string.h>
#include <functional>

// Seconds on the performance counter.
inline double BenchSeconds()
{
    static LARGE_INTEGER frequency;
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)frequency.QuadPart;
}

inline double Best(double a, double b)
{
    return a < b ? a : b;
}

// The best time of `repeat` runs, in milliseconds.
inline double BestMs(int repeat, const std::function<void()> &run)
{
    double best = 1e30;
    for (int r = 0; r < repeat; r++) {
        double t0 = BenchSeconds();
        run();
        best = Best(best, BenchSeconds() - t0);
    }
    return best * 1e3;
}

// "[--repeat N] KEYRING": false when the command line is not that (or N is below 1).
inline bool ParseRepeatAndKeyring(int argc, char **argv, int *repeat, const char **keyring)
{
    int i = 1;
    if (i + 1 < argc && strcmp(argv[i], "--repeat") == 0) {
        *repeat = atoi(argv[i + 1]);
        i += 2;
    }
    if (i + 1 != argc || *repeat < 1)
        return false;
    *keyring = argv[i];
    return true;
}

// The dialogs' key list styles; the details list has the visible style, the short one not.
static const DWORD BenchListStyle = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY |
                                    LBS_USETABSTOPS | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT;

struct BenchLists {
    HWND owner, details, shortList;
};

// ownerShown false: the lists of a dialog not shown yet, as at its WM_INITDIALOG.
inline BenchLists MakeBenchLists(const char *title, bool ownerShown = true)
{
    BenchLists l;
    l.owner = CreateWindowA("STATIC", title, WS_POPUP | (ownerShown ? WS_VISIBLE : 0), 0, 0, 600, 400, NULL, NULL,
                            NULL, NULL);
    l.details = CreateWindowA("LISTBOX", "", BenchListStyle | WS_VISIBLE, 0, 20, 600, 300, l.owner, NULL, NULL, NULL);
    l.shortList = CreateWindowA("LISTBOX", "", BenchListStyle, 0, 20, 400, 300, l.owner, NULL, NULL, NULL);
    return l;
}

#endif
