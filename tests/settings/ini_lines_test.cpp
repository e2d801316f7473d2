// The lines of the override file and of the older settings files, one line at a time.
#include <string.h>
#include <gtest/gtest.h>
#include <string>
#include "settings/ini_lines.h"

// Turns a kind into text so that EXPECT_STREQ prints a readable name when a line is misclassified;
// "?" marks a value outside the enum.
static const char *KindName(OverrideLineKind kind)
{
    switch (kind) {
    case OVERRIDE_BLANK: return "blank";
    case OVERRIDE_HEADER: return "header";
    case OVERRIDE_ENTRY: return "entry";
    case OVERRIDE_NO_EQUALS: return "no equals";
    case OVERRIDE_NO_KEY: return "no key";
    }
    return "?";
}

// A line as fgets gives it, and what it is.
struct OverrideCase {
    // The input as fgets would hand it, with or without its newline. Section, key and value are
    // what ParseOverrideLine must leave in OverrideLine, and they are empty wherever the kind does
    // not use them.
    const char *line;
    OverrideLineKind kind;
    const char *section;  // for headers
    const char *key;      // for entries
    const char *value;
};

// Blank covers empty, whitespace-only and comment lines. A line starting with "[" after blanks is
// a header. Only "[QEL]" or "[QELW]", spelled exactly and followed at most by blanks and a
// comment, gives a section name; every other header gives "".
static const OverrideCase OverrideCases[] = {
    // nothing to do
    {"", OVERRIDE_BLANK, "", "", ""},
    {"\n", OVERRIDE_BLANK, "", "", ""},
    {" \t \n", OVERRIDE_BLANK, "", "", ""},
    {"; a comment\n", OVERRIDE_BLANK, "", "", ""},
    {"  \t; an indented comment", OVERRIDE_BLANK, "", "", ""},
    // headers: only the exact upper-case names are the two sections
    {"[QEL]\n", OVERRIDE_HEADER, "QEL", "", ""},
    {"[QELW]\n", OVERRIDE_HEADER, "QELW", "", ""},
    {"  [QEL]  ; engine\n", OVERRIDE_HEADER, "QEL", "", ""},
    {"\t[QELW]\t\n", OVERRIDE_HEADER, "QELW", "", ""},
    {"[QEL]", OVERRIDE_HEADER, "QEL", "", ""},
    {"[qel]\n", OVERRIDE_HEADER, "", "", ""},
    {"[Qelw]\n", OVERRIDE_HEADER, "", "", ""},
    {"[ QEL ]\n", OVERRIDE_HEADER, "", "", ""},
    {"[QEL ]\n", OVERRIDE_HEADER, "", "", ""},
    {"[QEL]x\n", OVERRIDE_HEADER, "", "", ""},
    {"[QELW\n", OVERRIDE_HEADER, "", "", ""},
    {"[QEL;]\n", OVERRIDE_HEADER, "", "", ""},
    {"[Other]\n", OVERRIDE_HEADER, "", "", ""},
    {"[\n", OVERRIDE_HEADER, "", "", ""},
    {"[Key]=value\n", OVERRIDE_HEADER, "", "", ""},
    // entries
    {"Armor = off ; forced\n", OVERRIDE_ENTRY, "", "Armor", "off"},
    {"Armor=off", OVERRIDE_ENTRY, "", "Armor", "off"},
    {" \tKey \t=\t value  with  blanks \t\n", OVERRIDE_ENTRY, "", "Key", "value  with  blanks"},
    {"Two words = x\n", OVERRIDE_ENTRY, "", "Two words", "x"},
    {"Key=a=b\n", OVERRIDE_ENTRY, "", "Key", "a=b"},
    {"Key = a ;b=c\n", OVERRIDE_ENTRY, "", "Key", "a"},
    {"Key=a;\n", OVERRIDE_ENTRY, "", "Key", "a"},
    {"Key=[QEL]\n", OVERRIDE_ENTRY, "", "Key", "[QEL]"},
    {"Comment=\n", OVERRIDE_ENTRY, "", "Comment", ""},
    {"Comment =  \t ; deleted\n", OVERRIDE_ENTRY, "", "Comment", ""},
    {"Comment=", OVERRIDE_ENTRY, "", "Comment", ""},
    // ignored
    {"Armor off\n", OVERRIDE_NO_EQUALS, "", "", ""},
    {"Armor ; = off\n", OVERRIDE_NO_EQUALS, "", "", ""},
    {"=value\n", OVERRIDE_NO_KEY, "", "", ""},
    {" \t = value\n", OVERRIDE_NO_KEY, "", "", ""},
    {"=\n", OVERRIDE_NO_KEY, "", "", ""},
};

TEST(OverrideLines, Classified)
{
    for (const OverrideCase &c : OverrideCases) {
        SCOPED_TRACE(testing::Message() << "line '" << c.line << "'");
        OverrideLine out;
        // With the 0xCC fill, a field the parser left unset would not read as "", so each case
        // proves that all three texts are written.
        memset(&out, 0xCC, sizeof out);
        ParseOverrideLine(c.line, &out);
        EXPECT_STREQ(KindName(c.kind), KindName(out.kind));
        EXPECT_STREQ(c.section, out.section);
        EXPECT_STREQ(c.key, out.key);
        EXPECT_STREQ(c.value, out.value);
    }
}

