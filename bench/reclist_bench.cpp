// reclist_bench: how long FindAddTail of qelw2x_32.dll takes to fill a list of N names when
// the names come in ascending order, against the same names shuffled, through the DLL's
// exports as the main program calls them.
//
//   reclist_bench [--repeat N] COUNT...
//
// The names are key ID texts ("0x" and eight hexadecimal digits) passed with their
// terminator, as the library's callers pass names. For each count: a new list (block size
// 1024, as the library's own lists), every name added with FindAddTail, the list freed; only
// the additions are timed, the best of N runs (default 3). Each run checks that every name
// was appended once and is found again. One "summary" line per count, tab-separated, for
// bench/reclist.sh: count, sorted ms, shuffled ms.
// Exit code: 0 done, 1 a fault, 2 bad arguments, 3 the DLL or an export is missing.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "bench_support.h"
#include "qel_dll.h"

static QelDll Dll;

// The first key ID; the names count up from it.
static const unsigned FirstKeyId = 0x10000000u;
// The seed of the shuffle, so that every run and every build sees the same order.
static const unsigned ShuffleSeed = 12345u;

// "0x%08X" texts with their terminator, in ascending order.
static std::vector<std::string> SortedNames(long count)
{
    std::vector<std::string> names;
    char text[QEL_KEY_ID_TEXT_SIZE];
    for (long i = 0; i < count; i++) {
        snprintf(text, sizeof text, "0x%08X", FirstKeyId + (unsigned)i);
        names.push_back(std::string(text, strlen(text) + 1));
    }
    return names;
}

// Fisher-Yates with a small linear congruential generator of its own (the C library's rand
// gives only 15 bits).
static std::vector<std::string> Shuffled(std::vector<std::string> names)
{
    unsigned state = ShuffleSeed;
    for (size_t i = names.size(); i > 1; i--) {
        state = state * 1664525u + 1013904223u;
        size_t j = (size_t)(((unsigned long long)state * i) >> 32);
        names[i - 1].swap(names[j]);
    }
    return names;
}

static LONG FindAdd(RecList *list, const std::string &name, char **data)
{
    RecNode *node;
    return Dll.FindAddTail(list, name.data(), (LONG)name.size(), &node, data);
}

// Adds every name with FindAddTail; false when one was not appended.
static bool Fill(RecList *list, const std::vector<std::string> &names)
{
    char *data;
    bool ok = true;
    for (const std::string &name : names)
        ok &= FindAdd(list, name, &data) == QEL_LIST_APPENDED;
    return ok;
}

// Every name is found again as its own record, and there is one record per name.
static bool AllFound(RecList *list, const std::vector<std::string> &names)
{
    char *data;
    bool ok = Dll.RecCount(list) == (LONG)names.size();
    for (const std::string &name : names)
        ok &= FindAdd(list, name, &data) == QEL_LIST_FOUND && memcmp(data, name.data(), name.size()) == 0;
    return ok;
}

// The best time of the fills, in milliseconds; *ok turns false when one was wrong.
static double TimeFills(const std::vector<std::string> &names, int repeat, bool *ok)
{
    double best = 1e30;
    for (int r = 0; r < repeat; r++) {
        RecList list;
        memset(&list, 0, sizeof list);
        Dll.StartList(&list, 1024);
        double t0 = BenchSeconds();
        bool filled = Fill(&list, names);
        best = Best(best, BenchSeconds() - t0);
        *ok &= filled && AllFound(&list, names);  // not timed
        Dll.FreeList(&list);
    }
    return best * 1e3;
}

static int Usage()
{
    fprintf(stderr, "usage: reclist_bench [--repeat N] COUNT...\n");
    return 2;
}

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    int repeat = 3;
    int i = 1;
    if (i + 1 < argc && strcmp(argv[i], "--repeat") == 0) {
        repeat = atoi(argv[i + 1]);
        i += 2;
    }
    if (i >= argc || repeat < 1)
        return Usage();
    std::vector<long> counts;
    for (; i < argc; i++) {
        long n = atol(argv[i]);
        if (n < 1)
            return Usage();
        counts.push_back(n);
    }

    if (!LoadQelDll(&Dll))
        return 3;
    if (!HaveExport((void *)Dll.StartList, "StartList") || !HaveExport((void *)Dll.FreeList, "FreeList") ||
        !HaveExport((void *)Dll.RecCount, "RecCount") || !HaveExport((void *)Dll.FindAddTail, "FindAddTail"))
        return 3;

    printf("FindAddTail of N key ID names, best of %d\n", repeat);
    printf("%8s %12s %12s %8s\n", "N", "sorted ms", "shuffled ms", "ratio");
    bool ok = true;
    for (long n : counts) {
        std::vector<std::string> sorted = SortedNames(n);
        double sortedMs = TimeFills(sorted, repeat, &ok);
        double shuffledMs = TimeFills(Shuffled(sorted), repeat, &ok);
        printf("%8ld %12.2f %12.2f %8.2f\n", n, sortedMs, shuffledMs, sortedMs / shuffledMs);
        printf("summary\t%ld\t%.3f\t%.3f\n", n, sortedMs, shuffledMs);
        fflush(stdout);
    }
    if (!ok) {
        fprintf(stderr, "reclist_bench: a name was not appended once or not found again\n");
        return 1;
    }
    return 0;
}
