/* A caller built as Visual C++ builds one: clang for the MSVC ABI, linked by lld-link with
 * qelw2x_32.lib and no C runtime. It drives the record list through the DLL and checks
 * what comes back and what the DLL wrote into the caller's own header, whose layout this
 * compiler chose. Compiled without a frame pointer, so an argument size that does not
 * match the DLL's leaves the stack pointer wrong and fails the checks that follow. */
#include <windows.h>
#include "qelw2x_32.h"

#define STD_OUTPUT_HANDLE ((DWORD)-11)
__declspec(dllimport) void WINAPI ExitProcess(UINT exitCode);
__declspec(dllimport) HANDLE WINAPI GetStdHandle(DWORD which);
__declspec(dllimport) BOOL WINAPI WriteFile(HANDLE file, const void *bytes, DWORD count,
                                            DWORD *written, void *overlapped);

/* Bigger than a 1024-byte block can hold: it gets a block of its own. */
#define LARGE_RECORD_BYTES 2000

static int failures;
static RecList list; /* zeroed storage: an unstarted list */
static char large[LARGE_RECORD_BYTES];

static void Write(const char *text)
{
    DWORD length = 0, written;
    while (text[length])
        length++;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, 0);
}

static void WriteNumber(long n)
{
    char digits[12];
    int i = (int)sizeof digits - 1;
    digits[i] = '\0';
    do {
        digits[--i] = (char)('0' + n % 10);
        n /= 10;
    } while (n > 0 && i > 0);
    Write(digits + i);
}

static void Check(int ok, int line)
{
    if (ok)
        return;
    failures++;
    Write("caller.c:");
    WriteNumber(line);
    Write(": check failed\r\n");
}
#define CHECK(cond) Check((cond) != 0, __LINE__)

static int SameText(const char *a, const char *b)
{
    while (*a && *a == *b)
        a++, b++;
    return *a == *b;
}

static void AddAndFind(void)
{
    RecNode *node = 0, *again = 0;
    char *data = 0;

    StartList(&list, 1024);
    CHECK(list.Started != 0 && list.BlockSize == 1024 && list.FirstLastFlag != 0);
    CHECK(AddRecAtTail(&list, "tail", 5) == QEL_LIST_ADDED);
    CHECK(AddRecAtHead(&list, "head", 5) == QEL_LIST_ADDED);
    CHECK(AddRecAtTail(&list, "none", 0) == QEL_LIST_ADDED && RecCount(&list) == 2);
    CHECK(FindAddTail(&list, "key", 4, &node, &data) == QEL_LIST_APPENDED);
    CHECK(node != 0 && data == node->Data && node->Size == 4 && SameText(data, "key"));
    CHECK(FindAddTail(&list, "key", 4, &again, &data) == QEL_LIST_FOUND && again == node);
    CHECK(FindRec(&list, "key", 4, &again, &data) == QEL_LIST_FOUND && again == node);
    CHECK(FindRec(&list, "KEY", 4, &again, &data) == QEL_LIST_NOT_FOUND && again == 0 && data == 0);
    CHECK(FindRec(&list, "tail", 5, &again, &data) == QEL_LIST_NOT_FOUND);
    CHECK(RecCount(&list) == 3 && list.Recs.Count == 3 && list.Recs.Root == node);
    CHECK(list.Blocks.Count == 1);
}

static void Walk(void)
{
    RecNode *cursor = 0;
    char *data = 0;

    SetFirstLastFlag(&list);
    CHECK(NextRec(&list, &cursor, &data) == 5 && SameText(data, "head") && cursor == list.Recs.First);
    CHECK(NextRec(&list, &cursor, &data) == 5 && SameText(data, "tail"));
    data[0] = 'T'; /* the bytes may be changed in place */
    CHECK(NextRec(&list, &cursor, &data) == 4 && SameText(data, "key") && cursor == list.Recs.Last);
    CHECK(NextRec(&list, &cursor, &data) == 0 && cursor == 0 && data == 0);
    CHECK(PrevRec(&list, &cursor, &data) == 4 && SameText(data, "key"));
    CHECK(PrevRec(&list, &cursor, &data) == 5 && SameText(data, "Tail"));
    CHECK(PrevRec(&list, &cursor, &data) == 5 && SameText(data, "head"));
    CHECK(PrevRec(&list, &cursor, &data) == 0 && cursor == 0 && data == 0);
}

static void LargeRecordAndFree(void)
{
    RecNode *cursor = 0;
    char *data = 0;

    large[0] = 'L';
    large[LARGE_RECORD_BYTES - 1] = 'E';
    CHECK(AddRecAtTail(&list, large, LARGE_RECORD_BYTES) == QEL_LIST_ADDED);
    CHECK(list.Blocks.Count == 2 && RecCount(&list) == 4);
    CHECK(PrevRec(&list, &cursor, &data) == LARGE_RECORD_BYTES && data != large);
    CHECK(data[0] == 'L' && data[LARGE_RECORD_BYTES - 1] == 'E');
    FreeList(&list);
    CHECK(list.Started == 0 && list.Blocks.Count == 0 && list.Blocks.First == 0);
    StartList(&list, 0);
    CHECK(list.BlockSize == 256 && RecCount(&list) == 0);
    FreeList(&list);
}

/* The entry point: no C runtime starts this program. */
void __cdecl Start(void)
{
    AddAndFind();
    Walk();
    LargeRecordAndFree();
    Write(failures ? "msvc caller: FAILED\r\n" : "msvc caller: record list through qelw2x_32.lib ok\r\n");
    ExitProcess(failures ? 1 : 0);
}
