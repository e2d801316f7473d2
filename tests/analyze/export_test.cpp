// The exports on real files: Analyze and IsTextFile open them (in text mode where it
// matters), a file another task holds brings up the retry prompt, and a file that cannot be
// read gives 4 and 0 with no message.
#include <string>
#include <gtest/gtest.h>
#include "qelw2x_32.h"
#include "common/fileopen.h"
#include "file_holder.h"
#include "msgbox_watcher.h"
#include "temp_dir.h"

static const std::string Signed = "-----BEGIN QEL SIGNED MESSAGE-----\n";

class AnalyzeExportTest : public ::testing::Test {
protected:
    // Each test starts with OwnerWindow null, so a value set elsewhere does not carry over.
    void SetUp() override { OwnerWindow = NULL; }
    TempDir dir;
};

// 512 letters with `high` of them turned into a byte above 127, then `tail` more such bytes.
static std::string Sample(size_t high, size_t tail = 0)
{
    // Positions 1, 3, 5 and so on become 0xE9, so high can be at most 256; Sample(127, 100) is 612
    // bytes with 227 of them above 127.
    std::string bytes(512, 'a');
    for (size_t i = 0; i < high; i++)
        bytes[i * 2 + 1] = (char)0xE9;
    return bytes + std::string(tail, (char)0xE9);
}

struct FileCase {
    const char *name;
    std::string bytes;
    // analyze is what Analyze must return, text what IsTextFile must return (1 for text, 0 for
    // not).
    LONG analyze, text;
};

// The results follow text mode: "\xE9abc\r\n\r\n" is 8 bytes on disk but 6 read, one above 127,
// and not text; byte 26 ends the data, so binary bytes behind it go unseen and a file that starts
// with it is not text. Only the first 512 bytes count: 227 bytes above 127 in 612 still give text,
// while 128 in 512 do not. A first byte of 0xC1 gives nothing from Analyze with no header search,
// though IsTextFile still finds text.
static const FileCase FileCases[] = {
    {"empty", "", QEL_ANALYZE_CANNOT_READ, 0},
    {"0x85", "\x85\x01\x0C\x03", QEL_ANALYZE_ENCRYPTED, 0},
    {"0x84", "\x84\x01\x0C\x03", QEL_ANALYZE_ENCRYPTED, 0},
    {"0xA6", "\xA6\x00\x00\x00", QEL_ANALYZE_ENCRYPTED, 0},
    {"0x89", "\x89\x00\x95\x03", QEL_ANALYZE_SIGNED, 0},
    {"0xA3", "\xA3\x01\x01\x01", QEL_ANALYZE_SIGNED, 0},
    {"0x95", "\x95\x01\xC1\x02", QEL_ANALYZE_KEY, 0},
    {"0x99", "\x99\x01\x0D\x02", QEL_ANALYZE_KEY, 0},
    {"0x90", "\x90\x01\x0D\x02", QEL_ANALYZE_NOTHING, 0},
    {"0xC1 before text", "\xC1" + Signed, QEL_ANALYZE_NOTHING, 1},  // a tag byte: no header search
    {"plain text", "Dear Bob,\nsee you at eight.\n", QEL_ANALYZE_NOTHING, 1},
    {"clear-signed", Signed + "\nSee you at eight.\n", QEL_ANALYZE_SIGNED, 1},
    {"key block on the third line", "one\ntwo\n-----BEGIN QEL PUBLIC KEY BLOCK-----\n\nmQCN\n", QEL_ANALYZE_KEY, 1},
    {"message", "-----BEGIN QEL MESSAGE-----\nVersion: 1.0\n\nhQEMA1x2eXo8AQf/\n", QEL_ANALYZE_ENCRYPTED, 1},
    // text mode turns each CR LF into LF: the body line decodes and the lone CR is blank
    {"message with CR LF", "-----BEGIN QEL MESSAGE-----\r\nVersion: 1.0\r\n\r\nhQEMA1x2eXo8AQf/\r\n",
     QEL_ANALYZE_ENCRYPTED, 1},
    {"message with CR LF and a blank line of a CR",
     "-----BEGIN QEL MESSAGE-----\r\nVersion: 1.0\r\n\r\r\niQCVAwUB\r\n", QEL_ANALYZE_SIGNED, 1},
    {"CR LF pairs count as one byte", "\xE9" "abc\r\n\r\n", QEL_ANALYZE_NOTHING, 0},  // 1 of 6
    // text mode ends the data at byte 26
    {"byte 26 before the header", "notes\n\x1A\n" + Signed, QEL_ANALYZE_NOTHING, 1},
    {"byte 26 before binary data", "plain text\x1A\x01\x02\x03\x04", QEL_ANALYZE_NOTHING, 1},
    {"byte 26 first", "\x1A\x0B" "abcdefgh\n", QEL_ANALYZE_NOTHING, 0},
    {"a byte above 127 before the header", "Gr\xFC\xDF" "e\n" + Signed, QEL_ANALYZE_NOTHING, 1},
    {"header last, no line feed", "text\n-----BEGIN QEL SIGNED MESSAGE-----", QEL_ANALYZE_NOTHING, 1},
    {"a line of 10,000 characters first", std::string(10000, 'a') + "\n" + Signed, QEL_ANALYZE_SIGNED, 1},
    {"NUL bytes", std::string("a\0b\n", 4) + Signed, QEL_ANALYZE_SIGNED, 0},
    {"an escape", "\x1B[1mbold\x1B[0m\n", QEL_ANALYZE_NOTHING, 0},
    {"tab, carriage return, form feed", "a\tb\r\nc\fd\r\n", QEL_ANALYZE_NOTHING, 1},
    {"three bytes", "ab\n", QEL_ANALYZE_NOTHING, 0},
    {"eight bytes", "abcdefg\n", QEL_ANALYZE_NOTHING, 1},
    {"127 of 512 above 127", Sample(127, 100), QEL_ANALYZE_NOTHING, 1},
    {"128 of 512 above 127", Sample(128), QEL_ANALYZE_NOTHING, 0},
    {"zip", "PK\x03\x04" "abcdefgh\n", QEL_ANALYZE_NOTHING, 0},
    {"LHarc", "ab-lh5-cdefgh\n", QEL_ANALYZE_NOTHING, 0},
};

