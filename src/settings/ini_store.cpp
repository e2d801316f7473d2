// The profile accessors of the settings file, the numbered path lists and the directory
// check. Each accessor is one profile call on "QELW_32.INI", section CurrentSection; the
// platform finds a bare file name in the Windows directory.
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "common/ascii.h"
#include "common/text.h"
#include "settings/settings.h"
#include "settings/settings_text.h"

// Stands for a missing key: no value read from a file can hold a byte 1 followed by this.
static const char MissingValue[] = "\001<missing>";

void ReadIniBool(const char *key, const char *defaultText, LONG *field)
{
    char value[5];
    GetPrivateProfileStringA(CurrentSection, key, defaultText, value, sizeof value,
                             SETTINGS_FILE_NAME);
    *field = SwitchValue(value);
}

void ReadIniInt(const char *key, LONG defaultValue, LONG *field)
{
    char value[64];
    GetPrivateProfileStringA(CurrentSection, key, MissingValue, value, sizeof value,
                             SETTINGS_FILE_NAME);
    *field = strcmp(value, MissingValue) == 0 ? defaultValue : ParseIniNumber(value);
}

void ReadIniString(const char *key, const char *defaultText, char *buffer, int size)
{
    // the default may be the buffer's own content
    char fallback[PROGRAM_DIR_SIZE];
    CopyText(fallback, defaultText, sizeof fallback);
    GetPrivateProfileStringA(CurrentSection, key, fallback, buffer, (DWORD)size,
                             SETTINGS_FILE_NAME);
}

void WriteIniBool(const char *key, LONG value)
{
    WriteIniString(key, value == 1 ? "on" : "off");
}

void WriteIniInt(const char *key, LONG value)
{
    char text[16];
    snprintf(text, sizeof text, "%ld", (long)value);
    WriteIniString(key, text);
}

void WriteIniString(const char *key, const char *text)
{
    WritePrivateProfileStringA(CurrentSection, key, text, SETTINGS_FILE_NAME);
}

static void NumberedKey(char *out, size_t size, const char *key, LONG n)
{
    snprintf(out, size, "%s%ld", key, (long)n);
}

void ReadRingList(LONG count, const char *key, const char *defaultFileName, RecList *list,
                  KeyringList *head)
{
    char firstDefault[RING_RECORD_SIZE];
    JoinRingPath(firstDefault, sizeof firstDefault, ProgramDir, defaultFileName);
    for (LONG n = 1; n <= count; n++) {
        char name[64];
        char record[RING_RECORD_SIZE] = "";  // the bytes behind the path carry no meaning
        NumberedKey(name, sizeof name, key, n);
        ReadIniString(name, n == 1 ? firstDefault : "", record, sizeof record);
        AsciiLowerInPlace(record);
        AddRecAtTail(list, record, sizeof record);
    }
    RecNode *node = NULL;
    char *data = NULL;
    SetFirstLastFlag(list);
    NextRec(list, &node, &data);
    head->Next = node ? (KeyringList *)node->Next : NULL;
    head->Data = node ? node->Data : NULL;
}

LONG WriteRingList(LONG minimum, const char *key, RecList *list)
{
    SetFirstLastFlag(list);
    LONG count = RecCount(list);
    RecNode *node = NULL;
    for (LONG n = 1; n <= count; n++) {
        char *data = NULL;
        LONG size = NextRec(list, &node, &data);
        // a record need not hold its terminator: write no more than it holds
        char path[RING_RECORD_SIZE] = "";
        if (data && size > 0)
            memcpy(path, data, (size_t)size < sizeof path - 1 ? (size_t)size : sizeof path - 1);
        char name[64];
        NumberedKey(name, sizeof name, key, n);
        WriteIniString(name, path);
    }
    for (LONG n = count + 1; n <= minimum; n++) {
        char name[64];
        NumberedKey(name, sizeof name, key, n);
        WriteIniString(name, NULL);
    }
    return count;
}

void CheckDirSetting(char *buffer, bool emptyAllowed)
{
    if (emptyAllowed && buffer[0] == '\0')
        return;
    if (!(strlen(buffer) >= 3 && _access(buffer, 0) == 0))
        CopyText(buffer, ProgramDir, PROGRAM_DIR_SIZE);
    AsciiLowerInPlace(buffer);
}
