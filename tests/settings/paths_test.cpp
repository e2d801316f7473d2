// Where the paths GetIniData fills come from: the program's directory (the current
// directory, the program's file, its App Paths registration), the path lists and the group
// directory.
#include <windows.h>
#include <direct.h>
#include <gtest/gtest.h>
#include <string>
#include "settings_fixture.h"
#include "temp_dir.h"
#include "settings/settings.h"

// ---- the path lists and the group directory ----------------------------------------------

TEST_F(SettingsTest, OnlyTheFirstEntryOfEachListIsRead)
{
    TempDir keys;
    WriteIniValue("QELW", "PubRing1", (keys.Path() + "\\PUB.PUBKR").c_str());
    WriteIniValue("QELW", "PubRing2", "D:\\OTHER.PUBKR");
    WriteIniValue("QELW", "SecRing1", "");

    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    // Only entry 1 of a list is read, so PubRing2 adds no record.
    EXPECT_EQ(1, RecCount(&r.pubRingList));
    // The stored path is lower-cased, while the directory part keeps its characters.
    EXPECT_EQ(Lower(keys.Path()) + "\\pub.pubkr", RecordText(&r.pubRingList, 0));
    // The keyring's directory exists (it is the TempDir), so GroupDefDir is taken from it rather
    // than from the program's directory.
    EXPECT_EQ(Lower(keys.Path()), r.strings.GroupDefDir) << "beside the first public keyring";
    EXPECT_EQ(1, RecCount(&r.secRingList)) << "an empty entry is a record too";
    EXPECT_EQ("", RecordText(&r.secRingList, 0));

    // a second call appends once more; the heads still describe the first records
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    // Get does not reset the lists: each call adds another record at the tail, so two calls give
    // two records.
    EXPECT_EQ(2, RecCount(&r.pubRingList));
    // PubRingHead copies the first record's data pointer, and its Next is the second node, which
    // is also the list's Last.
    EXPECT_EQ(r.pubRingList.Recs.First->Data, r.engine.PubRingHead.Data);
    EXPECT_EQ((KeyringList *)r.pubRingList.Recs.First->Next, r.engine.PubRingHead.Next);
    EXPECT_EQ(r.engine.PubRingHead.Next->Data, r.pubRingList.Recs.Last->Data);
}

TEST_F(SettingsTest, GroupDirectoryDefaults)
{
    // Each row writes PubRing1 and gives the GroupDefDir Get must derive from it, lower-cased.
    static const struct {
        const char *pubRing1;
        const char *groupDefDir;  // "<program>" for the program's directory
    } cases[] = {
        {"C:\\KEYS\\PUB.PUBKR", "<program>"},  // c:\keys does not exist
        {"C:\\PUBRING.PUBKR", "c:\\"},          // a root keeps its backslash
        {"C:\\WINDOWS\\PUB.PUBKR", "c:\\windows"},
    };
    // Every pass overwrites PubRing1 and reads into a fresh record, so no case sees another case's
    // result.
    for (auto &c : cases) {
        WriteIniValue("QELW", "PubRing1", c.pubRing1);
        SettingsRecord r;
        ASSERT_EQ(QEL_INI_FILLED, r.Get());
        std::string expected = strcmp(c.groupDefDir, "<program>") == 0
                                   ? Lower(ThisProgramDir()) : c.groupDefDir;
        EXPECT_EQ(expected, r.strings.GroupDefDir) << c.pubRing1;
    }

    // no backslash in the first keyring: the current directory
    char cwd[MAX_PATH];
    // The working directory belongs to the process, so it is saved here and restored at the end
    // for the tests that follow.
    ASSERT_TRUE(_getcwd(cwd, sizeof cwd));
    TempDir current;
    ASSERT_EQ(0, _chdir(current.Path().c_str()));
    WriteIniValue("QELW", "PubRing1", "pubring.pubkr");
    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    // A keyring name without a backslash falls back to the current directory, lower-cased like
    // every stored path.
    EXPECT_EQ(Lower(current.Path()), r.strings.GroupDefDir);
    ASSERT_EQ(0, _chdir(cwd));
}

// ---- where the program's directory comes from ------------------------------------------

