// Guarded file open: every file the library opens goes through OpenFileWithRetry.
//
// A read mode ("r" not followed by "+") shares the file with other readers; every other
// mode opens it exclusively. When the open is refused because another task holds the file,
// the user is asked to try again (OK) or to go on without it (Cancel: NULL). Any other
// failure returns NULL at once, silently. The caller closes the stream with fclose.
#ifndef QEL_COMMON_FILEOPEN_H
#define QEL_COMMON_FILEOPEN_H

#include <stdio.h>
#include <windows.h>

// Owner of the retry prompt (null: no owner).
extern HWND OwnerWindow;

FILE *OpenFileWithRetry(const char *path, const char *mode);

#endif
