// Bringing the settings file up to date: the override file beqel.ini, the older settings
// files and their conversion, on the real files of the prefix's Windows directory.
#include <string.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "file_holder.h"
#include "iat_patch.h"
#include "msgbox_watcher.h"
#include "settings/migrate.h"
#include "settings_fixture.h"
#include "temp_dir.h"

// Plain names in the prefix's Windows directory; WindowsFile turns them into full paths.
static const char SettingsFile[] = "QELW_32.INI";
static const char OverrideFile[] = "beqel.ini";

static DWORD WindowsFileAttributes(const std::string &name)
{
    return GetFileAttributesA(WindowsFile(name).c_str());
}

static void SetWindowsFileAttributes(const std::string &name, DWORD attributes)
{
    ASSERT_TRUE(SetFileAttributesA(WindowsFile(name).c_str(), attributes)) << name;
}

// What the runtime writes for text written in text mode.
static std::string WithCrLf(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Records the library's profile writes, each with the attributes the file had at that
// moment, then lets them through.
class ProfileWriteRecorder {
public:
    // One record for each WritePrivateProfileStringA call made through this program's imports.
    struct Call {
        std::string what;  // "[section] key=value", "[section] key deleted" or "flush"
        std::string path;
        DWORD attributes;
    };

    // Active is one static pointer, so only one recorder may exist at a time. The real function is
    // kept so that each call can be passed on and the destructor can restore the import.
    ProfileWriteRecorder()
    {
        Active = this;
        real_ = (WriteFn)PatchImport(GetModuleHandleA(NULL), "KERNEL32.dll",
                                     "WritePrivateProfileStringA", (void *)&Record);
    }
    ~ProfileWriteRecorder()
    {
        if (real_)
            PatchImport(GetModuleHandleA(NULL), "KERNEL32.dll", "WritePrivateProfileStringA",
                        (void *)real_);
        Active = NULL;
    }
    ProfileWriteRecorder(const ProfileWriteRecorder &) = delete;
    ProfileWriteRecorder &operator=(const ProfileWriteRecorder &) = delete;

    bool Patched() const { return real_ != NULL; }
    std::vector<Call> calls;

private:
    typedef BOOL(WINAPI *WriteFn)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);

    static BOOL WINAPI Record(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path)
    {
        // All three texts null is the call that flushes the profile cache. Otherwise a null value
        // means the key is deleted, giving for example "[QEL] Comment deleted".
        std::string what = "flush";
        if (section || key || value)
            what = std::string("[") + (section ? section : "(null)") + "] " +
                   (key ? key : "(null)") + (value ? std::string("=") + value : " deleted");
        // Attributes are read before the call is passed on, so each record shows the file as that
        // write found it.
        DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
        Active->calls.push_back({what, path ? path : "(null)", attributes});
        return Active->real_(section, key, value, path);
    }

    static ProfileWriteRecorder *Active;
    WriteFn real_;
};

ProfileWriteRecorder *ProfileWriteRecorder::Active;

// Neither step shows a message of its own: every box would be a fault.
class MigrateTest : public SettingsTest {
protected:
    // The check sits in TearDown so that every MigrateTest fails on any box shown; tests that
    // expect a box derive from SettingsTest instead.
    void TearDown() override
    {
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
        SettingsTest::TearDown();
    }
    MessageBoxWatcher boxes;
};

// ---- the override file -----------------------------------------------------------------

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

// "Comment=" is 8 characters, so a 400-x line leaves 119 x's in its first 127-character piece, and
// the remaining pieces, having no '=', are ignored. With exactly 119 x's the piece is full and
// "Armor=off" arrives as a line of its own.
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
    // Each case starts from BaseSettings and a fresh override file, and "<missing>" in the
    // expected values stands for a key absent from its section.
    for (const OverrideCase &c : OverrideCases) {
        SCOPED_TRACE(c.name);
        RemoveSettingsFiles();
        WriteWindowsFile(SettingsFile, BaseSettings);
        WriteWindowsFile(OverrideFile, c.overrideText);
        // Entries under [QEL] and [QELW] are copied into the same section of the settings file,
        // empty values delete their keys, and the override file itself is read without change.
        ApplyOverrideFile();
        for (const ExpectedValue &v : c.values)
            EXPECT_EQ(v.value, IniValue(v.section, v.key)) << "[" << v.section << "] " << v.key;
        EXPECT_EQ(c.overrideText, ReadWindowsFile(OverrideFile)) << "the override file stays";
    }
}