TEST_F(SettingsTest, ProgramDirectorySources)
{
    char cwd[MAX_PATH];
    ASSERT_TRUE(_getcwd(cwd, sizeof cwd));
    TempDir current;
    ASSERT_EQ(0, _chdir(current.Path().c_str()));
    // longDir is "C:\" plus 300 letters (303 characters), tooLong is over 600 characters, and
    // longExe puts the program name after longDir.
    const std::string longDir = "C:\\" + std::string(300, 'p');
    const std::string tooLong = "C:\\" + std::string(600, 'q') + "\\QELW45_32.EXE";
    const std::string longExe = longDir + "\\QELW45_32.EXE";

    static const struct Case {
        const char *name;
        bool validModule;
        const char *appPath;  // null: no App Paths key
        // expected keeps the registered directory's case, since ProgramDir is compared without
        // lower-casing.
        std::string expected; // "<module>", "<cwd>" or a directory
    } cases[] = {
        {"module", true, NULL, "<module>"},
        {"no module name: the current directory", false, NULL, "<cwd>"},
        {"registered path wins", true, "C:\\Main\\QELW45_32.EXE", "C:\\Main"},
        {"registered in a root", true, "C:\\QELW45_32.EXE", "C:"},
        {"registered without a directory", true, "QELW45_32.EXE", "<module>"},
        {"registered value too long to read", true, tooLong.c_str(), "<module>"},
        {"registered directory cut to 255", true, longExe.c_str(),
         longDir.substr(0, 255)},
    };
    for (const Case &c : cases) {
        // Each case sets or removes the App Paths key before its Get.
        SetAppPath(c.appPath);
        SettingsRecord r;
        // A handle that is not a loaded module, which the case name says leaves Get with no module
        // name.
        HINSTANCE program = c.validModule ? GetModuleHandleA(NULL) : (HINSTANCE)(UINT_PTR)0x10;
        ASSERT_EQ(QEL_INI_FILLED, r.Get(program));
        // The "<module>" and "<cwd>" markers are swapped for this program's directory and for the
        // TempDir that was made current.
        std::string expected = c.expected == "<module>" ? ThisProgramDir()
                               : c.expected == "<cwd>"  ? current.Path() : c.expected;
        EXPECT_EQ(expected, ProgramDir) << c.name;
    }
    // The key is removed and the directory restored, so the next test starts without them.
    SetAppPath(NULL);
    ASSERT_EQ(0, _chdir(cwd));
}

TEST_F(SettingsTest, FirstKeyringInTheProgramDirectory)
{
    // The registered program's directory is where the first keyring and randseed.bin are put,
    // lower-cased. For "C:" the join gives "c:\pubring.pubkr".
    static const struct { const char *appPath, *pubRing, *randSeed; } cases[] = {
        {"C:\\Main\\QELW45_32.EXE", "c:\\main\\pubring.pubkr", "c:\\main\\randseed.bin"},
        {"C:\\QELW45_32.EXE", "c:\\pubring.pubkr", "c:\\randseed.bin"},  // the directory "C:"
    };
    for (auto &c : cases) {
        SetAppPath(c.appPath);
        SettingsRecord r;
        ASSERT_EQ(QEL_INI_FILLED, r.Get());
        EXPECT_EQ(c.pubRing, RecordText(&r.pubRingList, 0)) << c.appPath;
        EXPECT_STREQ(c.randSeed, r.engine.RandSeed) << c.appPath;
    }
    // the current directory is a root: no second backslash
    char cwd[MAX_PATH];
    ASSERT_TRUE(_getcwd(cwd, sizeof cwd));
    SetAppPath(NULL);
    // With no App Paths key and no module name, ProgramDir comes from the current directory, here
    // the root "C:\".
    ASSERT_EQ(0, _chdir("C:\\"));
    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get((HINSTANCE)(UINT_PTR)0x10));
    EXPECT_STREQ("C:\\", ProgramDir);
    // The keyring join adds no separator after a directory that already ends in a backslash, but
    // the RandSeed join does, so "c:\" plus "\randseed.bin" gives a doubled backslash.
    EXPECT_EQ("c:\\pubring.pubkr", RecordText(&r.pubRingList, 0));
    EXPECT_STREQ("c:\\\\randseed.bin", r.engine.RandSeed) << "a backslash is always added";
    ASSERT_EQ(0, _chdir(cwd));
}
