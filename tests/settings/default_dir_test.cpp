// SetDefaultDir: the directory of one file dialog, kept in its field and written at once.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "file_holder.h"
#include "msgbox_watcher.h"
#include "settings_fixture.h"
#include "temp_dir.h"
#include "settings/settings.h"

// The six directory fields of a record, in the order of its fields.
static std::vector<std::string> DirectoryFields(const FrontEndOptions &f)
{
    return {f.EncryptFileOpenDefaultDir, f.EncryptFileSaveAsDefaultDir,
            f.DecryptFileOpenDefaultDir, f.DecryptFileSaveAsDefaultDir,
            f.KeyFileOpenDefaultDir,     f.KeyFileSaveAsDefaultDir};
}

TEST_F(SettingsTest, DefaultDirectoryOfEachDialog)
{
    static const struct {
        const char *operation;
        LONG saveAs;
        const char *key;
    } cases[] = {
        {"Encrypt", 0, "EncryptFileOpenDefaultDir"},
        {"Encrypt", 1, "EncryptFileSaveAsDefaultDir"},
        {"Decrypt", 0, "DecryptFileOpenDefaultDir"},
        {"Decrypt", -1, "DecryptFileSaveAsDefaultDir"},
        {"Key", 0, "KeyFileOpenDefaultDir"},
        {"Key", 1, "KeyFileSaveAsDefaultDir"},
    };
    const std::string dir = Lower(ThisProgramDir());
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.saveAs));
        SettingsRecord r;
        ASSERT_EQ(QEL_INI_FILLED, r.Get());
        r.Put();
        std::string expected = SettingsFileLines();
        const std::string line = std::string(c.key) + "=" + dir + "\n";
        size_t at = expected.find(line);
        ASSERT_NE(std::string::npos, at);
        expected.replace(at, line.size(), std::string(c.key) + "=C:\\DATA\n");

        SetDefaultDir("C:\\DATA", c.operation, c.saveAs, &r.frontEnd);
        size_t chosen = &c - cases;
        std::vector<std::string> fields = DirectoryFields(r.frontEnd);
        for (size_t i = 0; i < fields.size(); i++)
            EXPECT_EQ(i == chosen ? "C:\\DATA" : dir, fields[i]) << cases[i].key;
        EXPECT_EQ(expected, SettingsFileLines()) << "that key's line and no other";

        // stored as given; the next start finds no such directory there
        SettingsRecord next;
        ASSERT_EQ(QEL_INI_FILLED, next.Get());
        EXPECT_EQ(dir, DirectoryFields(next.frontEnd)[chosen]);
        RemoveSettingsFiles();
    }
}

TEST_F(SettingsTest, DefaultDirectoryEdges)
{
    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    const std::string before = r.strings.KeyFileOpenDefaultDir;

    // the operation must match exactly
    for (const char *operation : {"encrypt", "Key ", "KEY", "", "Keys", "Decrypt\n"})
        SetDefaultDir("C:\\X", operation, 0, &r.frontEnd);
    EXPECT_FALSE(WindowsFileExists("QELW_32.INI"));
    EXPECT_EQ(before, r.strings.KeyFileOpenDefaultDir);

    // an existing directory in capitals comes back lower-cased at the next start
    TempDir existing;
    SetDefaultDir(existing.Path().c_str(), "Key", 0, &r.frontEnd);
    EXPECT_EQ(existing.Path(), r.strings.KeyFileOpenDefaultDir);
    SettingsRecord next;
    ASSERT_EQ(QEL_INI_FILLED, next.Get());
    EXPECT_EQ(Lower(existing.Path()), next.strings.KeyFileOpenDefaultDir);

    // a directory longer than the buffer is cut to its 255 characters
    std::string longDir = "C:\\" + std::string(400, 'd');
    memset(r.strings.TZ, 'g', 16);  // the buffer behind it
    SetDefaultDir(longDir.c_str(), "Key", 1, &r.frontEnd);
    EXPECT_EQ(longDir.substr(0, 255), r.strings.KeyFileSaveAsDefaultDir);
    EXPECT_EQ('g', r.strings.TZ[0]);
    EXPECT_EQ(longDir.substr(0, 255), IniValue("QELW", "KeyFileSaveAsDefaultDir"));
}

// ---- the section it writes in -------------------------------------------------------------

