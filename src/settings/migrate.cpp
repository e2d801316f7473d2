// The override file and the older settings files: reading them, and the profile and file
// calls that bring QELW_32.INI up to date. The line handling itself is in ini_lines.cpp.
#include <io.h>
#include <stdio.h>
#include <windows.h>
#include "common/fileopen.h"
#include "settings/ini_lines.h"
#include "settings/migrate.h"
#include "settings/settings.h"

#define WINDOWS_DIR_SIZE 260

static const char OverrideFileName[] = "beqel.ini";
static const char CopiedFileName[] = "qelw_16.ini";
// Converted in this order; the first one found is used.
static const char *const ConvertedFileNames[] = {"vqelw40_32.ini", "vqelw40.ini"};

// Room for the Windows directory, the backslash it may need and the longest file name.
#define LONGEST_FILE_NAME_SIZE 16
#define WINDOWS_PATH_SIZE (WINDOWS_DIR_SIZE + 1 + LONGEST_FILE_NAME_SIZE)
static_assert(sizeof "vqelw40_32.ini" <= LONGEST_FILE_NAME_SIZE, "file names fit");
static_assert(sizeof SETTINGS_FILE_NAME <= LONGEST_FILE_NAME_SIZE, "file names fit");

// The Windows directory with a backslash at its end. false when the platform gives none,
// or gives one too long for its buffer (the buffer then holds nothing usable).
static bool GetWindowsDirWithBackslash(char (&dir)[WINDOWS_DIR_SIZE + 1])
{
    UINT n = GetWindowsDirectoryA(dir, WINDOWS_DIR_SIZE);
    if (n == 0 || n >= WINDOWS_DIR_SIZE)
        return false;
    if (dir[n - 1] != '\\') {
        dir[n] = '\\';
        dir[n + 1] = '\0';
    }
    return true;
}

static void WindowsFile(char (&path)[WINDOWS_PATH_SIZE], const char *dir, const char *name)
{
    snprintf(path, sizeof path, "%s%s", dir, name);
}

static bool FileExists(const char *path)
{
    return _access(path, 0) == 0;
}

// A settings file that was not written whole goes: as long as one exists it is read as it
// is and the older settings are never converted again, so the next start must find none.
static void RemoveUnfinishedFile(const char *path)
{
    DeleteFileA(path);
}

// ---- the override file -----------------------------------------------------------------

// Every entry of [QEL] and [QELW] into the same section of the settings file; any other
// header stops the copying until the next [QEL] or [QELW]. Returns the section of the
// last header; *failed tells whether a value could not be written. A deletion is not
// checked: deleting a key that is not there fails too, and harms nothing.
static const char *CopyOverrideEntries(FILE *file, const char *settingsPath, bool *failed)
{
    OverrideReading reading = {""};
    char line[INI_LINE_SIZE];
    OverrideLine parsed;
    *failed = false;
    while (fgets(line, sizeof line, file)) {
        if (!NextOverrideEntry(&reading, line, &parsed))
            continue;
        if (parsed.value[0] == '\0')
            WritePrivateProfileStringA(reading.section, parsed.key, NULL, settingsPath);  // delete
        else if (!WritePrivateProfileStringA(reading.section, parsed.key, parsed.value, settingsPath))
            *failed = true;
    }
    return reading.section;
}

const char *ApplyOverrideFile(void)
{
    char dir[WINDOWS_DIR_SIZE + 1];
    if (!GetWindowsDirWithBackslash(dir))
        return NULL;
    char overridePath[WINDOWS_PATH_SIZE], settingsPath[WINDOWS_PATH_SIZE];
    WindowsFile(overridePath, dir, OverrideFileName);
    WindowsFile(settingsPath, dir, SETTINGS_FILE_NAME);

    FILE *file = OpenFileWithRetry(overridePath, "rt");
    if (!file)
        return NULL;
    // a read-only settings file still takes the override, and is read-only again after
    DWORD attributes = GetFileAttributesA(settingsPath);
    bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (existed)
        SetFileAttributesA(settingsPath, FILE_ATTRIBUTE_NORMAL);

    bool failed;
    const char *lastSection = CopyOverrideEntries(file, settingsPath, &failed);
    fclose(file);
    // the platform may hold the changes in its cached copy: write them before the
    // attributes go back (what this call returns tells nothing: some platforms always
    // return 0 for it)
    WritePrivateProfileStringA(NULL, NULL, NULL, settingsPath);
    // a file that was there takes the override again at the next start; one that the
    // override made but could not finish goes
    if (existed)
        SetFileAttributesA(settingsPath, attributes);
    else if (failed)
        RemoveUnfinishedFile(settingsPath);
    return lastSection;
}