TEST_F(MigrateTest, EmptyKeyWritesNothing)
{
    WriteWindowsFile(SettingsFile, BaseSettings);
    WriteWindowsFile(OverrideFile, "[QEL]\n=value\n\t= other\n");
    ProfileWriteRecorder writes;
    ASSERT_TRUE(writes.Patched());
    ApplyOverrideFile();
    // Lines with an empty key cause no write at all. The single call is the closing flush, and the
    // settings file stays byte for byte.
    ASSERT_EQ(1u, writes.calls.size());
    EXPECT_EQ("flush", writes.calls[0].what);
    EXPECT_EQ(BaseSettings, ReadWindowsFile(SettingsFile));
}

TEST_F(MigrateTest, NoOverrideFileLeavesTheSettingsFileAlone)
{
    // Without an override file nothing is created, and an existing read-only file keeps its text,
    // CR LF included, and its exact attributes.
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
    // Get applies the override before reading, so Armor reads 0.
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    EXPECT_EQ(0, record.engine.Armor);
    EXPECT_EQ("off", IniValue("QEL", "Armor"));

    // Put saves the user's change, but the next Get applies the override again, so an override
    // entry forces its value at each start.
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
        // Three calls: the value written, the empty Comment deleted, and the flush. Each found the
        // file without READONLY, so the library clears the flag around its writes and, as the last
        // check shows, restores the attributes after.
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
    EXPECT_EQ(before, WindowsFileAttributes(SettingsFile));
}

TEST_F(MigrateTest, OverrideEntryMakesTheSettingsFileAndMigrationIsSkipped)
{
    // The override's entry creates the settings file, so migration finds it present and skips
    // qelw_16.ini; MyName stays missing and reads as "".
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
    // Only a deletion, a line without '=' and an entry of another section: no write creates a
    // settings file, so migration still copies qelw_16.ini byte for byte.
    WriteWindowsFile(OverrideFile, "[QEL]\nComment=\nArmor off\n[Other]\nKey=value\n");
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    EXPECT_EQ(old, ReadWindowsFile(SettingsFile)) << "a key deleted from no file makes no file";
    EXPECT_STREQ("Old Name", record.strings.MyName);
}

// A SettingsTest rather than a MigrateTest, because a box is expected here.
TEST_F(SettingsTest, LockedOverrideFileAsksToRetry)
{
    WriteWindowsFile(SettingsFile, "[QEL]\nArmor=on\n");
    WriteWindowsFile(OverrideFile, "[QEL]\nArmor=off\n");
    // The holder keeps the override file open with no sharing, so the library cannot open it and
    // asks whether to retry.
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
        // OK is answered while the file is released during the box, so the one retry opens it and
        // the entry is applied.
        boxes.whileShown = [&](size_t, const SeenBox &) { holder.Release(); };
        ApplyOverrideFile();
        EXPECT_EQ(1u, boxes.boxes.size()) << boxes.Summary();
        EXPECT_EQ("off", IniValue("QEL", "Armor")) << "OK once the file is free: applied";
    }
}

// ---- the older settings files ----------------------------------------------------------

// A [vqel] header in the copied file shows that it was not converted; the bare newline
// after a CR LF, that it was copied byte for byte.
static const char Old16[] = "[vqel]\r\nMyName=From 16\r\nOdd=lf\n";
static const char Old40For32[] = "[VQEL]\nMyName=From 40_32\n";
static const char Old40[] = "[vqelw]\nEditor=from40.exe\n";

struct OlderFilesCase {
    const char *name;
    const char *qelw16, *vqelw40For32, *vqelw40;  // null: no such file
    std::string expected;                         // empty: no settings file
};

// The files are tried in the order qelw_16.ini, vqelw40_32.ini, vqelw40.ini, and only the first
// present one is used. qelw_16.ini is copied unchanged; the other two are converted, with renamed
// headers and CR LF line ends.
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
        // Every older file is left as it was, and a settings file is written only when one of them
        // exists.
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
    // Even an empty settings file counts as present and is kept as it is.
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

TEST_F(MigrateTest, ConvertedSettingsAreRead)
{
    // The renamed headers, lower case with a trailing blank, are still read as [QEL] and [QELW] by
    // the following Get.
    WriteWindowsFile("vqelw40.ini", "[VQEL]\nArmor=off\nMyName=Old Name\n[VQELW]\nEditor=vi.exe\n");
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    EXPECT_EQ(0, record.engine.Armor);
    EXPECT_STREQ("Old Name", record.strings.MyName);
    EXPECT_STREQ("vi.exe", record.strings.Editor);
}

