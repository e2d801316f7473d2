/* The key groups from C: a group file written by hand, its groups listed into two list
 * boxes, a key flagged in it, and the key selection dialog's two callbacks, which do nothing
 * while no key selection dialog is open; DeleteGroup has the group callbacks' type. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"
#include "check.h"

/* The one member of the one group, Friends; its type column starts after 27 characters. */
static const char Member[] = "0xA11CE001\t1024\t2001/02/03\tes    \tAlice\tNever";

static void WriteRecord(FILE *f, char kind, char sub, const char *text)
{
    size_t length = strlen(text) + 5;
    fputc((int)(length & 0xFF), f);
    fputc((int)(length >> 8), f);
    fputc(kind, f);
    fputc(sub, f);
    fwrite(text, 1, strlen(text) + 1, f);
}

static int WriteGroupFile(const char *path)
{
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    WriteRecord(f, 'P', 'G', "Friends");
    WriteRecord(f, 'M', 'K', Member);
    fclose(f);
    return 1;
}

static void ListGroups(FrontEndOptions *options)
{
    HWND details = CreateWindowA("LISTBOX", "", WS_POPUP | LBS_USETABSTOPS, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    HWND shortList = CreateWindowA("LISTBOX", "", WS_POPUP | LBS_USETABSTOPS, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    char line[512] = "";
    CHECK(FillListBoxWithGroups(NULL, details, shortList, NULL, "fri", options) == QEL_GROUPS_LISTED);
    CHECK(SendMessageA(details, LB_GETCOUNT, 0, 0) == 1 && SendMessageA(shortList, LB_GETCOUNT, 0, 0) == 1);
    SendMessageA(details, LB_GETTEXT, 0, (LPARAM)line);
    CHECK(strcmp(line, "\t\t\tgroup \tFriends") == 0);
    SendMessageA(shortList, LB_GETTEXT, 0, (LPARAM)line);
    CHECK(strcmp(line, "group \tFriends") == 0);
    /* no key selection dialog: nothing to refill, nothing to take out */
    CHECK(AddGroupName("Friends") == QEL_KEYS_RING_NOT_OPENED);
    DeleteGroup("Friends");
    CHECK(SendMessageA(details, LB_GETCOUNT, 0, 0) == 1);
    DestroyWindow(details);
    DestroyWindow(shortList);
}

void clink_groups(void)
{
    char dir[MAX_PATH], base[MAX_PATH], path[MAX_PATH + 32], flagged[128];
    static FrontEndOptions options;
    RecNode key;
    FILE *f;
    size_t n;
    QelGroupCallback onDeleted = DeleteGroup;

    GetTempPathA(sizeof base, base);
    snprintf(dir, sizeof dir, "%sclink-groups-%lu", base, (unsigned long)GetCurrentProcessId());
    CreateDirectoryA(dir, NULL);
    snprintf(path, sizeof path, "%s\\GROUPDEF.QEL", dir);
    CHECK(WriteGroupFile(path));
    options.GroupDefDir = dir;

    ListGroups(&options);

    memset(&key, 0, sizeof key);
    key.Data = (char *)"0xA11CE001\t1024";
    key.Size = 16;
    CHECK(FlagKeyMembers(&key, "rev", 0, &options) == QEL_FLAG_CHANGED);
    key.Data = (char *)"0x12345678";
    CHECK(FlagKeyMembers(&key, "rev", 0, &options) == QEL_FLAG_UNCHANGED);
    f = fopen(path, "rb");
    CHECK(f != NULL);
    if (f) {
        n = fread(flagged, 1, sizeof flagged, f);
        fclose(f);
        /* the header's 12 bytes, the member's 4, then its text */
        CHECK(n == 12 + strlen(Member) + 5 && memcmp(flagged + 12 + 4 + 27, "es rev", 6) == 0);
    }
    CHECK(onDeleted != NULL);
    DeleteFileA(path);
    RemoveDirectoryA(dir);
}
