// Every file the DLL's exports open, held by another task: the keyrings of the walk, the
// count and the key list, the group file and its temporary file in the list fill and in
// FlagKeyMembers, the files of the settings migration, and the files given to the analysis.
// Rows that other tests already hold are left out here (the `elsewhere` bits name them):
// a writer of the group and temporary files (tests/keylists fill_groups_test and
// tests/groupfile flag_members_test), of the override file and of vqelw40.ini (tests/settings), and of an
// analysed file (tests/analyze export_test).
#include "group_faults.h"
#include "held_table.h"
#include "file_holder.h"
#include "keyring_builder.h"
#include "settings_fixture.h"

static const char NoKeyringCaption[] = "QEL: Could not open keyring:";
static const char KeyGroupError[] = "Key Group Error";
static const char OldKeysCaption[] = "Old Keys In Groups";

class HeldFilesTest : public GroupFaultsTest {
protected:
    void TearDown() override
    {
        RemoveSettingsFiles();
        GroupFaultsTest::TearDown();
    }
    std::string Lists() const { return ListText(details) + "|\n" + ListText(shortList); }
    void EmptyLists()
    {
        SendMessageA(details, LB_RESETCONTENT, 0, 0);
        SendMessageA(shortList, LB_RESETCONTENT, 0, 0);
    }
};

TEST_F(HeldFilesTest, Keyrings)
{
    std::string path = dir.File("pubring.pkr");
    KeyringList ring = {NULL, &path[0]};
    auto prepare = [&] {
        kb::Keyring()
            .SimpleKey(kb::MakeKey(0x11111111), {"Alice"})
            .SimpleKey(kb::MakeKey(0x22222222), {"Bob", "Bob at work"})
            .Save(path);
    };
    std::vector<HeldOpen> rows = {
        {"the key walk", path, false, 0, prepare,
         [&] {
             LONG opened = KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_PUBLIC);
             if (opened == QEL_OK)
                 KeySelCloseKeyRing(NULL);
             return std::to_string(opened);
         },
         "7", {"<path>"}, {path}},
        {"the key count", path, false, 0, prepare,
         [&] { return std::to_string(CountKeys(QEL_RING_PUBLIC, &ring, NULL, NULL, NULL, 0, 1)); },
         "0", {NoKeyringCaption}, {path}},
        {"the key list", path, false, 0, prepare,
         [&] {
             EmptyLists();
             return std::to_string(FillListBoxWithKeys(NULL, details, shortList, &ring, NULL)) + "\n" + Lists();
         },
         "0\n|\n", {"<path>"}, {path}},
    };
    CheckHeldOpens(rows);
}

TEST_F(HeldFilesTest, GroupFileAndTemporaryFile)
{
    auto prepare = [&] { WriteGroupFile(SomeGroups()); };
    auto fill = [&] {
        EmptyLists();
        return std::to_string(FillListBoxWithGroups(NULL, details, shortList, NULL, NULL, &options)) + "\n" +
               Lists();
    };
    auto flag = [&] {
        std::string key = FlaggedKey;
        RecNode node = {};
        node.Data = &key[0];
        node.Size = (LONG)key.size() + 1;
        return std::to_string(FlagKeyMembers(&node, "rev", 0, &options));
    };
    const std::vector<std::string> files = {GroupFilePath(), TempFilePath()};
    std::vector<HeldOpen> rows = {
        {"the list fill's group file", GroupFilePath(), false, HELD_BY_WRITER, prepare, fill, "0\n|\n", {}, files},
        // the groups are listed and the old keys told all the same; only the marks are lost
        {"the list fill's temporary file", TempFilePath(), true, 0, prepare, fill, nullptr, {OldKeysCaption},
         files},
        {"the flag's group file", GroupFilePath(), false, HELD_BY_WRITER, prepare, flag, "0", {}, files},
        {"the flag's temporary file", TempFilePath(), true, HELD_BY_WRITER, prepare, flag, "0", {KeyGroupError},
         files},
    };
    CheckHeldOpens(rows);
}

// The settings file that the migration makes is never held here: a held file is a file that
// exists, and then nothing is migrated.
TEST_F(HeldFilesTest, SettingsMigration)
{
    const std::string settingsFile = WindowsFile("QELW_32.INI");
    auto start = [] {
        SettingsRecord record;
        LONG result = record.Get();
        return std::to_string(result) + " CertDepth=" + std::to_string(record.engine.CertDepth) +
               " MinLength=" + std::to_string(record.frontEnd.MinLength);
    };
    auto from = [](const char *name, const char *text) {
        return [=] {
            RemoveSettingsFiles();
            WriteWindowsFile(name, text);
        };
    };
    static const char Old[] = "[VQEL]\nCertDepth=7\n[VQELW]\nMinLength=13\n";
    static const char Override[] = "[QEL]\nCertDepth=7\n[QELW]\nMinLength=13\n";
    static const char Old16[] = "[QEL]\r\nCertDepth=7\r\n[QELW]\r\nMinLength=13\r\n";
    const char *defaults = "1 CertDepth=4 MinLength=8";  // no settings file is made
    std::vector<HeldOpen> rows = {
        {"the 16-bit settings file", WindowsFile("qelw_16.ini"), false, 0, from("qelw_16.ini", Old16), start,
         defaults, {}, {settingsFile, WindowsFile("qelw_16.ini")}},
        {"the override file", WindowsFile("beqel.ini"), false, HELD_BY_WRITER, from("beqel.ini", Override),
         start, defaults, {}, {settingsFile, WindowsFile("beqel.ini")}},
        {"the 4.0 32-bit settings file", WindowsFile("vqelw40_32.ini"), false, 0, from("vqelw40_32.ini", Old),
         start, defaults, {}, {settingsFile, WindowsFile("vqelw40_32.ini")}},
        {"the 4.0 settings file", WindowsFile("vqelw40.ini"), false, HELD_BY_WRITER, from("vqelw40.ini", Old),
         start, defaults, {}, {settingsFile, WindowsFile("vqelw40.ini")}},
    };
    CheckHeldOpens(rows);
}

TEST_F(HeldFilesTest, AnalysedFiles)
{
    std::string path = dir.File("note.txt");
    auto prepare = [&] { dir.Write("note.txt", std::string("plain text\r\nof two lines\r\n")); };
    std::vector<HeldOpen> rows = {
        {"Analyze", path, false, HELD_BY_WRITER, prepare, [&] { return std::to_string(Analyze(path.c_str())); },
         "4", {}, {path}},
        {"IsTextFile", path, false, HELD_BY_WRITER, prepare,
         [&] { return std::to_string(IsTextFile(path.c_str())); }, "0", {}, {path}},
    };
    CheckHeldOpens(rows);
}