TEST(OverrideLines, FullLengthPiecesFitKeyAndValue)
{
    // the longest piece fgets gives: 127 characters, here without a newline
    std::string key(125, 'K');
    OverrideLine out;
    ParseOverrideLine((key + "=v").c_str(), &out);
    ASSERT_EQ(OVERRIDE_ENTRY, out.kind);
    EXPECT_EQ(key, out.key);
    EXPECT_STREQ("v", out.value);

    std::string value(126, 'v');
    // "=" plus 126 v's is also 127 characters, and a missing key decides the kind whatever the
    // value's length. "K=" plus 124 v's then shows the value holds a near-full piece.
    ParseOverrideLine(("=" + value).c_str(), &out);
    EXPECT_EQ(OVERRIDE_NO_KEY, out.kind);
    ParseOverrideLine(("K=" + value.substr(2)).c_str(), &out);
    ASSERT_EQ(OVERRIDE_ENTRY, out.kind);
    EXPECT_EQ(value.substr(2), out.value);
}

TEST(OverrideLines, LongerTextIsCutAtTheLineSize)
{
    // more than a piece of fgets holds: only the first 127 characters count
    OverrideLine out;
    // With 127 characters counting, "Key=" takes 4 and leaves INI_LINE_SIZE - 1 - 4 v's, that is
    // 123.
    ParseOverrideLine(("Key=" + std::string(300, 'v')).c_str(), &out);
    ASSERT_EQ(OVERRIDE_ENTRY, out.kind);
    EXPECT_EQ(std::string(INI_LINE_SIZE - 1 - 4, 'v'), out.value);

    // 200 K's put the '=' at index 200, beyond the characters read, so the line counts as having
    // no '=' at all.
    ParseOverrideLine((std::string(200, 'K') + "=v").c_str(), &out);
    EXPECT_EQ(OVERRIDE_NO_EQUALS, out.kind) << "the '=' lies past the line size";
}

// A line (or a piece of one) of an older settings file, and how it is written out.
struct RenameCase {
    std::string line;
    std::string expected;
};

// A found "[vqel]" or "[vqelw]", in any letter case, becomes lower case without its 'v', plus a
// trailing blank. The line keeps its length, so the rename happens in place. Names with inner
// blanks, extra letters or no closing bracket stay as they are.
static const RenameCase RenameCases[] = {
    {"[vqel]\n", "[qel] \n"},
    {"[VQEL]\n", "[qel] \n"},
    {"[VQELW]\n", "[qelw] \n"},
    {"[vQeLw]", "[qelw] "},
    {"[vqel]", "[qel] "},
    {"[vqelw]", "[qelw] "},
    {"Comment=see [vqel] notes\n", "Comment=see [qel]  notes\n"},
    {"x[vqel]", "x[qel] "},
    {"x[vqelw]", "x[qelw] "},
    // only the first match in a line
    {"[vqel] and [vqelw]\n", "[qel]  and [vqelw]\n"},
    {"[vqelw] then [vqel]\n", "[qelw]  then [vqel]\n"},
    // not the old names
    {"", ""},
    {"\n", "\n"},
    {"[vqe]", "[vqe]"},
    {"[vqel", "[vqel"},
    {"x[vqelw", "x[vqelw"},
    {"[qel]\n", "[qel]\n"},
    {"[QELW]\n", "[QELW]\n"},
    {"[vqelx]\n", "[vqelx]\n"},
    {"[ vqel ]\n", "[ vqel ]\n"},
    {"[vqel ]\n", "[vqel ]\n"},
    // the end of a full 127-character piece
    {std::string(121, 'a') + "[vqel]", std::string(121, 'a') + "[qel] "},
    {std::string(120, 'a') + "[VQELW]", std::string(120, 'a') + "[qelw] "},
    {std::string(121, 'a') + "[vqelw", std::string(121, 'a') + "[vqelw"},
};

// 121 a's plus "[vqel]" fill a 127-character piece exactly, so a name ending at the last character
// is still found; the same piece with "[vqelw" lacks its bracket and stays.
TEST(OldSettingsLines, FirstOldSectionNameRenamedInPlace)
{
    for (const RenameCase &c : RenameCases) {
        SCOPED_TRACE("line '" + c.line + "'");
        // The buffer has 8 spare bytes beyond a full piece, all '#', so a write past the
        // terminator shows even when the text reaches the end of the piece.
        ASSERT_LT(c.line.size(), (size_t)INI_LINE_SIZE);
        char buffer[INI_LINE_SIZE + 8];
        memset(buffer, '#', sizeof buffer);
        memcpy(buffer, c.line.c_str(), c.line.size() + 1);
        bool renamed = RenameOldSectionHeader(buffer);
        EXPECT_EQ(c.expected, buffer);
        // The result must be true exactly when the text changed, so a caller can tell whether a
        // header was renamed.
        EXPECT_EQ(c.expected != c.line, renamed);
        // nothing behind the terminator is touched
        EXPECT_EQ(std::string(sizeof buffer - c.line.size() - 1, '#'),
                  std::string(buffer + c.line.size() + 1, sizeof buffer - c.line.size() - 1));
    }
}
