// The format signatures IsTextFile rules out, and the judgement of a sample's bytes.
#include <string.h>
#include <string>
#include <gtest/gtest.h>
#include "analyze/analyze.h"

// Hands a string's bytes, embedded NULs included, to MatchFormatSignature, whose answer these
// tests treat as a row index into FormatSignatures or -1 for no match.
static int Match(const std::string &bytes)
{
    return MatchFormatSignature((const unsigned char *)bytes.data(), bytes.size());
}

static bool Judge(const std::string &bytes)
{
    return JudgeText((const unsigned char *)bytes.data(), bytes.size());
}

struct SignatureCase {
    // The whole string must match, and one byte fewer must not, so its length is exactly the
    // signature's lead.
    std::string bytes;  // the shortest that matches
    // The index into FormatSignatures that these bytes must select, also used to check that row's
    // name and extension.
    int row;
    const char *name, *extension;
};

static const SignatureCase SignatureCases[] = {
    {"PK\x03\x04", 0, "PKZIP", ".zip"},
    {"ZOO ", 1, "Zoo", ".zoo"},
    {"GIF8", 2, "GIF", ".gif"},
    {"\xEA\x60", 3, "Arj", ".arj"},
    {"HPAK", 4, "Hpack", ".hpk"},
    {"\x1F\x8B", 5, "gzip", ".z"},
    {"\x1F\x9D", 6, "compressed", ".Z"},
    {"\x1A\x0B", 7, "PAK", ".pak"},
    {"\x1A" "HP%", 8, "Hyper", ".hyp"},
    {"ab-lh5-", 9, "LHarc", ".lzh"},
};

TEST(FormatSignature, EachRowMatchesItsLeadAndNothingShorter)
{
    for (const SignatureCase &c : SignatureCases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(FormatSignatures[c.row].name, c.name);
        EXPECT_STREQ(FormatSignatures[c.row].extension, c.extension);
        EXPECT_EQ(Match(c.bytes), c.row);
        EXPECT_EQ(Match(c.bytes + "more data"), c.row);
        // bytes beyond those read never match, even when the buffer holds them
        EXPECT_EQ(MatchFormatSignature((const unsigned char *)c.bytes.data(), c.bytes.size() - 1), -1);
        // Flipping bit 0x20 of the last byte turns, for example, "GIF8" into "GIF\x18", so every
        // byte of the lead counts, the last one included.
        std::string changed = c.bytes;
        changed.back() ^= 0x20;
        EXPECT_EQ(Match(changed), -1);
    }
}

// The LHarc row matches any two bytes, then '-', then lowercase 'l', then a byte that 'h' and 'z'
// pass and 'x' fails, then any byte (NUL too), then '-'; "x-lh5-" fails because the dash must be
// at offset 2.
TEST(FormatSignature, LHarcPattern)
{
    const struct {
        std::string bytes;
        int row;
    } cases[] = {
        {"xy-lz4-", 9}, {std::string("\0\0-lh\0-", 7), 9}, {"xy-lh5-data", 9},
        {"xy-lx5-", -1}, {"xy-Lh5-", -1}, {"xy-lh5+", -1}, {"x-lh5-", -1}, {"", -1},
        {"\xEA\x60-lh5-", 3},  // an earlier row comes first
    };
    // Rows are tried in table order, so Arj's "\xEA\x60" lead wins over the LHarc pattern that
    // follows it, and row 3 is returned.
    for (const auto &c : cases)
        EXPECT_EQ(Match(c.bytes), c.row) << "'" << c.bytes << "'";
}

struct JudgeCase {
    const char *name;
    std::string bytes;
    bool text;
};

// Builds n bytes of 'a' with 0xE9 at each even index below 2*high; for WithHighBytes(8, 2) that is
// indexes 0 and 2.
static std::string WithHighBytes(size_t n, size_t high)
{
    std::string bytes(n, 'a');
    for (size_t i = 0; i < high; i++)
        bytes[i * 2] = (char)0xE9;
    return bytes;
}

// Together these cases pin the high-byte limit: the count of bytes above 127 must be under the
// length divided by 4, rounded down, so 512 gives 128 (127 passes, 128 fails) and 8 gives 2 (1
// passes, 2 fails); a sample that matches a format signature is never text.
static const JudgeCase JudgeCases[] = {
    {"eight letters", "abcdefgh", true},
    {"three letters", "ab\n", false},  // a quarter of 3 is 0: nothing is under it
    {"four letters", "abc\n", true},
    {"nothing", "", false},
    {"tab, carriage return, form feed", "a\tb\r\nc\fd\v\b\a\n", true},
    {"an escape", "abc\x1B[0mdef", false},
    {"a NUL byte", std::string("abcd\0efgh", 9), false},
    {"byte 6", "abcd\x06" "efgh", false},
    {"byte 14", "abcd\x0E" "efgh", false},
    {"byte 31", "abcd\x1F" "efgh", false},
    {"byte 127", "abcd\x7F" "efgh", true},
    {"512 bytes, 127 above 127", WithHighBytes(512, 127), true},
    {"512 bytes, 128 above 127", WithHighBytes(512, 128), false},
    {"8 bytes, 1 above 127", WithHighBytes(8, 1), true},
    {"8 bytes, 2 above 127", WithHighBytes(8, 2), false},
    {"a zip file of letters", "PK\x03\x04" "abcdefgh", false},
    {"an LHarc archive of letters", "ab-lh5-cdefgh", false},
    {"a GIF of letters", "GIF89a letters", false},
};

TEST(JudgeText, ControlBytesHighBytesAndFormats)
{
    for (const JudgeCase &c : JudgeCases)
        EXPECT_EQ(Judge(c.bytes), c.text) << c.name;
}

// Every byte value, once, among seven letters.
TEST(JudgeText, ByteClasses)
{
    const struct {
        int from, to;
        bool text;
    } classes[] = {{0, 6, false}, {7, 13, true}, {14, 31, false}, {32, 127, true}, {128, 255, true}};
    // "textual" plus one byte is 8 bytes long, so one high byte stays under the limit of 2; that
    // leaves only the control-byte ranges to decide the answer.
    for (const auto &k : classes)
        for (int b = k.from; b <= k.to; b++)
            EXPECT_EQ(Judge(std::string("textual") + (char)b), k.text) << "byte " << b;
}
