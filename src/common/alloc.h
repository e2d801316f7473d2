// Every allocation the library makes goes through these four, so that a test can make the
// N-th allocation fail (and every one after it) and see what each operation does without
// memory: the record list's 0, the reader's 15, the group file's "Not enough memory." and
// so on. Platform-free. The library itself uses no `new` and no standard container, and is
// built without exceptions: nothing can throw out of an export.
#ifndef QEL_COMMON_ALLOC_H
#define QEL_COMMON_ALLOC_H

#include <stddef.h>
#include <stdint.h>

void *QelMalloc(size_t n);
void *QelCalloc(size_t count, size_t size);
void *QelRealloc(void *p, size_t n);
void QelFree(void *p);

// ---- the test hook ----

// From now on, allocation number `n` (1: the next one) fails, and with `andAfter` every one
// after it too; n = 0 lets every allocation through again. Counting starts anew.
void QelFailAllocation(uint32_t n, bool andAfter);
// How many allocations were failed since the last QelFailAllocation.
uint32_t QelAllocationsFailed(void);

#endif
