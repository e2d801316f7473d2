/* Another task that holds a file open: qel_holdfile PATH ACCESS SHARE READY RELEASE.
 * ACCESS is "read" or "write"; SHARE is "none", "read" (others may read) or "all" (others
 * may read, write and delete). Signals the event READY once the file is open and keeps it
 * open until the event RELEASE is set. */
#include <windows.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc != 6)
        return 2;
    DWORD access = strcmp(argv[2], "write") == 0 ? GENERIC_WRITE : GENERIC_READ;
    DWORD share = strcmp(argv[3], "read") == 0  ? FILE_SHARE_READ
                  : strcmp(argv[3], "all") == 0 ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                                : 0;
    HANDLE file = CreateFileA(argv[1], access, share, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[5]);
    if (!ready || !release)
        return 4;
    SetEvent(ready);
    WaitForSingleObject(release, 60000);
    CloseHandle(file);
    return 0;
}
