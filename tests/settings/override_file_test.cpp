// The override file beqel.ini: its entries copied into the settings file at every start,
// on the real files of the prefix's Windows directory.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "file_holder.h"
#include "iat_patch.h"
#include "msgbox_watcher.h"
#include "settings/migrate.h"
#include "settings_fixture.h"

static const char SettingsFile[] = "QELW_32.INI";
// The override file is read from the same Windows directory as the settings file, and the tests
// check that it is left as written.
static const char OverrideFile[] = "beqel.ini";

// Records the library's profile writes, each with the attributes the file had at that
// moment, then lets them through.
class ProfileWriteRecorder {
public:
    // One intercepted call, with the path as passed and the attributes the file had on disk before
    // the real write ran.
    struct Call {
        std::string what;  // "[section] key=value", "[section] key deleted" or "flush"
        std::string path;
        DWORD attributes;
    };

    // The constructor patches this program's import of WritePrivateProfileStringA. Record reaches
    // the recorder only through Active, so only one recorder may be alive at a time.
    ProfileWriteRecorder()
        : patch_(GetModuleHandleA(NULL), "KERNEL32.dll", "WritePrivateProfileStringA",
                 (void *)&Record)
    {
        Active = this;
    }
    ~ProfileWriteRecorder() { Active = NULL; }

    bool Patched() const { return patch_.ok(); }
    // Calls are kept in the order they arrived, so the tests can check the order of writes as well
    // as their content.
    std::vector<Call> calls;

private:
    typedef BOOL(WINAPI *WriteFn)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);

    // When section, key and value are all null, the call flushes the profile cache and is recorded
    // as "flush". Otherwise a null value is recorded as a deletion. The attributes are read before
    // the real function runs, so they show the file as the library left it for this write.
    static BOOL WINAPI Record(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path)
    {
        std::string what = "flush";
        if (section || key || value)
            what = std::string("[") + (section ? section : "(null)") + "] " +
                   (key ? key : "(null)") + (value ? std::string("=") + value : " deleted");
        DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
        Active->calls.push_back({what, path ? path : "(null)", attributes});
        return ((WriteFn)Active->patch_.original())(section, key, value, path);
    }

    static ProfileWriteRecorder *Active;
    ImportPatch patch_;
};

ProfileWriteRecorder *ProfileWriteRecorder::Active;

// These are the starting contents for the override cases. They hold values in three sections, so
// each case can show which values change and which stay.
static const char BaseSettings[] =
    "[QEL]\n"
    "Armor=on\n"
    "Comment=old comment\n"
    "MyName=Alice\n"
    "[QELW]\n"
    "Editor=notepad.exe\n"
    "[Other]\n"
    "Key=kept\n";

struct ExpectedValue {
    const char *section;
    const char *key;
    std::string value;  // "<missing>" for no such key
};

struct OverrideCase {
    const char *name;
    std::string overrideText;
    std::vector<ExpectedValue> values;
};