// ---- the older settings files ----------------------------------------------------------

// The 16-bit settings file is copied byte for byte. Both files are opened as every file is
// (a file another task holds brings the retry prompt; Cancel makes no settings file), and the
// new one only after the old one, so that an old file that cannot be read leaves none.
enum { COPY_BLOCK_SIZE = 512 };  // the step of the copy: the streams buffer the bytes themselves

// false when a read or a write failed.
static bool CopyStream(FILE *from, FILE *to)
{
    char block[COPY_BLOCK_SIZE];
    size_t got;
    while ((got = fread(block, 1, sizeof block, from)) > 0)
        if (fwrite(block, 1, got, to) != got)
            return false;
    return !ferror(from);
}

// The old file's attributes go along, all but read-only: the settings file must take what
// the user saves. (No attributes at all are asked for as normal: 0 would change nothing.)
static void CarryAttributes(const char *oldPath, const char *newPath)
{
    DWORD attributes = GetFileAttributesA(oldPath);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    attributes &= ~(DWORD)FILE_ATTRIBUTE_READONLY;
    SetFileAttributesA(newPath, attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
}

static void CopyOldSettingsFile(const char *oldPath, const char *newPath)
{
    FILE *oldFile = OpenFileWithRetry(oldPath, "rb");
    if (!oldFile)
        return;
    FILE *newFile = OpenFileWithRetry(newPath, "wb");
    if (!newFile) {
        fclose(oldFile);
        return;
    }
    bool copied = CopyStream(oldFile, newFile);
    fclose(oldFile);
    // the close writes what is still buffered: it fails as a write does
    if (fclose(newFile) != 0 || !copied) {
        RemoveUnfinishedFile(newPath);
        return;
    }
    CarryAttributes(oldPath, newPath);
}

void MigrateOldSettings(void)
{
    char dir[WINDOWS_DIR_SIZE + 1];
    if (!GetWindowsDirWithBackslash(dir))
        return;
    char settingsPath[WINDOWS_PATH_SIZE], oldPath[WINDOWS_PATH_SIZE];
    WindowsFile(settingsPath, dir, SETTINGS_FILE_NAME);
    if (FileExists(settingsPath))
        return;

    WindowsFile(oldPath, dir, CopiedFileName);
    if (FileExists(oldPath)) {
        CopyOldSettingsFile(oldPath, settingsPath);
        return;
    }
    for (const char *name : ConvertedFileNames) {
        WindowsFile(oldPath, dir, name);
        if (FileExists(oldPath)) {
            ConvertOldSettingsFile(oldPath, settingsPath);
            return;
        }
    }
}

bool ConvertOldSettingsFile(const char *oldPath, const char *newPath)
{
    FILE *oldFile = OpenFileWithRetry(oldPath, "rt");
    if (!oldFile)
        return false;
    // opened only now, so that a missing old file leaves no empty settings file behind
    FILE *newFile = OpenFileWithRetry(newPath, "wt");
    if (!newFile) {
        fclose(oldFile);
        return false;
    }
    char line[INI_LINE_SIZE];
    bool copied = true;
    while (copied && fgets(line, sizeof line, oldFile)) {
        RenameOldSectionHeader(line);
        copied = fputs(line, newFile) >= 0;
    }
    copied = copied && !ferror(oldFile);  // a failed read ends the copy as early as a write
    fclose(oldFile);
    // the close writes what is still buffered: it fails as a write does
    if (fclose(newFile) != 0 || !copied) {
        RemoveUnfinishedFile(newPath);
        return false;
    }
    return true;
}
