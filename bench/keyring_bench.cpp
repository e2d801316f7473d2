// keyring_bench: how long qelw2x_32.dll takes to read one keyring, against the time a plain
// read of the same file takes, and whether its memory stays flat while it reads.
//
//   keyring_bench [--repeat N] KEYRING
//
// In one process: the floor (fread of the whole file in 64 KiB blocks), CountKeys with no
// filter and no busy guard, and a full walk with KeySelOpenKeyRing / KeySelGetNextKey /
// KeySelCloseKeyRing. Each is run N times (default 5) after one warm-up read of the file,
// and the best time counts. The process's peak working set and private bytes are taken
// before and after. The last line, "summary", is one tab-separated row for bench/run.sh:
// keys, MB, floor ms, count ms, count/floor, walk ms, walk/floor, peak working set KiB
// before and after, peak private KiB before and after.
// Exit code: 0 done, 1 the library reported a fault or showed a message box, 2 bad arguments.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "bench_support.h"
#include "msgbox_answer.h"
#include "qel_dll.h"

static QelDll Dll;

// The commit charge is read from PagefileUsage, which is the same figure as PrivateUsage on
// Windows; Wine fills only the former.
struct Memory {
    double peakWorkingSetKiB;
    double peakPrivateKiB;
    double privateKiB;
};

static Memory TakeMemory()
{
    PROCESS_MEMORY_COUNTERS pmc;
    memset(&pmc, 0, sizeof pmc);
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return {pmc.PeakWorkingSetSize / 1024.0, pmc.PeakPagefileUsage / 1024.0, pmc.PagefileUsage / 1024.0};
}

// ---- the three measurements; each returns false on a fault ----------------------------

static bool ReadFloor(const char *path, double *bytes)
{
    static char block[65536];
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    size_t n, total = 0;
    while ((n = fread(block, 1, sizeof block, f)) > 0)
        total += n;
    fclose(f);
    *bytes = (double)total;
    return true;
}

static bool Count(const char *path, long *keys)
{
    KeyringList entry = {NULL, (char *)path};
    *keys = Dll.CountKeys(QEL_RING_BOTH, &entry, "", NULL, NULL, 0, 0);
    return MessageBoxesAnswered() == 0;
}

static bool Walk(const char *path, long *lines, long *keys)
{
    *lines = *keys = 0;
    if (Dll.KeySelOpenKeyRing(NULL, path, QEL_RING_BOTH) != QEL_OK)
        return false;
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
    char expiry[QEL_DATE_TEXT_SIZE], usage[QEL_USAGE_TEXT_SIZE] = "", status[QEL_STATUS_TEXT_SIZE];
    char lastKeyId[QEL_KEY_ID_TEXT_SIZE] = "";
    LONG bits, validityDays, algorithmCode, result;
    while ((result = Dll.KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry, &validityDays,
                                          &algorithmCode, usage, status)) == QEL_OK) {
        ++*lines;
        // a key's further user IDs repeat its key ID
        if (strcmp(keyId, lastKeyId) != 0) {
            ++*keys;
            memcpy(lastKeyId, keyId, sizeof lastKeyId);
        }
    }
    Dll.KeySelCloseKeyRing(NULL);
    if (result != QEL_END_OF_KEYRING)
        fprintf(stderr, "keyring_bench: the walk ended with result %ld\n", (long)result);
    return result == QEL_END_OF_KEYRING && MessageBoxesAnswered() == 0;
}

// ---- running them ------------------------------------------------------------------------

static int Usage()
{
    fprintf(stderr, "usage: keyring_bench [--repeat N] KEYRING\n");
    return 2;
}

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int repeat = 5;
    const char *path;
    if (!ParseRepeatAndKeyring(argc, argv, &repeat, &path))
        return Usage();

    if (!LoadQelDll(&Dll))
        return 1;
    if (!HaveExport((void *)Dll.CountKeys, "CountKeys") ||
        !HaveExport((void *)Dll.KeySelOpenKeyRing, "KeySelOpenKeyRing") ||
        !HaveExport((void *)Dll.KeySelGetNextKey, "KeySelGetNextKey") ||
        !HaveExport((void *)Dll.KeySelCloseKeyRing, "KeySelCloseKeyRing"))
        return 1;
    StartAnsweringMessageBoxes("keyring_bench: ");

    double bytes = 0;
    if (!ReadFloor(path, &bytes)) {  // the warm-up: the file is in the cache from here on
        fprintf(stderr, "keyring_bench: cannot read %s\n", path);
        return 1;
    }
    Memory start = TakeMemory();

    double floor = 1e9, count = 1e9, walk = 1e9;
    long counted = 0, lines = 0, walked = 0;
    bool ok = true;
    for (int r = 0; r < repeat && ok; r++) {
        double t0 = BenchSeconds();
        ok = ReadFloor(path, &bytes);
        floor = Best(floor, BenchSeconds() - t0);
    }
    for (int r = 0; r < repeat && ok; r++) {
        double t0 = BenchSeconds();
        ok = Count(path, &counted);
        count = Best(count, BenchSeconds() - t0);
    }
    Memory afterCount = TakeMemory();
    for (int r = 0; r < repeat && ok; r++) {
        double t0 = BenchSeconds();
        ok = Walk(path, &lines, &walked);
        walk = Best(walk, BenchSeconds() - t0);
    }
    Memory afterWalk = TakeMemory();
    if (!ok) {
        fprintf(stderr, "keyring_bench: the library reported a fault reading %s\n", path);
        return 1;
    }

    printf("keyring  %s: %.0f bytes (%.1f MB), best of %d\n", path, bytes, bytes / 1e6, repeat);
    printf("floor    fread, 64 KiB blocks   %10.3f ms  %6.0f MB/s\n", floor * 1e3, bytes / 1e6 / floor);
    printf("count    CountKeys              %10.3f ms  %6.1fx floor  %ld keys\n", count * 1e3, count / floor,
           counted);
    printf("walk     KeySelGetNextKey       %10.3f ms  %6.1fx floor  %ld keys, %ld lines\n", walk * 1e3,
           walk / floor, walked, lines);
    printf("memory   KiB                     before  after count   after walk\n");
    printf("         peak working set    %10.0f  %11.0f  %11.0f\n", start.peakWorkingSetKiB,
           afterCount.peakWorkingSetKiB, afterWalk.peakWorkingSetKiB);
    printf("         peak private bytes  %10.0f  %11.0f  %11.0f\n", start.peakPrivateKiB,
           afterCount.peakPrivateKiB, afterWalk.peakPrivateKiB);
    printf("         private bytes       %10.0f  %11.0f  %11.0f\n", start.privateKiB, afterCount.privateKiB,
           afterWalk.privateKiB);
    printf("summary\t%ld\t%.1f\t%.3f\t%.3f\t%.1f\t%.3f\t%.1f\t%.0f\t%.0f\t%.0f\t%.0f\n", walked, bytes / 1e6,
           floor * 1e3, count * 1e3, count / floor, walk * 1e3, walk / floor, start.peakWorkingSetKiB, afterWalk.peakWorkingSetKiB,
           start.peakPrivateKiB, afterWalk.peakPrivateKiB);
    fflush(stdout);
    StopAnsweringMessageBoxes();
    return 0;
}
