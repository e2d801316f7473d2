// The text forms of the settings file and the paths made from them.
#include <gtest/gtest.h>
#include "common/ascii.h"
#include "settings/settings_text.h"

TEST(SettingsText, Switches)
{
    static const struct { const char *text; int32_t value; } cases[] = {
        {"on", 1}, {"off", 0}, {"ON", 0}, {"On", 0}, {"yes", 0}, {"1", 0}, {"", 0}, {"onx", 0},
        {"o", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, SwitchValue(c.text)) << "'" << c.text << "'";
}

TEST(SettingsText, Numbers)
{
    static const struct { const char *text; int32_t value; } cases[] = {
        {"720", 720}, {"-5", -5}, {"+7", 7}, {"0", 0}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"-", 0}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"4294967297", 1},  // wraps at 32 bits like the runtime's conversion
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, ParseIniNumber(c.text)) << "'" << c.text << "'";
}

TEST(SettingsText, Colors)
{
    static const struct { const char *text; uint32_t value; } cases[] = {
        {"255 255 255", 0xFFFFFF}, {"0 0 0", 0}, {"255 0 0", 0xFF}, {"0 255 0", 0xFF00},
        {"0 0 255", 0xFF0000}, {"300 0 0", 0x2C}, {"1 2 3", 0x030201},
        // green is read from the first blank after the first character, which here is the
        // second leading blank (the profile functions never hand over leading blanks)
        {"  10 20 30", 0x140A0A},
        // fewer than three numbers: the scan stops at the end, the rest are 0
        {"", 0}, {"7", 7}, {"7 8", 0x0807}, {"7 ", 7}, {" ", 0},
        {"99999999999999999999 1 1", 0x010100 | 0xFF},  // 10^20 - 1 ends in binary 11111111
        {"12 x 5", 0x05000C},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, ParseColor(c.text)) << "'" << c.text << "'";
}

TEST(SettingsText, ColorsRoundTrip)
{
    static const uint32_t values[] = {0xFFFFFF, 0, 0xFF, 0x2C, 0x123456, 0xFF654321};
    static const char *const texts[] = {"255 255 255", "0 0 0", "255 0 0", "44 0 0",
                                        "86 52 18", "33 67 101"};
    for (size_t i = 0; i < 6; i++) {
        char text[COLOR_TEXT_SIZE];
        FormatColor(text, values[i]);
        EXPECT_STREQ(texts[i], text);
        EXPECT_EQ(values[i] & 0xFFFFFF, ParseColor(text)) << text;
    }
}

TEST(SettingsText, RingPathsAndDirectories)
{
    char out[256];
    JoinRingPath(out, sizeof out, "c:\\main", "pubring.pubkr");
    EXPECT_STREQ("c:\\main\\pubring.pubkr", out);
    JoinRingPath(out, sizeof out, "c:\\", "pubring.pubkr");
    EXPECT_STREQ("c:\\pubring.pubkr", out);

    static const struct { const char *path; bool found; const char *dir; } dirs[] = {
        {"c:\\keys\\pub.pubkr", true, "c:\\keys"},
        {"c:\\pubring.pubkr", true, "c:\\"},
        {"\\pub.pubkr", true, ""},
        {"pub.pubkr", false, "(unchanged)"},
        {NULL, false, "(unchanged)"},
    };
    for (const auto &c : dirs) {
        strcpy(out, "(unchanged)");
        EXPECT_EQ(c.found, DirectoryOfPath(out, sizeof out, c.path)) << (c.path ? c.path : "null");
        EXPECT_STREQ(c.dir, out) << (c.path ? c.path : "null");
    }
    // a directory longer than the buffer is cut to fit
    std::string longPath = "c:\\" + std::string(300, 'd') + "\\pub.pubkr";
    char small[16];
    ASSERT_TRUE(DirectoryOfPath(small, sizeof small, longPath.c_str()));
    EXPECT_EQ(15u, strlen(small));
}

TEST(SettingsText, HelpPrefixAndCuts)
{
    char out[300];
    HelpPathPrefix(out, sizeof out, "c:\\main");
    EXPECT_STREQ("c:\\main\\", out);
    HelpPathPrefix(out, sizeof out, "c:\\");
    EXPECT_STREQ("c:\\", out);
    HelpPathPrefix(out, sizeof out, "");
    EXPECT_STREQ("", out);

    char path[] = "C:\\Program Files\\QEL\\qelw45_32.exe";
    EXPECT_TRUE(CutAtLastBackslash(path));
    EXPECT_STREQ("C:\\Program Files\\QEL", path);
    char bare[] = "qelw45_32.exe";
    EXPECT_FALSE(CutAtLastBackslash(bare));
    EXPECT_STREQ("qelw45_32.exe", bare);
}

// The paths the settings store keeps are lower-cased by the library's own helper: letters
// A to Z only, whatever the code page makes of the other bytes.
TEST(SettingsText, PathsLowerCasedLetterByLetter)
{
    char mixed[] = "C:\\Keys\\PUB-1.PubKr\xC4";
    AsciiLowerInPlace(mixed);
    EXPECT_STREQ("c:\\keys\\pub-1.pubkr\xC4", mixed);
}
