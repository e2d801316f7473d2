#include <stdlib.h>
#include "common/alloc.h"

// The hook's state: allocation `failAt` (counted from 1) fails, and all after it when sticky.
struct AllocFaults {
    uint32_t asked;
    uint32_t failed;
    uint32_t failAt;   // 0: none fails
    bool sticky;
};
static AllocFaults Faults;

// Counts the allocation; true when it is one to fail.
static bool FailThisOne(void)
{
    uint32_t number = ++Faults.asked;
    bool fail = Faults.failAt != 0 && (number == Faults.failAt || (Faults.sticky && number > Faults.failAt));
    if (fail)
        Faults.failed++;
    return fail;
}

void *QelMalloc(size_t n)
{
    return FailThisOne() ? NULL : malloc(n);
}

void *QelCalloc(size_t count, size_t size)
{
    return FailThisOne() ? NULL : calloc(count, size);
}

// A failed reallocation leaves the block as it was, as realloc does.
void *QelRealloc(void *p, size_t n)
{
    return FailThisOne() ? NULL : realloc(p, n);
}

void QelFree(void *p)
{
    free(p);
}

void QelFailAllocation(uint32_t n, bool andAfter)
{
    AllocFaults reset = {0, 0, n, andAfter};
    Faults = reset;
}

uint32_t QelAllocationsFailed(void)
{
    return Faults.failed;
}