// A record of the program's whose one directory field points at a buffer of its own, as a
// program that has not read its settings yet may hand over.
struct OneDirectory {
    char buffer[256] = "";
    FrontEndOptions frontEnd;
    OneDirectory() { frontEnd.KeyFileOpenDefaultDir = buffer; }
};

static void GetAfterAnOverrideEndingInQel(SettingsRecord &r)
{
    WriteWindowsFile("beqel.ini", "[QELW]\nEditor=vi.exe\n[QEL]\nArmor=off\n");
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
}

static void GetWithAnotherVersion(SettingsRecord &r)
{
    MessageBoxWatcher boxes;
    ASSERT_EQ(QEL_INI_VERSION_MISMATCH,
              GetIniData(NULL, NULL, "Version: 1", &r.engine, &r.frontEnd, &r.pubRingList,
                         &r.secRingList, &r.notaryList, &r.strings));
}

// [QEL] chosen, as it is while GetIniData asks to retry an older file after an override file
// ending in [QEL]: the call itself must choose [QELW]. The writers are given a record filled
// by GetIniData.
static void GetWhileQelIsChosen(SettingsRecord &r)
{
    CurrentSection = "QEL";
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
}

static void PutWhileQelIsChosen(SettingsRecord &r)
{
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    CurrentSection = "QEL";
    r.Put();
}

static void PutKeySettingsWhileQelIsChosen(SettingsRecord &r)
{
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    CurrentSection = "QEL";
    r.PutKeySettings();
}

// Whatever ran before, the key lands in [QELW]: before anything the library has chosen no
// section, and every call that writes or reads the file leaves [QELW] chosen, GetIniData
// even after an override file whose last header is [QEL].
TEST_F(SettingsTest, DefaultDirectoryIsWrittenInTheFrontEndSection)
{
    static const struct {
        const char *name;
        void (*before)(SettingsRecord &);
    } cases[] = {
        {"nothing yet", [](SettingsRecord &) {}},
        {"GetIniData", GetWhileQelIsChosen},
        {"GetIniData after an override file ending in [QEL]", GetAfterAnOverrideEndingInQel},
        {"GetIniData with another version", GetWithAnotherVersion},
        {"PutIniData", PutWhileQelIsChosen},
        {"SetKeySettings", PutKeySettingsWhileQelIsChosen},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentSection = "";  // as at load
        SettingsRecord r;
        c.before(r);
        RemoveSettingsFiles();
        OneDirectory program;
        SetDefaultDir("C:\\DATA", "Key", 0, &program.frontEnd);
        EXPECT_STREQ("C:\\DATA", program.buffer);
        EXPECT_EQ("[QELW]\nKeyFileOpenDefaultDir=C:\\DATA\n", SettingsFileLines());
    }
}

// While GetIniData asks to retry an older settings file another task holds, the program's
// windows still run. A SetDefaultDir made then writes in the section the override file's
// last header named, or in [QELW] after any other header or without an override file.
TEST_F(SettingsTest, DefaultDirectoryWhileTheMigrationAsksToRetry)
{
    static const struct {
        const char *overrideText;  // null: no override file; none of them writes a key
        const char *section;
    } cases[] = {
        {"[QELW]\n[QEL]\n", "QEL"},
        {"[QEL]\n[QELW]\n", "QELW"},
        {"[QEL]\n[Other]\n", "QELW"},
        {"; nothing\n", "QELW"},
        {NULL, "QELW"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.overrideText ? c.overrideText : "no override file");
        RemoveSettingsFiles();
        CurrentSection = "";
        if (c.overrideText)
            WriteWindowsFile("beqel.ini", c.overrideText);
        WriteWindowsFile("vqelw40.ini", "[vqel]\nArmor=off\n");
        FileHolder holder(WindowsFile("vqelw40.ini"), FileHolder::Writing,
                          FileHolder::ShareNothing);
        ASSERT_TRUE(holder.Holding());
        OneDirectory program;
        {
            MessageBoxWatcher boxes({IDCANCEL});
            boxes.whileShown = [&](size_t, const SeenBox &) {
                SetDefaultDir("C:\\DATA", "Key", 0, &program.frontEnd);
            };
            SettingsRecord r;
            ASSERT_EQ(QEL_INI_FILLED, r.Get());
            ASSERT_EQ(1u, boxes.boxes.size()) << boxes.Summary();
        }
        EXPECT_EQ(std::string("[") + c.section + "]\nKeyFileOpenDefaultDir=C:\\DATA\n",
                  SettingsFileLines());
        holder.Release();
    }
}
