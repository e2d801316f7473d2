// The key lines as built, field by field, and read back: both forms of a first and a further
// user ID's line, lines cut to their 512 bytes, fields read no further than their buffers,
// and the key ID and user ID taken from a chosen key's record.
#include <string.h>
#include <string>
#include <gtest/gtest.h>
#include "keylines/key_lines.h"
#include "qelw2x_32.h"
#include "visible_line.h"

namespace {

const char Sentinel = '\x5A';

// A line buffer with sentinel bytes past its LIST_LINE_SIZE bytes.
struct LineBuffer {
    char bytes[LIST_LINE_SIZE + 16];
    LineBuffer() { memset(bytes, Sentinel, sizeof bytes); }
    bool Untouched() const
    {
        for (size_t i = LIST_LINE_SIZE; i < sizeof bytes; i++)
            if (bytes[i] != Sentinel)
                return false;
        return true;
    }
};

}  // namespace

TEST(KeyLines, FirstAndContinuationLinesOfBothLists)
{
    static const struct {
        const char *name;
        KeyLineFields key;
        const char *details, *shortLine, *detailsMore, *shortMore;
    } cases[] = {
        {"never expires", {"0x12345678", 1024, "2001/02/03", "es", "   ", "Alice <a@example.org>", "Never"},
         "0x12345678\t1024\t2001/02/03\tes    \tAlice <a@example.org>\tNever",
         "es    \tAlice <a@example.org>\t0x12345678",
         "\t\t\t\tAlice <a@example.org>", "\tAlice <a@example.org>\t0x12345678"},
        {"20 days left", {"0xABCDEF01", 2048, "2024/01/31", "e ", " 20", "Bob", "2024/03/01"},
         "0xABCDEF01\t2048\t2024/01/31\te   20\tBob\t2024/03/01", "e   20\tBob\t0xABCDEF01",
         "\t\t\t\tBob", "\tBob\t0xABCDEF01"},
        {"revoked, no usage, no expiry", {"0x00000001", 0, "", "", "rev", "", ""},
         "0x00000001\t0\t\t rev\t\t", " rev\t\t0x00000001", "\t\t\t\t", "\t\t0x00000001"},
        {"bits as read", {"0xFFFFFFFF", -2147483647 - 1, "1970/01/01", "s ", "999", "x", "2106/02/07"},
         "0xFFFFFFFF\t-2147483648\t1970/01/01\ts  999\tx\t2106/02/07", "s  999\tx\t0xFFFFFFFF",
         "\t\t\t\tx", "\tx\t0xFFFFFFFF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        char details[LIST_LINE_SIZE], shortLine[LIST_LINE_SIZE];
        FormatFirstKeyLines(c.key, details, shortLine);
        EXPECT_EQ(Visible(details), Visible(c.details));
        EXPECT_EQ(Visible(shortLine), Visible(c.shortLine));
        FormatContinuationLines(c.key, details, shortLine);
        EXPECT_EQ(Visible(details), Visible(c.detailsMore));
        EXPECT_EQ(Visible(shortLine), Visible(c.shortMore));
    }
}

// A group's lines put its label in the type column; a name too long for a line is cut.
TEST(KeyLines, GroupLinesCarryTheLabelAndTheName)
{
    const std::string longName(600, 'n');
    struct {
        const char *name;
        bool old;
        std::string details, shortLine;
    } cases[] = {
        {"Friends", false, "\t\t\tgroup \tFriends", "group \tFriends"},
        {"Old keys", true, "\t\t\tgroupx\tOld keys", "groupx\tOld keys"},
        {longName.c_str(), false, "\t\t\tgroup \t" + longName.substr(0, LIST_LINE_SIZE - 11),
         "group \t" + longName.substr(0, LIST_LINE_SIZE - 8)},
    };
    for (const auto &c : cases) {
        char details[LIST_LINE_SIZE], shortLine[LIST_LINE_SIZE];
        FormatGroupLines(c.name, c.old, details, shortLine);
        EXPECT_EQ(Visible(details), Visible(c.details)) << c.name;
        EXPECT_EQ(Visible(shortLine), Visible(c.shortLine)) << c.name;
    }
}

TEST(KeyLines, HeadersNameTheColumns)
{
    char line[LIST_LINE_SIZE];
    FormatDetailsHeader(line);
    EXPECT_EQ(Visible(line), Visible("Key ID\tbits\tCreated\tType  \tUser ID"));
    FormatShortHeader(line);
    EXPECT_EQ(Visible(line), Visible("Type  \tUser ID"));
}

// Each field is read up to its terminator or the end of its buffer, whichever comes first:
// fields filled to the end of their buffers with no terminator, and longer texts (a
// caller's bigger buffers), give the same lines, which never go past their 512 bytes.
TEST(KeyLines, FieldsAreReadWithinTheirBuffers)
{
    const size_t sizes[] = {QEL_KEY_ID_TEXT_SIZE, QEL_DATE_TEXT_SIZE, QEL_USAGE_TEXT_SIZE,
                            QEL_STATUS_TEXT_SIZE, QEL_USER_ID_TEXT_SIZE, QEL_DATE_TEXT_SIZE};
    const char letters[] = "KCUSIE";
    std::string cut[6];
    for (int f = 0; f < 6; f++)
        cut[f] = std::string(sizes[f] - 1, letters[f]);
    const std::string details = cut[0] + "\t7\t" + cut[1] + "\t" + cut[2] + " " + cut[3] + "\t" + cut[4] + "\t" + cut[5];
    const std::string shortLine = cut[2] + " " + cut[3] + "\t" + cut[4] + "\t" + cut[0];

    for (bool longer : {false, true}) {
        SCOPED_TRACE(longer ? "longer texts" : "no terminators");
        std::string fields[6];
        for (int f = 0; f < 6; f++)
            fields[f] = longer ? std::string(2 * LIST_LINE_SIZE, letters[f]) + '\0'
                               : std::string(sizes[f], letters[f]);  // no terminator
        KeyLineFields key = {fields[0].data(), 7, fields[1].data(), fields[2].data(), fields[3].data(),
                             fields[4].data(), fields[5].data()};
        LineBuffer d, sl;
        FormatFirstKeyLines(key, d.bytes, sl.bytes);
        EXPECT_EQ(std::string(d.bytes), details);
        EXPECT_EQ(std::string(sl.bytes), shortLine);
        EXPECT_TRUE(d.Untouched() && sl.Untouched());
        FormatContinuationLines(key, d.bytes, sl.bytes);
        EXPECT_EQ(std::string(d.bytes), "\t\t\t\t" + cut[4]);
        EXPECT_EQ(std::string(sl.bytes), "\t" + cut[4] + "\t" + cut[0]);
        EXPECT_TRUE(d.Untouched() && sl.Untouched());
    }
}

// A chosen key's record: a details line cut before the expiry column. The key ID is its first
// 10 characters, the user ID what follows the fourth tab.
TEST(KeyLines, ChosenKeyRecordsGiveKeyIdAndUserId)
{
    static const struct {
        const char *name;
        std::string record;
        size_t length;  // 0: the record and its terminator
        const char *keyId, *userId;
    } cases[] = {
        {"a key", "0x12345678\t1024\t2001/02/03\tes    \tAlice <a@example.org>", 0, "0x12345678",
         "Alice <a@example.org>"},
        {"a user ID with tabs", "0xABCDEF01\t2048\t\te   20\tBob\tthe rest", 0, "0xABCDEF01", "Bob\tthe rest"},
        {"fewer than four tabs", "0x0000000A\t1024\t2001/02/03", 0, "0x0000000A", ""},
        {"shorter than a key ID", "0x12", 0, "0x12", ""},
        {"no terminator within the length", "0x12345678\t1\t2\t3\tCarolXXXX", 22, "0x12345678", "Carol"},
        {"empty", "", 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        size_t length = c.length ? c.length : c.record.size() + 1;
        char keyId[QEL_KEY_ID_TEXT_SIZE];
        LineBuffer userId;
        SplitChosenKeyLine(c.record.c_str(), length, keyId, userId.bytes);
        EXPECT_STREQ(keyId, c.keyId);
        EXPECT_EQ(Visible(userId.bytes), Visible(c.userId));
        EXPECT_TRUE(userId.Untouched());
    }
}
