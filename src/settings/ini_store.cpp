// The profile accessors of the settings file, the forms a text is brought to once read, and
// the numbered path lists. Each accessor is one profile call on "QELW_32.INI" in the section
// it is given; the platform finds a bare file name in the Windows directory.
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "common/ascii.h"
#include "common/text.h"
#include "settings/settings.h"

// Stands for a missing key: no value read from a file can hold a byte 1 followed by this.
static const char MissingValue[] = "\001<missing>";

void ReadIniBool(const char *section, const char *key, const char *defaultText, LONG *field)
{
    char value[SWITCH_TEXT_SIZE];
    GetPrivateProfileStringA(section, key, defaultText, value, sizeof value, SETTINGS_FILE_NAME);
    *field = SwitchValue(value);
}

void ReadIniInt(const char *section, const char *key, LONG defaultValue, LONG *field)
{
    char value[NUMBER_VALUE_SIZE];
    GetPrivateProfileStringA(section, key, MissingValue, value, sizeof value, SETTINGS_FILE_NAME);
    *field = strcmp(value, MissingValue) == 0 ? defaultValue : ParseIniNumber(value);
}

void ReadIniString(const char *section, const char *key, const char *defaultText, char *buffer,
                   size_t size)
{
    // the default may be the buffer's own content; no default is longer than a path
    char fallback[PROGRAM_DIR_SIZE];
    CopyText(fallback, defaultText, sizeof fallback);
    GetPrivateProfileStringA(section, key, fallback, buffer, (DWORD)size, SETTINGS_FILE_NAME);
}

void WriteIniBool(const char *section, const char *key, LONG value)
{
    WriteIniString(section, key, value == 1 ? "on" : "off");
}

void WriteIniInt(const char *section, const char *key, LONG value)
{
    char text[NUMBER_TEXT_SIZE];
    snprintf(text, sizeof text, "%ld", (long)value);
    WriteIniString(section, key, text);
}

void WriteIniString(const char *section, const char *key, const char *text)
{
    WritePrivateProfileStringA(section, key, text, SETTINGS_FILE_NAME);
}

// ---- the forms of a text --------------------------------------------------------------

// A directory setting that is too short or names nothing that exists becomes ProgramDir;
// what stays is lower-cased.
static void CheckDirSetting(char *buffer, size_t size, bool emptyAllowed)
{
    if (emptyAllowed && buffer[0] == '\0')
        return;
    if (!(strlen(buffer) >= ROOT_DIR_LENGTH && _access(buffer, 0) == 0))
        CopyText(buffer, ProgramDir, size);
    AsciiLowerInPlace(buffer);
}

void ReadIniText(const char *section, const char *key, const char *defaultText, char *buffer,
                 size_t size, TextForm form)
{
    ReadIniString(section, key, defaultText, buffer, size);
    switch (form) {
    case TEXT_AS_READ:
        break;
    case TEXT_LOWER_CASED:
        AsciiLowerInPlace(buffer);
        break;
    case TEXT_DIRECTORY:
        CheckDirSetting(buffer, size, false);
        break;
    case TEXT_DIRECTORY_OR_EMPTY:
        CheckDirSetting(buffer, size, true);
        break;
    }
}

// ---- the numbered path lists ----------------------------------------------------------

static void NumberedKey(char (&out)[KEY_NAME_SIZE], const char *key, LONG n)
{
    snprintf(out, sizeof out, "%s%ld", key, (long)n);
}

void ReadRingList(const char *section, const char *key, LONG count, const char *defaultFileName,
                  RecList *list, KeyringList *head)
{
    char firstDefault[RING_RECORD_SIZE];
    JoinRingPath(firstDefault, sizeof firstDefault, ProgramDir, defaultFileName);
    for (LONG n = 1; n <= count; n++) {
        char name[KEY_NAME_SIZE];
        char record[RING_RECORD_SIZE] = "";  // the bytes behind the path carry no meaning
        NumberedKey(name, key, n);
        ReadIniText(section, name, n == 1 ? firstDefault : "", record, sizeof record,
                    TEXT_LOWER_CASED);
        AddRecAtTail(list, record, sizeof record);
    }
    RecNode *node = NULL;
    char *data = NULL;
    SetFirstLastFlag(list);
    NextRec(list, &node, &data);
    head->Next = node ? (KeyringList *)node->Next : NULL;
    head->Data = node ? node->Data : NULL;
}

LONG WriteRingList(const char *section, const char *key, LONG minimum, RecList *list)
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
        char name[KEY_NAME_SIZE];
        NumberedKey(name, key, n);
        WriteIniString(section, name, path);
    }
    for (LONG n = count + 1; n <= minimum; n++) {
        char name[KEY_NAME_SIZE];
        NumberedKey(name, key, n);
        WriteIniString(section, name, NULL);
    }
    return count;
}
