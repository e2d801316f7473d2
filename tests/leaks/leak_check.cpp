/*
 * Runs one use of the library as a warm-up and then as counted cycles, taking live counts and made
 * counts from a resource ledger and a heap count just after the warm-up and again after the last
 * cycle. Both counters are set up afresh in each RunCycles call, so every family starts from its
 * own zero. Print writes the figures as one line, Kept compares the two live counts, and
 * ExpectNothingKept turns the figures into test expectations.
 */
#include <stdio.h>
#include <chrono>
#include <gtest/gtest.h>
#include "heap_faults.h"
#include "leak_check.h"
#include "qel_library.h"

const char *CountName(int count)
{
    // LEAK_HEAP_BYTES sits just past the ledger's kinds, so it needs its own name; every other
    // index is cast to a ResourceKind.
    return count == LEAK_HEAP_BYTES ? "heap bytes" : ResourceKindName((ResourceKind)count);
}

static LiveCounts Take(const ResourceLedger &ledger, const HeapFaults &heap)
{
    LiveCounts c;
    for (int k = 0; k < RESOURCE_KINDS; k++)
        c.of[k] = k == RESOURCE_HEAP_BLOCK ? heap.LiveBlocks() : ledger.Live((ResourceKind)k);
    c.of[LEAK_HEAP_BYTES] = heap.LiveBytes();
    return c;
}

// What was made so far, by kind, in the form of LiveCounts.
static LiveCounts MadeSoFar(const ResourceLedger &ledger, const HeapFaults &heap)
{
    LiveCounts c;
    // The heap slot takes allocations; the heap-bytes slot is never set and stays 0.
    for (int k = 0; k < RESOURCE_KINDS; k++)
        c.of[k] = k == RESOURCE_HEAP_BLOCK ? heap.Allocations() : ledger.MadeCount((ResourceKind)k);
    return c;
}

static void Print(const CycleFigures &f)
{
    std::string counts;
    for (int k = 0; k < LEAK_COUNTS; k++) {
        counts += std::string(k ? "; " : "") + CountName(k) + " " + std::to_string(f.atWarmUp.of[k]) + " -> " +
                  std::to_string(f.atEnd.of[k]);
        // Heap bytes have no made figure, so none is printed for them.
        if (k != LEAK_HEAP_BYTES)
            counts += " (" + std::to_string(f.made[k]) + " made)";
    }
    printf("[ cycles   ] %s: %d + %d cycles, %.1f s; %s\n", f.family.c_str(), f.warmUp, f.cycles, f.seconds,
           counts.c_str());
}

CycleFigures RunCycles(const std::string &family, const Cycle &cycle, int warmUp, int cycles)
{
    CycleFigures f;
    f.family = family;
    ResourceLedger ledger;
    HeapFaults heap(QelLibrary());
    // Nothing runs on this path; the figures stay at zero, and Kept answers "" for them, so only
    // this failure marks it.
    if (!ledger.ok() || !heap.ok()) {
        ADD_FAILURE() << family << ": the library's imports could not all be counted";
        return f;
    }
    // The time covers the warm-up as well as the counted cycles.
    auto start = std::chrono::steady_clock::now();
    for (; f.warmUp < warmUp; f.warmUp++)
        f.wentWrong += cycle() ? 0 : 1;
    // The baseline comes after the warm-up so that whatever the library sets up once is not taken
    // as kept.
    f.atWarmUp = Take(ledger, heap);
    LiveCounts madeBefore = MadeSoFar(ledger, heap);
    for (; f.cycles < cycles; f.cycles++)
        f.wentWrong += cycle() ? 0 : 1;
    f.atEnd = Take(ledger, heap);
    LiveCounts madeAfter = MadeSoFar(ledger, heap);
    for (int k = 0; k < RESOURCE_KINDS; k++)
        f.made[k] = madeAfter.of[k] - madeBefore.of[k];
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Print(f);
    return f;
}

std::string Kept(const CycleFigures &f)
{
    std::string kept;
    for (int k = 0; k < LEAK_COUNTS; k++)
        if (f.atWarmUp.of[k] != f.atEnd.of[k])
            kept += std::string("; ") + CountName(k) + " " + std::to_string(f.atWarmUp.of[k]) +
                    " after the warm-up, " + std::to_string(f.atEnd.of[k]) + " after " + std::to_string(f.cycles) +
                    " cycles more";
    // The family is put in front only when some count differs, as in "a pass-phrase dialog that
    // keeps its font; GDI objects 2 after the warm-up, 7 after 5 cycles more".
    return kept.empty() ? "" : f.family + kept;
}

void ExpectNothingKept(const CycleFigures &f, const std::vector<ResourceKind> &exercised)
{
    EXPECT_EQ(f.wentWrong, 0) << f.family << ": cycles that did not go as they should";
    EXPECT_EQ(Kept(f), "");
    // A named kind whose made figure is 0 means the counter never saw that kind, so its still
    // count proves nothing.
    for (ResourceKind k : exercised)
        EXPECT_GT(f.made[k], 0) << f.family << ": no " << ResourceKindName(k) << " made: the count saw nothing";
}
