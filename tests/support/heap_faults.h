// Counts a module's heap calls in its import table (the C runtime's malloc, calloc, realloc
// and free) and fails the Nth allocation, as a machine short of memory would, so that a test
// can walk an operation through every allocation it makes, through the DLL as the main
// program calls it. It also keeps the module's live blocks and bytes, for a check that
// nothing is kept from one run of an operation to the next.
//
// Only the module's own calls are seen: what the C runtime allocates inside a call such as
// _fsopen is not. One HeapFaults at a time; the import entries are put back when it goes.
#ifndef QEL_TEST_HEAP_FAULTS_H
#define QEL_TEST_HEAP_FAULTS_H

#include <windows.h>
#include <memory>
#include <vector>
#include "iat_patch.h"
#include "write_faults.h"

class HeapFaults {
public:
    explicit HeapFaults(HMODULE module);
    ~HeapFaults();
    HeapFaults(const HeapFaults &) = delete;
    HeapFaults &operator=(const HeapFaults &) = delete;

    bool ok() const;  // every heap call of the module is counted

    // From now on allocation number n (1: the next one) fails, and with FAULT_STAYS every one
    // after it too; 0 lets every allocation through. Counting starts anew.
    void FailAt(int n, FaultPersistence persistence);
    int Allocations() const;  // allocations asked for since the last FailAt
    bool Failed() const;      // whether one of them was made to fail

    // The blocks the module holds now that it allocated while this object lived, and their
    // bytes.
    long LiveBlocks() const;
    long long LiveBytes() const;

private:
    std::vector<std::unique_ptr<ImportPatch>> patches_;
};

#endif