TEST_F(AnalyzeExportTest, FilesOnDisk)
{
    // The watcher records every message box, and no case may show one.
    MessageBoxWatcher boxes;
    for (const FileCase &c : FileCases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.Write("case.dat", c.bytes);
        EXPECT_EQ(Analyze(path.c_str()), c.analyze);
        EXPECT_EQ(IsTextFile(path.c_str()), c.text);
        // The delete fails while a handle is open, so it shows that both calls closed the file.
        EXPECT_TRUE(DeleteFileA(path.c_str())) << "the file was left open";
    }
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

TEST_F(AnalyzeExportTest, MissingFileOrNoPathSilently)
{
    MessageBoxWatcher boxes;
    // A missing file, a missing directory and an empty path fail quietly, like the null path
    // below: none of them brings up the retry prompt.
    const std::string missing[] = {dir.File("absent.asc"), dir.Path() + "\\no\\such\\dir\\x.asc", ""};
    for (const std::string &path : missing) {
        EXPECT_EQ(Analyze(path.c_str()), QEL_ANALYZE_CANNOT_READ) << path;
        EXPECT_EQ(IsTextFile(path.c_str()), 0) << path;
    }
    EXPECT_EQ(Analyze(NULL), QEL_ANALYZE_CANNOT_READ);
    EXPECT_EQ(IsTextFile(NULL), 0);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

// A path of 256 characters or more is opened as it is, never cut to fit a buffer.
TEST_F(AnalyzeExportTest, LongPathNamesTheFile)
{
    std::string key = dir.Write("key.pkr", std::string("\x99\x01\x0D\x02", 4));
    std::string text = dir.Write("note.asc", Signed + "hello\n");
    std::string longDir = dir.Path();
    // Each "\." names the same directory again, so the path passes 300 characters yet still leads
    // to the files written above.
    while (longDir.size() < 300)
        longDir += "\\.";
    EXPECT_EQ(Analyze((longDir + "\\key.pkr").c_str()), QEL_ANALYZE_KEY);
    EXPECT_EQ(Analyze((longDir + "\\note.asc").c_str()), QEL_ANALYZE_SIGNED);
    EXPECT_EQ(IsTextFile((longDir + "\\note.asc").c_str()), 1);
}

// Both opens are read opens: another reader that shares the file is no obstacle.
TEST_F(AnalyzeExportTest, FileReadBySomeoneElseOpensAtOnce)
{
    std::string path = dir.Write("shared.asc", Signed + "hello\n");
    // The holder reads and lets others read, so the read opens of both exports can share the file.
    FileHolder holder(path, FileHolder::Reading, FileHolder::ShareRead);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher boxes;
    EXPECT_EQ(Analyze(path.c_str()), QEL_ANALYZE_SIGNED);
    EXPECT_EQ(IsTextFile(path.c_str()), 1);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

struct HeldCase {
    const char *name;
    // call is the export under test; cancelled is its result when the prompt is cancelled, freed
    // its result when a retry finds the file released.
    LONG (WINAPI *call)(const char *);
    LONG cancelled, freed;
};

TEST_F(AnalyzeExportTest, HeldFileAsksToRetry)
{
    std::string path = dir.Write("held.asc", Signed + "hello\n");
    const HeldCase cases[] = {
        {"Analyze", Analyze, QEL_ANALYZE_CANNOT_READ, QEL_ANALYZE_SIGNED},
        {"IsTextFile", IsTextFile, 0, 1},
    };
    for (const HeldCase &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Writing with no sharing makes every open fail; the single IDCANCEL answers the one
            // prompt expected, which names the path.
            FileHolder holder(path, FileHolder::Writing, FileHolder::ShareNothing);
            ASSERT_TRUE(holder.Holding());
            MessageBoxWatcher boxes({IDCANCEL});
            EXPECT_EQ(c.call(path.c_str()), c.cancelled);
            ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
            EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(path));
            EXPECT_EQ(boxes.boxes[0].caption, RetryPromptCaption);
        }
        {
            FileHolder holder(path, FileHolder::Writing, FileHolder::ShareNothing);
            ASSERT_TRUE(holder.Holding());
            // Two OK answers: the first retry still meets the held file and prompts again, and
            // while the second prompt is shown the holder lets go, so the retry after it opens the
            // file.
            MessageBoxWatcher boxes({IDOK, IDOK});
            boxes.whileShown = [&](size_t index, const SeenBox &) {
                // index counts prompts from 0, so 1 is the second prompt.
                if (index == 1)
                    holder.Release();
            };
            EXPECT_EQ(c.call(path.c_str()), c.freed);
            EXPECT_EQ(boxes.boxes.size(), 2u) << boxes.Summary();
        }
    }
}
