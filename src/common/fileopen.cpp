// Opening files as shared stdio streams, with a retry prompt when another task holds them.
#include <errno.h>
#include <share.h>
#include <stdlib.h>
#include <string.h>
#include "common/alloc.h"
#include "common/ascii.h"
#include "common/fileopen.h"
#include "common/notify.h"

HWND OwnerWindow;

static const char PromptHead[] = "Could not open file:\n\n";
static const char PromptTail[] =
    "\n\nAnother task may be using this file.\nClick OK to try again after this file is free, or\n"
    "Click Cancel to continue without opening this file.";

// Only the lower-cased first two characters decide: "rb+" shares as a read mode, while
// "r+b" and "r+" share as write modes.
static int SharingModeFor(const char *mode)
{
    return (AsciiLower(mode[0]) == 'r' && mode[1] != '+') ? _SH_DENYWR : _SH_DENYRW;
}

// The prompt is sized to the path, so a path of any length fits; should that allocation
// fail, the path is cut to fit a fixed buffer instead.
static int AskToRetry(const char *path)
{
    size_t needed = sizeof PromptHead - 1 + strlen(path) + sizeof PromptTail;
    char fallback[512];
    char *text = (char *)QelMalloc(needed);
    if (text) {
        strcpy(text, PromptHead);
        strcat(text, path);
        strcat(text, PromptTail);
    } else {
        text = fallback;
        size_t room = sizeof fallback - (sizeof PromptHead - 1) - sizeof PromptTail;
        strcpy(text, PromptHead);
        strncat(text, path, room);
        strcat(text, PromptTail);
    }
    // a window that has gone since it was set can own nothing: the box would not come up
    HWND owner = OwnerWindow && IsWindow(OwnerWindow) ? OwnerWindow : NULL;
    int answer = QelMessage(owner, text, "QEL File Open Message", QEL_MB_OKCANCEL);
    if (text != fallback)
        QelFree(text);
    return answer;
}

// A directory is refused with the same error as a file another task holds, but no retry
// can ever open it.
static bool IsDirectory(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FILE *OpenFileWithRetry(const char *path, const char *mode)
{
    int share = SharingModeFor(mode);
    for (;;) {
        FILE *stream = _fsopen(path, mode, share);
        if (stream)
            return stream;
        if (errno != EACCES || IsDirectory(path))
            return NULL;
        // only OK tries again: a box that could not be shown (0) must not retry for ever
        if (AskToRetry(path) != QEL_IDOK)
            return NULL;
    }
}
