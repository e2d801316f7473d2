// The older settings files: converting one line by line, and the settings file made from
// one being read and saved.
#include <gtest/gtest.h>
#include <string>
#include "file_holder.h"
#include "msgbox_watcher.h"
#include "settings/migrate.h"
#include "settings_fixture.h"
#include "temp_dir.h"

static const char SettingsFile[] = "QELW_32.INI";

// Each case writes oldText as old.ini and expects new.ini to hold newText afterwards, while
// old.ini must come through unchanged.
struct ConvertCase {
    const char *name;
    std::string oldText;
    std::string newText;
};

// These lengths are set against the 127-character pieces. 121 plus the six characters of "[vqel]"
// fills a piece exactly, so the name is whole inside it. 124 plus six runs to 130, so the piece
// ends after "[vq" and the name is split across two pieces.
static const std::string Pad121(121, 'a'), Pad124(124, 'a');

// Names match in either case and are replaced by a lowercase name of the same length, padded with
// a blank, so the rest of the line keeps its place. A piece that holds "[vqel]" keeps its
// "[vqelw]" unchanged, as the last line of the first case shows.
static const ConvertCase ConvertCases[] = {
    {"headers renamed, other lines copied",
     "[VQELW]\nComment=see [vqel] notes\nab\n\n[vqel] and [vqelw]\n",
     WithCrLf("[qelw] \nComment=see [qel]  notes\nab\n\n[qel]  and [vqelw]\n")},
    {"carriage returns and a last line without newline",
     "[vqel]\r\nArmor=on\r\n[vqelw]",
     "[qel] \r\nArmor=on\r\n[qelw] "},
    {"empty file", "", ""},
    // the first piece of a long line holds 127 characters; each piece is renamed alone
    {"a name at the end of a piece",
     Pad121 + "[vqel]" + "tail [vqelw]\n",
     WithCrLf(Pad121 + "[qel] " + "tail [qelw] \n")},
    {"a name across the end of a piece stays",
     Pad124 + "[vqel]\n",
     WithCrLf(Pad124 + "[vqel]\n")},
    {"a very long line", std::string(1000, 'b') + "\n", WithCrLf(std::string(1000, 'b') + "\n")},
};

TEST_F(MigrateTest, ConversionCopiesLinesWithOldHeadersRenamed)
{
    TempDir dir;
    for (const ConvertCase &c : ConvertCases) {
        SCOPED_TRACE(c.name);
        std::string oldPath = dir.Write("old.ini", c.oldText);
        // The text already in new.ini shows that the conversion writes the file afresh and does
        // not append to it.
        std::string newPath = dir.Write("new.ini", std::string("previous content"));
        EXPECT_TRUE(ConvertOldSettingsFile(oldPath.c_str(), newPath.c_str()));
        EXPECT_EQ(c.newText, ReadWholeFile(newPath));
        EXPECT_EQ(c.oldText, ReadWholeFile(oldPath));
    }
}

TEST_F(MigrateTest, ConversionFailsWhenAFileCannotBeOpened)
{
    TempDir dir;
    std::string newPath = dir.File("new.ini");
    EXPECT_FALSE(ConvertOldSettingsFile(dir.File("missing.ini").c_str(), newPath.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(newPath.c_str())) << "no new file made";

    std::string oldPath = dir.Write("old.ini", std::string("[vqel]\n"));
    // Here the old file opens, but the new one cannot be made because its directory does not
    // exist.
    EXPECT_FALSE(ConvertOldSettingsFile(oldPath.c_str(), dir.File("no\\such\\dir.ini").c_str()));
    EXPECT_TRUE(DeleteFileA(oldPath.c_str())) << "the old file is closed again";
}

// This test runs without the fixture. Each file in turn is held with no sharing, the single prompt
// is answered with Cancel, and new.ini keeps its text.
TEST(ConvertOldSettingsFile, AsksToRetryForAFileHeldByAnotherTask)
{
    TempDir dir;
    std::string oldPath = dir.Write("old.ini", std::string("[vqel]\n"));
    std::string newPath = dir.Write("new.ini", std::string("held"));
    for (const std::string &held : {oldPath, newPath}) {
        SCOPED_TRACE(held);
        FileHolder holder(held, FileHolder::Writing, FileHolder::ShareNothing);
        ASSERT_TRUE(holder.Holding());
        MessageBoxWatcher boxes({IDCANCEL});
        EXPECT_FALSE(ConvertOldSettingsFile(oldPath.c_str(), newPath.c_str()));
        ASSERT_EQ(1u, boxes.boxes.size()) << boxes.Summary();
        EXPECT_EQ(RetryPromptText(held), boxes.boxes[0].text);
        holder.Release();
        EXPECT_EQ("held", ReadWholeFile(newPath));
    }
    EXPECT_TRUE(DeleteFileA(oldPath.c_str())) << "the old file is closed again";
}

// ---- the settings file made from one --------------------------------------------------

TEST_F(MigrateTest, ConvertedSettingsAreRead)
{
    // Only the 4.0 file exists, so what Get reads comes from the settings file made from it, and
    // "off" reads as 0.
    WriteWindowsFile("vqelw40.ini", "[VQEL]\nArmor=off\nMyName=Old Name\n[VQELW]\nEditor=vi.exe\n");
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    EXPECT_EQ(0, record.engine.Armor);
    EXPECT_STREQ("Old Name", record.strings.MyName);
    EXPECT_STREQ("vi.exe", record.strings.Editor);
}

// The copy takes the 16-bit file's attributes along, all but read-only.
TEST_F(MigrateTest, ReadOnlyOldFileGivesAWritableSettingsFile)
{
    WriteWindowsFile("qelw_16.ini", "[QEL]\nArmor=off\n");
    SetWindowsFileAttributes("qelw_16.ini", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    MigrateOldSettings();
    EXPECT_EQ("[QEL]\nArmor=off\n", ReadWindowsFile(SettingsFile));
    EXPECT_FALSE(WindowsFileAttributes(SettingsFile) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(WindowsFileAttributes(SettingsFile) & FILE_ATTRIBUTE_HIDDEN) << "the other attributes go along";
    EXPECT_TRUE(WindowsFileAttributes("qelw_16.ini") & FILE_ATTRIBUTE_READONLY);

    // the user's settings can be saved
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    // Put writes into the copy, and the check after it relies on the copy having lost the
    // read-only attribute.
    record.engine.Armor = 1;
    record.Put();
    EXPECT_EQ("on", IniValue("QEL", "Armor"));
}