// Keys and values are trimmed of blanks, tabs and a "; " comment, and an empty value deletes the
// key. In the first long-line case, "Comment=" takes 8 of the 127 characters of a piece, leaving
// 119 x's. In the second, "Comment=" plus 119 x's fills the piece exactly, so "Armor=off" starts
// the next piece and is applied as a line of its own.
static const OverrideCase OverrideCases[] = {
    {"entries of both sections",
     "[QEL]\nArmor=off\nNewKey=new\n[QELW]\nEditor = vi.exe\n",
     {{"QEL", "Armor", "off"}, {"QEL", "NewKey", "new"}, {"QELW", "Editor", "vi.exe"},
      {"QEL", "MyName", "Alice"}, {"QELW", "Armor", "<missing>"}}},
    {"an empty value deletes the key",
     "[QEL]\nComment=\nMyName =  ; gone\n",
     {{"QEL", "Comment", "<missing>"}, {"QEL", "MyName", "<missing>"}, {"QEL", "Armor", "on"}}},
    {"other sections and other spellings are ignored",
     "Armor=before any header\n[Other]\nKey=changed\nArmor=other\n[qel]\nArmor=lower\n"
     "[ QEL ]\nArmor=blanks\n[QEL]x\nArmor=trailing\n",
     {{"QEL", "Armor", "on"}, {"Other", "Key", "kept"}, {"Other", "Armor", "<missing>"},
      {"qel", "Armor", "on"}}},
    {"another header stops the copying until the next",
     "[QEL]\nArmor=off\n[Other]\nMyName=Bob\n[QELW]\nEditor=vi.exe\n",
     {{"QEL", "Armor", "off"}, {"QEL", "MyName", "Alice"}, {"QELW", "MyName", "<missing>"},
      {"QELW", "Editor", "vi.exe"}}},
    {"lines without an '=' are ignored",
     "[QEL]\nArmor off\nMyName ; = Bob\n",
     {{"QEL", "Armor", "on"}, {"QEL", "MyName", "Alice"}}},
    {"blanks, tabs and comments",
     "  [QELW]\t; front end\n \tEditor \t=\t my editor.exe \t; comment\n\t; Comment=x\n",
     {{"QELW", "Editor", "my editor.exe"}, {"QELW", "Comment", "<missing>"}}},
    {"the later entry wins",
     "[QEL]\nArmor=off\n[QELW]\n[QEL]\nArmor=on\nArmor=off\n",
     {{"QEL", "Armor", "off"}}},
    // a long line arrives in pieces of 127 characters, each a line of its own
    {"a long value is cut to its first piece",
     "[QEL]\nComment=" + std::string(400, 'x') + "\n",
     {{"QEL", "Comment", std::string(127 - 8, 'x')}}},
    {"the second piece of a long line is a line of its own",
     "[QEL]\nComment=" + std::string(119, 'x') + "Armor=off\n",
     {{"QEL", "Comment", std::string(119, 'x')}, {"QEL", "Armor", "off"}}},
};

TEST_F(MigrateTest, OverrideEntriesReachTheirSections)
{
    for (const OverrideCase &c : OverrideCases) {
        SCOPED_TRACE(c.name);
        // Each case starts over from BaseSettings, so a value left by an earlier case cannot hide
        // a write that was missed.
        RemoveSettingsFiles();
        WriteWindowsFile(SettingsFile, BaseSettings);
        WriteWindowsFile(OverrideFile, c.overrideText);
        ApplyOverrideFile();
        for (const ExpectedValue &v : c.values)
            EXPECT_EQ(v.value, IniValue(v.section, v.key)) << "[" << v.section << "] " << v.key;
        EXPECT_EQ(c.overrideText, ReadWindowsFile(OverrideFile)) << "the override file stays";
    }
}

// GetIniData keeps the section the file ended in until it has read the settings.
TEST_F(MigrateTest, SectionOfTheLastHeaderIsReported)
{
    // The returned section is the last header in the override file when that header is QEL or
    // QELW. It is an empty string after any other header or when there is no header at all, and
    // null only when there is no override file.
    static const struct {
        const char *overrideText;  // null: no override file
        const char *section;       // null: nothing read
    } cases[] = {
        {"[QELW]\nEditor=vi.exe\n[QEL]\n", "QEL"},
        {"[QEL]\n[QELW]\nEditor=vi.exe\n", "QELW"},
        {"[QEL]\nArmor=off\n[Other]\n", ""},
        {"Armor=off\n", ""},
        {"", ""},
        {NULL, NULL},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.overrideText ? c.overrideText : "no override file");
        RemoveSettingsFiles();
        if (c.overrideText)
            WriteWindowsFile(OverrideFile, c.overrideText);
        const char *section = ApplyOverrideFile();
        if (c.section)
            EXPECT_STREQ(c.section, section);
        else
            EXPECT_EQ(NULL, section);
    }
}

TEST_F(MigrateTest, EmptyKeyWritesNothing)
{
    WriteWindowsFile(SettingsFile, BaseSettings);
    // Both lines have an empty key, the second one after trimming a tab and a blank. Neither leads
    // to a write, leaving only the flush.
    WriteWindowsFile(OverrideFile, "[QEL]\n=value\n\t= other\n");
    ProfileWriteRecorder writes;
    ASSERT_TRUE(writes.Patched());
    ApplyOverrideFile();
    ASSERT_EQ(1u, writes.calls.size());
    EXPECT_EQ("flush", writes.calls[0].what);
    EXPECT_EQ(BaseSettings, ReadWindowsFile(SettingsFile));
}

