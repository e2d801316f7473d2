// The allocation failure loop: an operation is run with allocation 1 failing, then 2, and so
// on until a run meets no failure; then again with every allocation from N on failing. After
// each failed run the caller checks the documented result for lack of memory and that
// nothing was lost, then runs the operation once more with nothing failing.
//
//   int points = ForEachAllocationFailure([&] { result = Operation(); },
//                                         [&](const std::string &step, bool failed) {
//       SCOPED_TRACE(step);
//       ...the result for lack of memory when failed, nothing lost, a clean run...
//   });
//
// Header only: for test programs that link the library's code (qel_static).
#ifndef QEL_TEST_ALLOC_LOOP_H
#define QEL_TEST_ALLOC_LOOP_H

#include <functional>
#include <string>
#include "common/alloc.h"

// Never this many allocations in one operation of a test: a loop that reaches it is stuck.
enum { ALLOC_LOOP_LIMIT = 100000 };

// `operation` runs with the failure armed; `check` runs after it, with nothing failing any
// more, told whether an allocation did fail: it checks the result, that nothing was lost,
// and that the operation works once more. Returns the number of allocations found.
inline int ForEachAllocationFailure(const std::function<void()> &operation,
                                    const std::function<void(const std::string &step, bool failed)> &check)
{
    int points = 0;
    for (bool andAfter : {false, true}) {
        for (uint32_t n = 1; n < ALLOC_LOOP_LIMIT; n++) {
            std::string step = andAfter ? "allocations from " + std::to_string(n) + " on fail"
                                        : "allocation " + std::to_string(n) + " fails";
            QelFailAllocation(n, andAfter);
            operation();
            bool failed = QelAllocationsFailed() > 0;
            QelFailAllocation(0, false);
            check(step, failed);
            if (!failed)
                break;
            if (!andAfter)
                points++;
        }
    }
    return points;
}

#endif
