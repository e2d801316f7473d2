// Group records: reading every form of damage, writing, definitions built in memory, and
// the name table.
#include <stdio.h>
#include <string.h>
#include <string>
#include <windows.h>
#include <gtest/gtest.h>
#include "groupfile/group_file.h"
#include "groupfile/name_table.h"
#include "group_builder.h"
#include "iat_patch.h"
#include "temp_dir.h"

using gb::Bytes;

// Appends the parts in order into one buffer, so damage can be placed right after well-formed
// records.
static Bytes Cat(const std::vector<Bytes> &parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds a 'P','G' record, the kind that the one-header case spells out byte by byte.
static Bytes Header(const std::string &name) { return gb::Record('P', 'G', name); }

// What a reader gives for some bytes: the texts of the records read, then how it ended.
struct ReadCase {
    const char *name;
    Bytes bytes;
    std::vector<std::string> texts;
    GroupRead end;
};

static std::vector<ReadCase> ReadCases()
{
    // The 16-bit little-endian length counts the whole record: 2 length bytes, 2 kind bytes, 3
    // text bytes and the terminator make 8.
    Bytes abc = {0x08, 0x00, 'P', 'G', 'a', 'b', 'c', 0x00};
    // The longest text a record may carry; the "length 357" case below is one byte longer: 2 + 2 +
    // 352 + 1.
    Bytes longest = Header(std::string(GROUP_TEXT_MAX, 'n'));
    return {
        {"empty file", {}, {}, GROUP_READ_END},
        {"one header, as the format shows it", abc, {"abc"}, GROUP_READ_END},
        {"two records", Cat({abc, gb::Record('M', 'K', "key")}), {"abc", "key"}, GROUP_READ_END},
        {"an empty text (length 5)", gb::RawRecord(5, 'P', 'G', ""), {""}, GROUP_READ_END},
        {"the longest record (356)", longest, {std::string(GROUP_TEXT_MAX, 'n')}, GROUP_READ_END},
        {"one byte of a length", {0x08}, {}, GROUP_READ_DAMAGED},
        {"a stray byte after a record", Cat({abc, {0x05}}), {"abc"}, GROUP_READ_DAMAGED},
        {"length 0", {0x00, 0x00, 'P', 'G'}, {}, GROUP_READ_DAMAGED},
        {"length 2: no kind", {0x02, 0x00}, {}, GROUP_READ_DAMAGED},
        {"length 4: no terminator", {0x04, 0x00, 'P', 'G'}, {}, GROUP_READ_DAMAGED},
        {"length 357", gb::RawRecord(357, 'P', 'G', std::string(352, 'n')), {}, GROUP_READ_DAMAGED},
        {"length 0xFFFF (-1 signed)", gb::RawRecord(0xFFFF, 'P', 'G', "abc"), {}, GROUP_READ_DAMAGED},
        {"length 0x8005 (negative)", gb::RawRecord(0x8005, 'P', 'G', ""), {}, GROUP_READ_DAMAGED},
        {"bytes end before the length", Cat({abc, {0x08, 0x00, 'M', 'K', 'a'}}), {"abc"}, GROUP_READ_DAMAGED},
        {"a length that claims more than there is", gb::RawRecord(20, 'P', 'G', "abc"), {}, GROUP_READ_DAMAGED},
        {"last byte not zero: taken as the terminator", {0x08, 0x00, 'P', 'G', 'a', 'b', 'c', 'd'}, {"abc"},
         GROUP_READ_END},
        {"a zero inside the text ends it", {0x08, 0x00, 'P', 'G', 'a', 0x00, 'c', 0x00}, {"a"}, GROUP_READ_END},
    };
}

// Reads all records; every read after the end gives the end again.
static void ExpectReads(GroupReader *reader, const ReadCase &c)
{
    // One reader is reused across the cases, so each case must start it afresh before it gets
    // here.
    GroupRec rec;
    std::vector<std::string> texts;
    GroupRead how;
    while ((how = ReadGroupRec(&rec, reader)) == GROUP_READ_RECORD) {
        texts.push_back(rec.Text);
        // Caps the loop so a reader that never ends fails instead of hanging; 100 is exactly the
        // record count of the block test below. The assert returns only from this helper.
        ASSERT_LE(texts.size(), 100u);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(how, c.end);
    // A second read after the end must repeat the same result, whether clean or damaged.
    EXPECT_EQ(ReadGroupRec(&rec, reader), c.end) << "the end stays the end";
}

TEST(GroupRecordTest, ReadsFromMemoryTellCleanEndsFromDamage)
{
    GroupReader reader;
    for (const ReadCase &c : ReadCases()) {
        SCOPED_TRACE(c.name);
        // Re-points the reused reader at this case's bytes, so no state carries over from the last
        // case.
        GroupReaderFromMemory(&reader, c.bytes.data(), c.bytes.size());
        ExpectReads(&reader, c);
    }
}

TEST(GroupRecordTest, ReadsFromAStreamTellCleanEndsFromDamage)
{
    TempDir dir;
    GroupReader reader;
    for (const ReadCase &c : ReadCases()) {
        SCOPED_TRACE(c.name);
        // Every case is written under the same name, each write replacing the bytes of the one
        // before.
        FILE *f = fopen(dir.Write("case", c.bytes).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        GroupReaderFromStream(&reader, f);
        ExpectReads(&reader, c);
        fclose(f);
    }
}

// Records that straddle the reader's blocks arrive whole, and damage behind them is seen.
TEST(GroupRecordTest, RecordsAcrossBlocksOfAStream)
{
    gb::GroupFile file;
    std::vector<std::string> texts;
    for (int i = 0; i < 100; i++) {
        // Text lengths vary with i % 7, so record edges fall at shifting offsets within the
        // reader's blocks and some records straddle two blocks.
        texts.push_back(std::to_string(i) + std::string(250 + i % 7, 'x'));
        file.Key(texts.back());
    }
    // At least three block boundaries must lie inside the file, or the test would not cross blocks
    // at all.
    ASSERT_GT(file.bytes().size(), 3u * GROUP_READ_BLOCK);
    TempDir dir;
    for (bool damaged : {false, true}) {
        // Dropping the final byte leaves the last record one byte short. So all but the last text
        // are read, and the end is damage.
        Bytes bytes = damaged ? file.Truncated(file.bytes().size() - 1) : file.bytes();
        FILE *f = fopen(dir.Write("big", bytes).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        GroupReader reader;
        GroupReaderFromStream(&reader, f);
        ReadCase expected = {"", {}, texts, damaged ? GROUP_READ_DAMAGED : GROUP_READ_END};
        if (damaged)
            expected.texts.pop_back();
        ExpectReads(&reader, expected);
        fclose(f);
    }
}

// A stream whose reads fail: fread gives the bytes of its script once, then nothing, and
// ferror says the stream failed. Patched into this program's imports, where the library is.
static gb::Bytes FreadScript;
// Copies the smaller of the script and the request, then empties the script, so every later call
// gives 0 bytes. Example: a 5-byte script with size 1 and n 4096 copies 5 and returns 5.
static size_t __cdecl FailingFread(void *to, size_t size, size_t n, FILE *)
{
    size_t bytes = FreadScript.size() < size * n ? FreadScript.size() : size * n;
    memcpy(to, FreadScript.data(), bytes);
    FreadScript.clear();
    return bytes / size;
}
// Reports a failed stream on every call, so a short read can never pass for end of file.
static int __cdecl FailedStream(FILE *) { return 1; }

// A read error is damage, not the end of the file, even where a record would end.
TEST(GroupRecordTest, AStreamReadErrorIsDamage)
{
    TempDir dir;
    Bytes abc = Header("abc");
    struct {
        const char *name;
        Bytes delivered;
        std::vector<std::string> texts;
    } cases[] = {
        {"nothing read", {}, {}},
        {"a whole record, then the error", abc, {"abc"}},
        {"half a record", Bytes(abc.begin(), abc.begin() + 5), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The real file holds two whole records and would read cleanly. Any damage seen must come
        // from the patched fread and ferror.
        FILE *f = fopen(dir.Write("groups", Cat({abc, abc})).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        GroupReader reader;
        GroupReaderFromStream(&reader, f);
        // Set before the patches take hold, so the reader's first fread delivers exactly these
        // bytes.
        FreadScript = c.delivered;
        {
            // The patches are confined to this block, around the reads alone, and are checked to
            // have taken hold before the reader runs.
            ImportPatch readPatch(GetModuleHandleA(NULL), "msvcrt.dll", "fread", (void *)&FailingFread);
            ImportPatch errorPatch(GetModuleHandleA(NULL), "msvcrt.dll", "ferror", (void *)&FailedStream);
            ASSERT_TRUE(readPatch.ok() && errorPatch.ok());
            ExpectReads(&reader, {c.name, {}, c.texts, GROUP_READ_DAMAGED});
        }
        fclose(f);
    }
}

TEST(GroupRecordTest, WritingSetsTheLengthFromTheText)
{
    TempDir dir;
    std::string path = dir.File("out");
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    GroupRec rec;
    SetGroupRec(&rec, 'P', 'G', "abc");
    // 2 length bytes + 2 kind bytes + "abc" + terminator gives 8.
    EXPECT_EQ(GroupRecLength(&rec), 8u);
    EXPECT_TRUE(WriteGroupRec(&rec, f));
    // a text changed in place (shorter) is written with its new length
    SetGroupRec(&rec, 'M', 'K', "longer text");
    // Cutting the text to "long" in place shows the length is measured at write time: 2 + 2 + 4 +
    // 1 = 9, not the length of "longer text".
    rec.Text[4] = '\0';
    EXPECT_TRUE(WriteGroupRec(&rec, f));
    // a text longer than a record holds is cut
    SetGroupRec(&rec, 'M', 'K', std::string(400, 't').c_str());
    // A 400-byte text is cut to GROUP_TEXT_MAX, which makes the record the full GROUP_REC_SIZE.
    EXPECT_EQ(GroupRecLength(&rec), (size_t)GROUP_REC_SIZE);
    EXPECT_TRUE(WriteGroupRec(&rec, f));
    fclose(f);
    Bytes expected = Cat({{0x08, 0x00, 'P', 'G', 'a', 'b', 'c', 0x00}, gb::Record('M', 'K', "long"),
                          gb::Record('M', 'K', std::string(GROUP_TEXT_MAX, 't'))});
    EXPECT_EQ(ReadWholeFile(path), std::string(expected.begin(), expected.end()));
}

TEST(GroupRecordTest, DefinitionsAreRecordsBackToBack)
{
    GroupDef def;
    GroupDefStart(&def);
    std::string member = gb::KeyLine("0x12345678", "Alice");
    EXPECT_TRUE(GroupDefAdd(&def, 'P', 'G', "Friends"));
    for (int i = 0; i < 20; i++)  // past the first block
        EXPECT_TRUE(GroupDefAdd(&def, 'M', 'K', member.c_str()));
    // The 500-byte text must come out cut to GROUP_TEXT_MAX, as the expected record below shows.
    EXPECT_TRUE(GroupDefAdd(&def, 'M', 'G', std::string(500, 'g').c_str()));
    gb::GroupFile expected;
    expected.Header("Friends");
    for (int i = 0; i < 20; i++)
        expected.Key(member);
    expected.Rec('M', 'G', std::string(GROUP_TEXT_MAX, 'g'));
    EXPECT_FALSE(def.failed);
    // The definition's buffer must equal, byte for byte, the same records built by the file
    // builder.
    EXPECT_EQ(std::string(def.bytes, def.bytes + def.used), expected.text());
    GroupDefFree(&def);
    // After freeing, the used count is back to zero.
    EXPECT_EQ(def.used, 0u);
}

// ---- the name table ----

TEST(NameTableTest, FindsWhatWasAddedAndKeepsTheFirstValue)
{
    NameTable table;
    ASSERT_TRUE(NameTableStart(&table, 0));
    EXPECT_EQ(NameTableFind(&table, "a"), NAME_ABSENT);
    // Add returns the value held for the name: the given one when the name is new, the first one
    // when it is already there.
    EXPECT_EQ(NameTableAdd(&table, "Friends", 1), 1);
    EXPECT_EQ(NameTableAdd(&table, "friends", 2), 2);  // case counts
    EXPECT_EQ(NameTableAdd(&table, "Friends", 3), 1);  // the first stays
    // An empty name is a key of its own, distinct from every other name.
    EXPECT_EQ(NameTableAdd(&table, "", 4), 4);
    EXPECT_EQ(NameTableFind(&table, "Friends"), 1);
    EXPECT_EQ(NameTableFind(&table, "friends"), 2);
    EXPECT_EQ(NameTableFind(&table, ""), 4);
    EXPECT_EQ(NameTableFind(&table, "Friend"), NAME_ABSENT);
    // The repeated "Friends" adds no entry, so four adds leave three names.
    EXPECT_EQ(table.count, 3u);
    NameTableFree(&table);
}

// Names in sorted order, the case that makes the record list's tree a chain.
TEST(NameTableTest, ManySortedNamesGrowTheTable)
{
    std::vector<std::string> names;
    for (int i = 0; i < 20000; i++) {
        char name[16];
        // Zero padding makes the names sort in numeric order, so they are added already sorted.
        snprintf(name, sizeof name, "g%05d", i);
        names.push_back(name);
    }
    NameTable table;
    ASSERT_TRUE(NameTableStart(&table, 4));
    for (int i = 0; i < (int)names.size(); i++)
        ASSERT_EQ(NameTableAdd(&table, names[i].c_str(), i), i);
    for (int i = 0; i < (int)names.size(); i++)
        ASSERT_EQ(NameTableFind(&table, names[i].c_str()), i);
    // One past the last name added, and close in spelling to them, yet still absent.
    EXPECT_EQ(NameTableFind(&table, "g20000"), NAME_ABSENT);
    // After all the growth, the table is at most half full.
    EXPECT_LE(table.count * 2, table.capacity);
    NameTableFree(&table);
}
