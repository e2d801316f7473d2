// A list box that refuses the n-th line offered to it (LB_ADDSTRING), as a full list
// (LB_ERRSPACE) or a failing one (LB_ERR) would: the system's list box never runs full by
// volume. While a ListRefusal lives, SendMessageA is stood in for in the import table of the
// module that adds the lines (this program, or the DLL). One at a time.
#ifndef QEL_TEST_LIST_REFUSAL_H
#define QEL_TEST_LIST_REFUSAL_H

#include <windows.h>
#include "iat_patch.h"

class ListRefusal {
public:
    ListRefusal(HMODULE module, HWND list, int nthAdd, LRESULT result = LB_ERRSPACE);
    ListRefusal(const ListRefusal &) = delete;
    ListRefusal &operator=(const ListRefusal &) = delete;
    bool ok() const { return patch_.ok(); }

private:
    ImportPatch patch_;
};

#endif