TEST_F(MigrateTest, ReadOnlyOldFileGivesAWritableSettingsFile)
{
    // The copy of a read-only qelw_16.ini comes out writable while the old file keeps its flag;
    // the Put below shows settings can be saved into the copy.
    WriteWindowsFile("qelw_16.ini", "[QEL]\nArmor=off\n");
    SetWindowsFileAttributes("qelw_16.ini", FILE_ATTRIBUTE_READONLY);
    MigrateOldSettings();
    EXPECT_EQ("[QEL]\nArmor=off\n", ReadWindowsFile(SettingsFile));
    EXPECT_FALSE(WindowsFileAttributes(SettingsFile) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(WindowsFileAttributes("qelw_16.ini") & FILE_ATTRIBUTE_READONLY);

    // the user's settings can be saved
    SettingsRecord record;
    ASSERT_EQ(QEL_INI_FILLED, record.Get());
    record.engine.Armor = 1;
    record.Put();
    EXPECT_EQ("on", IniValue("QEL", "Armor"));
}

// ---- the conversion --------------------------------------------------------------------

struct ConvertCase {
    const char *name;
    std::string oldText;
    std::string newText;
};

// 121 a's plus "[vqel]" fill the first 127-character piece exactly. 124 a's leave "[vq" at the end
// of the first piece and "el]" in the next, so that name is found in neither.
static const std::string Pad121(121, 'a'), Pad124(124, 'a');

// Line ends in the output show that a file already using CR LF keeps them once, and that a last
// line without a newline gets none.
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
        // new.ini already holds text, so the expected output also shows the new file is replaced,
        // not appended to. ConvertOldSettingsFile returns 1 on success.
        std::string oldPath = dir.Write("old.ini", c.oldText);
        std::string newPath = dir.Write("new.ini", std::string("previous content"));
        EXPECT_EQ(1, ConvertOldSettingsFile(oldPath.c_str(), newPath.c_str()));
        EXPECT_EQ(c.newText, ReadWholeFile(newPath));
        EXPECT_EQ(c.oldText, ReadWholeFile(oldPath));
    }
}

