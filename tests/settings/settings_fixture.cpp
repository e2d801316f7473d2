/*
 * Test helpers that reach the settings file in the Windows directory, through stdio and through
 * the profile functions, and set or remove the App Paths registration. They also wrap GetIniData,
 * PutIniData and SetKeySettings around one SettingsRecord. The record fills its option structures
 * with 0xCC so a test can tell which fields the library wrote; it starts its three lists with 1024
 * and frees them on destruction. SettingsTest clears the files and the registry key before and
 * after each test, and MigrateTest also fails if any message box was recorded.
 */
#include "settings_fixture.h"
#include <stdio.h>
#include <string.h>
#include "temp_dir.h"
#include "common/ascii.h"

// The key lives under HKEY_LOCAL_MACHINE. Its default value is the registered program path.
static const char AppPathsKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QELW45_32.EXE";

// Every file RemoveSettingsFiles deletes, the settings file first.
static const char *const SettingsFiles[] = {
    "QELW_32.INI", "beqel.ini", "qelw_16.ini", "vqelw40_32.ini", "vqelw40.ini",
};

// The Windows directory, with a trailing backslash.
static std::string WindowsDir()
{
    char dir[MAX_PATH];
    // GetWindowsDirectoryA returns the length, so the text is built from exactly those characters.
    // A root such as "C:\" already ends in a backslash, so none is added.
    UINT n = GetWindowsDirectoryA(dir, sizeof dir);
    std::string text(dir, n);
    if (text.empty() || text.back() != '\\')
        text += '\\';
    return text;
}

std::string WindowsFile(const std::string &name)
{
    return WindowsDir() + name;
}

void WriteWindowsFile(const std::string &name, const std::string &text)
{
    // Binary mode writes the text byte for byte, with no "\r" added; WithCrLf gives the text-mode
    // form.
    FILE *f = fopen(WindowsFile(name).c_str(), "wb");
    ASSERT_TRUE(f != NULL) << name;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string ReadWindowsFile(const std::string &name)
{
    return ReadWholeFile(WindowsFile(name));
}

bool WindowsFileExists(const std::string &name)
{
    return GetFileAttributesA(WindowsFile(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

DWORD WindowsFileAttributes(const std::string &name)
{
    return GetFileAttributesA(WindowsFile(name).c_str());
}

void SetWindowsFileAttributes(const std::string &name, DWORD attributes)
{
    ASSERT_TRUE(SetFileAttributesA(WindowsFile(name).c_str(), attributes)) << name;
}

std::string WithCrLf(const std::string &text)
{
    std::string out;
    // Each "\n" gets a "\r" before it, even one already preceded by "\r".
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void RemoveSettingsFiles()
{
    for (const char *name : SettingsFiles) {
        std::string path = WindowsFile(name);
        // The read-only attribute is cleared first so DeleteFileA can remove the file. Results are
        // ignored, so a file that is absent is not an error.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    // drop whatever copy of the file the profile functions keep
    WritePrivateProfileStringA(NULL, NULL, NULL, "QELW_32.INI");
}

void SetAppPath(const char *value)
{
    if (!value) {
        // The result is ignored, so removing a key that does not exist is harmless.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, AppPathsKey);
        return;
    }
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, AppPathsKey, 0, NULL, 0,
                                             KEY_WRITE, NULL, &key, NULL));
    // A null value name sets the key's default value. The length counts the terminator.
    RegSetValueExA(key, NULL, 0, REG_SZ, (const BYTE *)value, (DWORD)strlen(value) + 1);
    RegCloseKey(key);
}

std::string SettingsFileLines()
{
    // "\r" is skipped and empty lines are dropped, and a last line without "\n" is still kept.
    std::string text = ReadWindowsFile("QELW_32.INI"), lines, line;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            if (!line.empty())
                lines += line + "\n";
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines += line + "\n";
    return lines;
}

std::string IniValue(const char *section, const char *key)
{
    char value[1024];
    // A bare file name makes the profile functions look in the Windows directory.
    GetPrivateProfileStringA(section, key, "<missing>", value, sizeof value, "QELW_32.INI");
    return value;
}

void WriteIniValue(const char *section, const char *key, const char *value)
{
    WritePrivateProfileStringA(section, key, value, "QELW_32.INI");
}

std::string RecordText(RecList *list, int index)
{
    RecNode *node = NULL;
    char *data = NULL;
    // The list's iteration is reset first. NextRec then runs index + 1 times, and the last data
    // pointer is returned.
    SetFirstLastFlag(list);
    for (int i = 0; i <= index; i++)
        if (!NextRec(list, &node, &data))
            return "<none>";
    return data;
}

SettingsRecord::SettingsRecord()
{
    // The options are filled with 0xCC as a sentinel, while the lists are zeroed before StartList.
    memset(&engine, 0xCC, sizeof engine);
    memset(&frontEnd, 0xCC, sizeof frontEnd);
    memset(&strings, 0xCC, sizeof strings);
    memset(&pubRingList, 0, sizeof pubRingList);
    memset(&secRingList, 0, sizeof secRingList);
    memset(&notaryList, 0, sizeof notaryList);
    StartList(&pubRingList, 1024);
    StartList(&secRingList, 1024);
    StartList(&notaryList, 1024);
}

SettingsRecord::~SettingsRecord()
{
    FreeList(&pubRingList);
    FreeList(&secRingList);
    FreeList(&notaryList);
}

LONG SettingsRecord::Get(HINSTANCE program)
{
    return GetIniData(program, NULL, QEL_VERSION_TEXT, &engine, &frontEnd, &pubRingList,
                      &secRingList, &notaryList, &strings);
}

LONG SettingsRecord::Put()
{
    return PutIniData(NULL, &engine, &frontEnd, &pubRingList, &secRingList, &notaryList,
                      &strings);
}

LONG SettingsRecord::PutKeySettings()
{
    return SetKeySettings(NULL, &engine, &frontEnd, &pubRingList, &secRingList, &notaryList,
                          &strings);
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = AsciiLower(c);
    return text;
}

std::string ThisProgramDir()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string text = path;
    // The text is cut at the last backslash, which drops the program's file name.
    return text.substr(0, text.rfind('\\'));
}

void SettingsTest::SetUp()
{
    RemoveSettingsFiles();
    SetAppPath(NULL);
}

void SettingsTest::TearDown()
{
    RemoveSettingsFiles();
    SetAppPath(NULL);
}

void MigrateTest::TearDown()
{
    // Any recorded box fails the test. The base TearDown still runs after it to clear the files
    // and key.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
    SettingsTest::TearDown();
}
