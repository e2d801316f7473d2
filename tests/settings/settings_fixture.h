// The settings tests work on the real files of the private prefix: QELW_32.INI and the
// override and older settings files in its Windows directory, and the App Paths key in its
// registry. SettingsTest removes all of them before and after every test, so each test
// starts from no settings at all.
#ifndef QEL_TEST_SETTINGS_FIXTURE_H
#define QEL_TEST_SETTINGS_FIXTURE_H

#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "msgbox_watcher.h"
#include "qelw2x_32.h"

// A file in the Windows directory.
std::string WindowsFile(const std::string &name);
void WriteWindowsFile(const std::string &name, const std::string &text);
std::string ReadWindowsFile(const std::string &name);  // empty when missing
bool WindowsFileExists(const std::string &name);
DWORD WindowsFileAttributes(const std::string &name);
void SetWindowsFileAttributes(const std::string &name, DWORD attributes);

// What the runtime writes for text written in text mode: every "\n" as "\r\n".
std::string WithCrLf(const std::string &text);

// The settings file and the files that stand in for it, removed (read-only or not).
void RemoveSettingsFiles();

// The program path registered under App Paths\QELW45_32.EXE (null: remove the key).
void SetAppPath(const char *value);

// QELW_32.INI as text, its lines ended by "\n" and blank lines left out (the profile
// functions decide those), so a test sees which keys were written and in what order.
std::string SettingsFileLines();

// The value of one key of QELW_32.INI as the profile functions read it, or "<missing>".
std::string IniValue(const char *section, const char *key);
// One key of QELW_32.INI written through the profile functions (null value: deleted).
void WriteIniValue(const char *section, const char *key, const char *value);

// One settings record as the main program keeps it: the six pieces, the lists started.
// Every field starts as a sentinel, so a test sees what the library wrote.
struct SettingsRecord {
    EngineOptions engine;
    FrontEndOptions frontEnd;
    RecList pubRingList, secRingList, notaryList;
    IniStrings strings;

    SettingsRecord();
    ~SettingsRecord();
    SettingsRecord(const SettingsRecord &) = delete;
    SettingsRecord &operator=(const SettingsRecord &) = delete;

    // GetIniData with the right version text and this program as the main program.
    LONG Get(HINSTANCE program = GetModuleHandleA(NULL));
    LONG Put();
    LONG PutKeySettings();
};

// The text of record index (0 for the first) of a list, or "<none>".
std::string RecordText(RecList *list, int index);

// The directory of this test program: ProgramDir when no App Paths key is set.
std::string ThisProgramDir();
// Lower-cased as the library lower-cases paths: the letters A to Z only.
std::string Lower(std::string text);

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Bringing the file up to date shows no message of its own: every box would be a fault.
class MigrateTest : public SettingsTest {
protected:
    void TearDown() override;
    MessageBoxWatcher boxes;
};

#endif
