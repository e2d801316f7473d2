// Which file makes the settings file, and where the files are looked for: the override
// file first, then the first older settings file found when there is still no settings
// file, all in the Windows directory.
#include <stdio.h>
#include <string.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "iat_patch.h"
#include "settings/migrate.h"
#include "settings_fixture.h"
#include "temp_dir.h"

static const char SettingsFile[] = "QELW_32.INI";
static const char OverrideFile[] = "beqel.ini";

// ---- the first file found --------------------------------------------------------------

// A [vqel] header in the copied file shows that it was not converted; the bare newline
// after a CR LF and the end-of-file mark of old editors (0x1A, where a text-mode read
// stops), that it was copied byte for byte.
static const char Old16[] = "[vqel]\r\nMyName=From 16\r\nOdd=lf\n\x1a";
static const char Old40For32[] = "[VQEL]\nMyName=From 40_32\n";
static const char Old40[] = "[vqelw]\nEditor=from40.exe\n";

struct OlderFilesCase {
    const char *name;
    const char *qelw16, *vqelw40For32, *vqelw40;  // null: no such file
    std::string expected;                         // empty: no settings file
};

static const OlderFilesCase OlderFilesCases[] = {
    {"all three", Old16, Old40For32, Old40, Old16},
    {"the 16-bit file before the 4.0 file", Old16, NULL, Old40, Old16},
    {"the 4.0 32-bit file before the 4.0 file", NULL, Old40For32, Old40,
     WithCrLf("[qel] \nMyName=From 40_32\n")},
    {"the 4.0 file alone", NULL, NULL, Old40, WithCrLf("[qelw] \nEditor=from40.exe\n")},
    {"none", NULL, NULL, NULL, ""},
};

TEST_F(MigrateTest, FirstOlderFileFoundMakesTheSettingsFile)
{
    for (const OlderFilesCase &c : OlderFilesCases) {
        SCOPED_TRACE(c.name);
        RemoveSettingsFiles();
        const char *const names[] = {"qelw_16.ini", "vqelw40_32.ini", "vqelw40.ini"};
        const char *const texts[] = {c.qelw16, c.vqelw40For32, c.vqelw40};
        for (int i = 0; i < 3; i++)
            if (texts[i])
                WriteWindowsFile(names[i], texts[i]);
        MigrateOldSettings();
        EXPECT_EQ(!c.expected.empty(), WindowsFileExists(SettingsFile));
        EXPECT_EQ(c.expected, ReadWindowsFile(SettingsFile));
        for (int i = 0; i < 3; i++) {
            if (texts[i]) {
                EXPECT_EQ(texts[i], ReadWindowsFile(names[i])) << names[i] << " stays";
            }
        }
    }
}

TEST_F(MigrateTest, ExistingSettingsFileIsNeverReplaced)
{
    for (const char *existing : {"", "[QEL]\nArmor=off\n"}) {
        SCOPED_TRACE(std::string("settings file '") + existing + "'");
        RemoveSettingsFiles();
        WriteWindowsFile(SettingsFile, existing);
        WriteWindowsFile("qelw_16.ini", Old16);
        WriteWindowsFile("vqelw40_32.ini", Old40For32);
        WriteWindowsFile("vqelw40.ini", Old40);
        MigrateOldSettings();
        EXPECT_EQ(existing, ReadWindowsFile(SettingsFile));
    }
}

// ---- after the override file -----------------------------------------------------------

TEST_F(MigrateTest, OverrideEntryMakesTheSettingsFileAndMigrationIsSkipped)
{
    WriteWindowsFile("qelw_16.ini", "[QEL]\nMyName=Old Name\n");
    WriteWindowsFile(OverrideFile, "[QEL]\nArmor=off\n");
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    ASSERT_TRUE(WindowsFileExists(SettingsFile));
    EXPECT_EQ("off", IniValue("QEL", "Armor"));
    EXPECT_EQ("<missing>", IniValue("QEL", "MyName"));
    EXPECT_STREQ("", record.strings.MyName);
}

