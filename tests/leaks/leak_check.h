// The check that a use of the library keeps nothing from one time to the next, as a main
// program that opens a dialog hundreds of times a day needs:
//
//   CycleFigures f = RunCycles("a walk to the end", [&] {
//       Walk w = WalkKeys(path);                     // false: this use went wrong
//       return w.ended == QEL_END_OF_KEYRING && w.read == 4;
//   });
//   ExpectNothingKept(f, {RESOURCE_STREAM});
//
// A cycle is run LEAK_WARM_UP times (whatever the library sets up once, it sets up then),
// the live counts are taken, the cycle is run LEAK_CYCLES times more (or as many as asked),
// and the live counts are taken again: they must be equal. The counts are what the library holds that it made while
// the check ran, as its import table shows it (the resource ledger and the heap count:
// resource_ledger.h, heap_faults.h): GDI objects, device contexts, streams, windows, registry
// keys, the cursor's display count, heap blocks and heap bytes.
#ifndef QEL_TEST_LEAK_CHECK_H
#define QEL_TEST_LEAK_CHECK_H

#include <functional>
#include <string>
#include <vector>
#include "resource_ledger.h"

// The uses before the first count, and between the two counts: a dialog takes 20 to 350 ms
// under Wine on a busy machine, a fill, walk or count a few ms. The eight pass-phrase
// dialogs run on two dialog procedures and keep no heap block: they get fewer uses each.
enum {
    LEAK_WARM_UP = 3,
    LEAK_CYCLES = 150,
    LEAK_PHRASE_CYCLES = 100,
    LEAK_LIST_CYCLES = 1000,
};

// The counts: one per kind of the ledger (heap blocks from the heap count), then heap bytes.
enum { LEAK_HEAP_BYTES = RESOURCE_KINDS, LEAK_COUNTS };
const char *CountName(int count);

struct LiveCounts {
    long long of[LEAK_COUNTS] = {};
};

struct CycleFigures {
    std::string family;
    int warmUp = 0, cycles = 0;
    int wentWrong = 0;  // cycles that answered false
    LiveCounts atWarmUp, atEnd;
    // Calls that made something of a kind during the counted cycles (heap: allocations;
    // the cursor: raised); none for heap bytes.
    long long made[LEAK_COUNTS] = {};
    double seconds = 0;  // the warm-up and the cycles
};

// One use of the library; false when it did not go as it should.
typedef std::function<bool()> Cycle;

// The warm-up and the cycles, with the counts around them; the figures are printed as one
// line of the test's output. A ledger or heap count that cannot be set up is a test failure
// (no cycle runs then).
CycleFigures RunCycles(const std::string &family, const Cycle &cycle, int warmUp = LEAK_WARM_UP,
                       int cycles = LEAK_CYCLES);

// "" when the counts after the warm-up and after the last cycle are equal; otherwise the
// family and, per count that differs, both numbers.
std::string Kept(const CycleFigures &figures);

// The check: every cycle went as it should, nothing was kept, and each kind named was made
// at least once in the counted cycles (so a count that stayed still was really counting).
void ExpectNothingKept(const CycleFigures &figures, const std::vector<ResourceKind> &exercised);

#endif