TEST_F(MigrateTest, NoOverrideFileLeavesTheSettingsFileAlone)
{
    // Without a settings file the call creates none. With one, neither its text nor its read-only
    // and archive attributes change.
    ApplyOverrideFile();
    EXPECT_FALSE(WindowsFileExists(SettingsFile));

    WriteWindowsFile(SettingsFile, "[QEL]\r\nArmor = on\r\n");
    SetWindowsFileAttributes(SettingsFile, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    DWORD before = WindowsFileAttributes(SettingsFile);
    ApplyOverrideFile();
    EXPECT_EQ("[QEL]\r\nArmor = on\r\n", ReadWindowsFile(SettingsFile));
    EXPECT_EQ(before, WindowsFileAttributes(SettingsFile));
}

TEST_F(MigrateTest, OverrideWinsAtEveryStart)
{
    WriteWindowsFile(OverrideFile, "[QEL]\nArmor = off ; forced\n");
    // Get applies the override before it reads, so the forced value is the one the record sees.
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    EXPECT_EQ(0, record.engine.Armor);
    EXPECT_EQ("off", IniValue("QEL", "Armor"));

    record.engine.Armor = 1;
    record.Put();
    ASSERT_EQ("on", IniValue("QEL", "Armor")) << "the user's choice is saved";

    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    EXPECT_EQ(0, record.engine.Armor) << "and the override wins again at the next start";
    EXPECT_EQ("off", IniValue("QEL", "Armor"));
}

TEST_F(MigrateTest, ReadOnlySettingsFileTakesTheOverrideAndStaysReadOnly)
{
    WriteWindowsFile(SettingsFile, "[QEL]\nArmor=on\nComment=old\n");
    SetWindowsFileAttributes(SettingsFile, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    DWORD before = WindowsFileAttributes(SettingsFile);
    WriteWindowsFile(OverrideFile, "[QEL]\nArmor=off\nComment=\n");
    {
        ProfileWriteRecorder writes;
        ASSERT_TRUE(writes.Patched());
        ApplyOverrideFile();
        // a test run with rights that write read-only files anyway would not notice a
        // read-only file refusing the writes: each write is checked to find it writable
        const char *const expected[] = {"[QEL] Armor=off", "[QEL] Comment deleted", "flush"};
        // There is exactly one write per override entry, followed by the flush, and all of them go
        // to the settings file.
        ASSERT_EQ(3u, writes.calls.size());
        for (size_t i = 0; i < 3; i++) {
            SCOPED_TRACE(expected[i]);
            EXPECT_EQ(expected[i], writes.calls[i].what);
            EXPECT_EQ(WindowsFile(SettingsFile), writes.calls[i].path);
            EXPECT_FALSE(writes.calls[i].attributes & FILE_ATTRIBUTE_READONLY);
        }
    }
    std::string text = ReadWindowsFile(SettingsFile);
    EXPECT_NE(std::string::npos, text.find("Armor=off")) << text;
    EXPECT_EQ(std::string::npos, text.find("Comment")) << text;
    // The attributes read before the override, read-only and archive, are the ones the file has
    // again afterwards.
    EXPECT_EQ(before, WindowsFileAttributes(SettingsFile));
}

TEST_F(SettingsTest, LockedOverrideFileAsksToRetry)
{
    WriteWindowsFile(SettingsFile, "[QEL]\nArmor=on\n");
    WriteWindowsFile(OverrideFile, "[QEL]\nArmor=off\n");
    // The file is held for writing with no sharing, so the library cannot open the override file
    // and shows its retry prompt instead.
    FileHolder holder(WindowsFile(OverrideFile), FileHolder::Writing, FileHolder::ShareNothing);
    ASSERT_TRUE(holder.Holding());
    {
        MessageBoxWatcher boxes({IDCANCEL});
        ApplyOverrideFile();
        ASSERT_EQ(1u, boxes.boxes.size()) << boxes.Summary();
        EXPECT_EQ(RetryPromptText(WindowsFile(OverrideFile)), boxes.boxes[0].text);
        EXPECT_EQ("on", IniValue("QEL", "Armor")) << "Cancel: nothing applied";
    }
    {
        MessageBoxWatcher boxes({IDOK});
        // The file is let go while the box is up, so the retry after OK opens it and no second
        // prompt appears.
        boxes.whileShown = [&](size_t, const SeenBox &) { holder.Release(); };
        ApplyOverrideFile();
        EXPECT_EQ(1u, boxes.boxes.size()) << boxes.Summary();
        EXPECT_EQ("off", IniValue("QEL", "Armor")) << "OK once the file is free: applied";
    }
}