TEST_F(MigrateTest, OverrideThatWritesNothingLeavesMigrationToHappen)
{
    const std::string old = "[QEL]\r\nMyName=Old Name\r\n";
    WriteWindowsFile("qelw_16.ini", old);
    WriteWindowsFile(OverrideFile, "[QEL]\nComment=\nArmor off\n[Other]\nKey=value\n");
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    EXPECT_EQ(old, ReadWindowsFile(SettingsFile)) << "a key deleted from no file makes no file";
    EXPECT_STREQ("Old Name", record.strings.MyName);
}

// ---- the Windows directory -------------------------------------------------------------

// Stands in for GetWindowsDirectoryA in this program's imports (the library's code is
// linked into it) and records the files the library opens, with their modes.
class WindowsDirStandIn {
public:
    // reported: the length the call returns instead of the text's own (0: its own)
    explicit WindowsDirStandIn(const std::string &dir, UINT reported = 0)
        : get_(GetModuleHandleA(NULL), "KERNEL32.dll", "GetWindowsDirectoryA",
               (void *)&FakeGetWindowsDirectory),
          open_(GetModuleHandleA(NULL), "msvcrt.dll", "_fsopen", (void *)&RecordOpen)
    {
        Dir = dir;
        Reported = reported;
        Opens.clear();
        RealOpen = (OpenFn)open_.original();
    }

    bool Patched() const { return get_.ok() && open_.ok(); }

    static std::string Dir;  // empty: the call fails
    static UINT Reported;
    static std::vector<std::string> Opens;  // "path mode"

private:
    typedef FILE *(__cdecl *OpenFn)(const char *, const char *, int);
    static OpenFn RealOpen;

    static UINT WINAPI FakeGetWindowsDirectory(LPSTR buffer, UINT size)
    {
        if (Dir.size() + 1 > size)
            return (UINT)Dir.size() + 1;
        memcpy(buffer, Dir.c_str(), Dir.size() + 1);
        return Reported ? Reported : (UINT)Dir.size();
    }
    static FILE *__cdecl RecordOpen(const char *path, const char *mode, int share)
    {
        Opens.push_back(std::string(path) + " " + mode);
        return RealOpen(path, mode, share);
    }

    ImportPatch get_, open_;
};

std::string WindowsDirStandIn::Dir;
UINT WindowsDirStandIn::Reported;
std::vector<std::string> WindowsDirStandIn::Opens;
WindowsDirStandIn::OpenFn WindowsDirStandIn::RealOpen;

TEST_F(MigrateTest, NoWindowsDirectoryDoesNothing)
{
    TempDir dir;
    dir.Write(OverrideFile, std::string("[QEL]\nArmor=off\n"));
    dir.Write("qelw_16.ini", std::string("[QEL]\nArmor=on\n"));
    struct {
        const char *name;
        std::string text;
        UINT reported;
    } cases[] = {
        {"the call fails", "", 0},
        // the text in the buffer is not to be used when the length says it did not fit
        {"longer than the 260 bytes it is asked into", dir.Path() + "\\", 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowsDirStandIn standIn(c.text, c.reported);
        ASSERT_TRUE(standIn.Patched());
        ApplyOverrideFile();
        MigrateOldSettings();
        EXPECT_EQ(WindowsDirStandIn::Opens, std::vector<std::string>());
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.File(SettingsFile).c_str()));
}

TEST_F(MigrateTest, FilesAreNamedInTheWindowsDirectoryWithOneBackslash)
{
    TempDir dir;
    for (const std::string &given : {dir.Path(), dir.Path() + "\\"}) {
        SCOPED_TRACE(given);
        DeleteFileA(dir.File(SettingsFile).c_str());
        dir.Write("qelw_16.ini", std::string("[QEL]\nArmor=off\n"));
        {
            WindowsDirStandIn standIn(given);
            ASSERT_TRUE(standIn.Patched());
            MigrateOldSettings();
            EXPECT_EQ(WindowsDirStandIn::Opens,
                      std::vector<std::string>({dir.File("qelw_16.ini") + " rb", dir.File(SettingsFile) + " wb"}));
        }
        EXPECT_EQ("[QEL]\nArmor=off\n", ReadWholeFile(dir.File(SettingsFile)));
    }
    EXPECT_FALSE(WindowsFileExists(SettingsFile));
}
