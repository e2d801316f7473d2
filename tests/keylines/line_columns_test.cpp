// The key and group lines read back by their columns: where a column begins, the status
// field and its old statuses, the cut before the expiry column, and group lines with their
// names.
#include <string>
#include <gtest/gtest.h>
#include "group_builder.h"
#include "keylines/line_columns.h"

TEST(LineColumnsTest, TabFieldStart)
{
    struct {
        const char *line;
        int n;
        size_t start;
    } cases[] = {
        {"", 1, 0},
        {"abc", 1, 3},        // fewer tabs: the line's length
        {"a\tb", 1, 2},
        {"a\tb", 2, 3},
        {"\t\t\t", 3, 3},
        {"\t\t\tgroup \tFriends", 3, 3},
        {"\t\t\tgroup \tFriends", 4, 10},
        {"0x12345678\t1024\t2001/02/03\tes  20\tAlice\tNever", 5, 40},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TabFieldStart(c.line, c.n), c.start) << "\"" << c.line << "\", " << c.n;
}

TEST(LineColumnsTest, OldStatusesAreExactAndInsideTheLine)
{
    struct {
        std::string line;
        bool hasField, old;
    } cases[] = {
        {gb::KeyLine("0x1", "u", "exp"), true, true},
        {gb::KeyLine("0x1", "u", "rev"), true, true},
        {gb::KeyLine("0x1", "u", "rem"), true, true},
        {gb::KeyLine("0x1", "u", "dis"), true, true},
        {gb::KeyLine("0x1", "u", " 20"), true, false},
        {gb::KeyLine("0x1", "u", "   "), true, false},
        {gb::KeyLine("0x1", "u", "EXP"), true, false},    // case counts
        {gb::KeyLine("0x1", "u", "ex"), true, false},     // "ex\tu": no old code
        {"0x1\t1024\t2001/02/03\tes ex", false, false},   // the line ends inside the field
        {"0x1\t1024\t2001/02/03\tes exp", true, true},    // ... or just after it
        {gb::ContinuationLine("Alice"), true, false},     // "ice"
        {gb::ContinuationLine("Al"), false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(StatusField(c.line.c_str()) != nullptr, c.hasField);
        EXPECT_EQ(HasOldStatus(c.line.c_str()), c.old);
    }
}

TEST(LineColumnsTest, CutBeforeExpiryCutsAtTheFifthTabOnly)
{
    struct {
        std::string line, cut;
    } cases[] = {
        {gb::KeyLine("0x12345678", "Alice"), "0x12345678\t1024\t2001/02/03\tes    \tAlice"},
        {"a\tb\tc\td\te\t", "a\tb\tc\td\te"},
        {"a\tb\tc\td\t", "a\tb\tc\td\t"},   // no fifth tab: kept whole
        {"no tabs", "no tabs"},
        {"", ""},
    };
    for (const auto &c : cases) {
        std::string line = c.line;
        size_t length = CutBeforeExpiry(&line[0]);
        EXPECT_EQ(std::string(line.c_str()), c.cut) << c.line;
        EXPECT_EQ(length, c.cut.size()) << c.line;
    }
}

TEST(LineColumnsTest, GroupLinesAndTheirNames)
{
    EXPECT_TRUE(IsDetailsGroupLine(gb::GroupLine("Friends").c_str()));
    EXPECT_TRUE(IsDetailsGroupLine(gb::GroupLine("Friends", true).c_str()));
    EXPECT_FALSE(IsDetailsGroupLine(gb::KeyLine("0x1", "group").c_str()));
    EXPECT_FALSE(IsDetailsGroupLine(gb::ContinuationLine("group").c_str()));
    EXPECT_STREQ(DetailsGroupName(gb::GroupLine("Old friends", true).c_str()), "Old friends");
    EXPECT_STREQ(DetailsGroupName("\t\t\tgroup"), "");
    EXPECT_STREQ(ShortGroupName(gb::ShortGroupLine("Friends").c_str()), "Friends");
    EXPECT_STREQ(ShortGroupName("group \ta\tb"), "b");  // the text after the last tab
    EXPECT_STREQ(ShortGroupName("no tab"), "no tab");
}