TEST_F(MigrateTest, ConversionFailsWhenAFileCannotBeOpened)
{
    TempDir dir;
    std::string newPath = dir.File("new.ini");
    // A missing old file gives 0 before any new file is made. A new path in a directory that does
    // not exist gives 0 as well, and the old file must then be closed again, which DeleteFileA
    // succeeding shows.
    EXPECT_EQ(0, ConvertOldSettingsFile(dir.File("missing.ini").c_str(), newPath.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(newPath.c_str())) << "no new file made";

    std::string oldPath = dir.Write("old.ini", std::string("[vqel]\n"));
    EXPECT_EQ(0, ConvertOldSettingsFile(oldPath.c_str(), dir.File("no\\such\\dir.ini").c_str()));
    EXPECT_TRUE(DeleteFileA(oldPath.c_str())) << "the old file is closed again";
}

// A plain TEST, since MigrateTest's TearDown would fail on the box that is expected here.
TEST(ConvertOldSettingsFile, AsksToRetryForAFileHeldByAnotherTask)
{
    TempDir dir;
    std::string oldPath = dir.Write("old.ini", std::string("[vqel]\n"));
    std::string newPath = dir.Write("new.ini", std::string("held"));
    // Holding either file with no sharing makes the library ask to retry. On Cancel the call
    // returns 0 and new.ini still reads "held".
    for (const std::string &held : {oldPath, newPath}) {
        SCOPED_TRACE(held);
        FileHolder holder(held, FileHolder::Writing, FileHolder::ShareNothing);
        ASSERT_TRUE(holder.Holding());
        MessageBoxWatcher boxes({IDCANCEL});
        EXPECT_EQ(0, ConvertOldSettingsFile(oldPath.c_str(), newPath.c_str()));
        ASSERT_EQ(1u, boxes.boxes.size()) << boxes.Summary();
        EXPECT_EQ(RetryPromptText(held), boxes.boxes[0].text);
        holder.Release();
        EXPECT_EQ("held", ReadWholeFile(newPath));
    }
    EXPECT_TRUE(DeleteFileA(oldPath.c_str())) << "the old file is closed again";
}

// ---- the Windows directory -------------------------------------------------------------

// Stands in for GetWindowsDirectoryA in this program's imports (the library's code is
// linked into it) and records the files CopyFileA is given.
class WindowsDirStandIn {
public:
    // reported: the length the call returns instead of the text's own (0: its own)
    explicit WindowsDirStandIn(const std::string &dir, UINT reported = 0)
    {
        Dir = dir;
        Reported = reported;
        Copies.clear();
        realGet_ = PatchImport(GetModuleHandleA(NULL), "KERNEL32.dll", "GetWindowsDirectoryA",
                               (void *)&FakeGetWindowsDirectory);
        realCopy_ = PatchImport(GetModuleHandleA(NULL), "KERNEL32.dll", "CopyFileA",
                                (void *)&RecordCopyFile);
        RealCopy = (CopyFn)realCopy_;
    }
    ~WindowsDirStandIn()
    {
        if (realGet_)
            PatchImport(GetModuleHandleA(NULL), "KERNEL32.dll", "GetWindowsDirectoryA", realGet_);
        if (realCopy_)
            PatchImport(GetModuleHandleA(NULL), "KERNEL32.dll", "CopyFileA", realCopy_);
    }
    WindowsDirStandIn(const WindowsDirStandIn &) = delete;
    WindowsDirStandIn &operator=(const WindowsDirStandIn &) = delete;

    bool Patched() const { return realGet_ && realCopy_; }

    static std::string Dir;  // empty: the call fails
    static UINT Reported;
    static std::vector<std::string> Copies;

private:
    typedef BOOL(WINAPI *CopyFn)(LPCSTR, LPCSTR, BOOL);
    static CopyFn RealCopy;

    static UINT WINAPI FakeGetWindowsDirectory(LPSTR buffer, UINT size)
    {
        // As the real call does, a buffer that is too small gets nothing and the answer is the
        // size needed, terminator included. Otherwise the text is copied and the length returned
        // is Reported when set, so a test can claim a length that did not fit.
        if (Dir.size() + 1 > size)
            return (UINT)Dir.size() + 1;
        memcpy(buffer, Dir.c_str(), Dir.size() + 1);
        return Reported ? Reported : (UINT)Dir.size();
    }
    static BOOL WINAPI RecordCopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists)
    {
        Copies.push_back(std::string(from) + " -> " + to);
        // The copy still happens, so a test can read the resulting file as well as the recorded
        // names.
        return RealCopy(from, to, failIfExists);
    }

    void *realGet_ = NULL, *realCopy_ = NULL;
};

std::string WindowsDirStandIn::Dir;
UINT WindowsDirStandIn::Reported;
std::vector<std::string> WindowsDirStandIn::Copies;
WindowsDirStandIn::CopyFn WindowsDirStandIn::RealCopy;

TEST_F(MigrateTest, NoWindowsDirectoryDoesNothing)
{
    TempDir dir;
    dir.Write(OverrideFile, std::string("[QEL]\nArmor=off\n"));
    dir.Write("qelw_16.ini", std::string("[QEL]\nArmor=on\n"));
    // An empty Dir makes the fake return 0, a failed call. The second case copies the text but
    // reports 300, more than the 260 bytes asked for, and that must stop both steps as well.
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
        // No copy was tried, and no settings file appears in the temporary directory afterwards.
        EXPECT_TRUE(WindowsDirStandIn::Copies.empty());
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.File(SettingsFile).c_str()));
}

TEST_F(MigrateTest, FilesAreNamedInTheWindowsDirectoryWithOneBackslash)
{
    TempDir dir;
    // The directory is given with and without a trailing backslash, and either way both names in
    // the copy must have exactly one backslash before the file name.
    for (const std::string &given : {dir.Path(), dir.Path() + "\\"}) {
        SCOPED_TRACE(given);
        DeleteFileA(dir.File(SettingsFile).c_str());
        dir.Write("qelw_16.ini", std::string("[QEL]\nArmor=off\n"));
        {
            WindowsDirStandIn standIn(given);
            ASSERT_TRUE(standIn.Patched());
            MigrateOldSettings();
            ASSERT_EQ(1u, WindowsDirStandIn::Copies.size());
            EXPECT_EQ(dir.File("qelw_16.ini") + " -> " + dir.File(SettingsFile),
                      WindowsDirStandIn::Copies[0]);
        }
        EXPECT_EQ("[QEL]\nArmor=off\n", ReadWholeFile(dir.File(SettingsFile)));
    }
    // The real Windows directory got no settings file, so the patched call redirected every path.
    EXPECT_FALSE(WindowsFileExists(SettingsFile));
}
