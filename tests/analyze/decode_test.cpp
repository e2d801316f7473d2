// The first-byte classification and the Base64 line decoder of an armoured body.
#include <string.h>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "qelw2x_32.h"
#include "analyze/analyze.h"

struct TagCase {
    unsigned char byte;
    int expected;
};

// Only a byte with bit 7 set and bit 6 clear is a tag, and its bits 5 to 2 give the type, 0x85
// (1000 0101) giving type 1: types 1 and 9 are encrypted, 2 and 8 signed, 5 and 6 keys, and the
// other types here give nothing.
TEST(PacketTag, TypeBitsDecide)
{
    const TagCase cases[] = {
        {0x85, QEL_ANALYZE_ENCRYPTED},  // type 1, public-key encrypted session key
        {0x84, QEL_ANALYZE_ENCRYPTED},
        {0xA6, QEL_ANALYZE_ENCRYPTED},  // type 9, conventionally encrypted data
        {0x89, QEL_ANALYZE_SIGNED},     // type 2, signature
        {0xA3, QEL_ANALYZE_SIGNED},     // type 8, compressed data
        {0x95, QEL_ANALYZE_KEY},        // type 5, secret key
        {0x99, QEL_ANALYZE_KEY},        // type 6, public key
        {0x90, QEL_ANALYZE_NOTHING},    // type 4
        {0xB4, QEL_ANALYZE_NOTHING},    // type 13, user ID
        {0xC1, QEL_ANALYZE_NOTHING},    // bit 6 set: the type is 16
        {0xC5, QEL_ANALYZE_NOTHING},    // bit 6 with type 1's bits
        {0x80, QEL_ANALYZE_NOTHING},
        {0xFF, QEL_ANALYZE_NOTHING},
        {0x05, QEL_ANALYZE_NOTHING},    // type 1's bits without the tag bit
        {0x00, QEL_ANALYZE_NOTHING},
    };
    for (const TagCase &c : cases)
        EXPECT_EQ(ClassifyPacketTag(c.byte), c.expected) << "byte 0x" << std::hex << (int)c.byte;
}

// Every tag with length bits 00, from 0x80 to 0xFC, is compared with the same tag carrying length
// bits 1 to 3: 32 tags, 96 comparisons.
TEST(PacketTag, LengthBitsNeverMatter)
{
    for (int tag = 0x80; tag < 0x100; tag += 4)
        for (int lengthBits = 1; lengthBits < 4; lengthBits++)
            EXPECT_EQ(ClassifyPacketTag((unsigned char)(tag | lengthBits)), ClassifyPacketTag((unsigned char)tag))
                << "byte 0x" << std::hex << (tag | lengthBits);
}

// bytes is compared only when ok is true; a refused line is checked by its result alone.
struct DecodeCase {
    const char *name;
    std::string line;
    bool ok;
    std::vector<unsigned char> bytes;
};

// A line decodes only whole: groups of four characters, padding only in the last group as "==" or
// "=" or their quoted forms "=3D=3D" and "=3D", in capitals and not mixed with a plain "=", the
// bits under the padding zero, and no character outside the alphabet, line feed and carriage
// return included. An empty line decodes to no bytes.
static const DecodeCase DecodeCases[] = {
    {"empty line", "", true, {}},
    {"three bytes", "hQEM", true, {0x85, 0x01, 0x0C}},
    {"two groups", "TWFuTWFu", true, {'M', 'a', 'n', 'M', 'a', 'n'}},
    {"two pad characters", "hQ==", true, {0x85}},
    {"two pad characters, quoted", "hQ=3D=3D", true, {0x85}},
    {"one pad character", "hQE=", true, {0x85, 0x01}},
    {"one pad character, quoted", "hQE=3D", true, {0x85, 0x01}},
    {"padding after a whole group", "TWFuTQ==", true, {'M', 'a', 'n', 'M'}},
    {"the ends of the alphabet", "AAAA////+++9", true, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFB, 0xEF, 0xBD}},
    {"digits", "0189", true, {0xD3, 0x5F, 0x3D}},

    {"one character", "h", false, {}},
    {"a group cut short", "hQE", false, {}},
    {"a second group cut short", "hQEMhQ", false, {}},
    {"pad where the second character goes", "h===", false, {}},
    {"pad first", "=QEM", false, {}},
    {"one pad character where two belong", "hQ=M", false, {}},
    {"three pad characters", "hQ===", false, {}},
    {"padding in the middle", "hQ==hQEM", false, {}},
    {"one pad character in the middle", "hQE=hQEM", false, {}},
    {"something after quoted padding", "hQ=3D=3Dx", false, {}},
    {"quoted padding in small letters", "hQ=3d=3d", false, {}},
    {"plain and quoted padding mixed", "hQ==3D", false, {}},
    {"two pad characters after a third", "hQE==", false, {}},
    {"bits left under two pad characters", "hR==", false, {}},
    {"bits left under one pad character", "hQF=", false, {}},
    {"a blank", "hQ EM", false, {}},
    {"a dash", "hQ-M", false, {}},
    {"a line feed", "hQEM\n", false, {}},
    {"a carriage return", "hQEM\r", false, {}},
    {"a byte above 127", "hQ\xC1M", false, {}},
    {"a NUL byte", std::string("hQ\0M", 4), false, {}},
};

TEST(DecodeBase64Line, DecodesOrRefusesTheWholeLine)
{
    for (const DecodeCase &c : DecodeCases) {
        SCOPED_TRACE(c.name);
        unsigned char out[DECODED_LINE_MAX];
        // 0xEE and 999 make any byte or count the decoder failed to set show up as a mismatch.
        memset(out, 0xEE, sizeof out);
        size_t decoded = 999;
        ASSERT_EQ(DecodeBase64Line(c.line.data(), c.line.size(), out, sizeof out, &decoded), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::vector<unsigned char>(out, out + decoded), c.bytes);
        }
    }
}

// The longest whole-group piece fills 186 bytes of the buffer, and a buffer too small for a
// line refuses it without writing past its end.
TEST(DecodeBase64Line, StaysInsideTheOutputBuffer)
{
    std::string line;
    // LINE_PIECE_MAX / 4 groups of four characters; the expected 186 bytes are 62 groups of 3.
    for (int i = 0; i < LINE_PIECE_MAX / 4; i++)
        line += "hQEM";
    unsigned char out[DECODED_LINE_MAX + 4];
    memset(out, 0xEE, sizeof out);
    size_t decoded = 0;
    ASSERT_TRUE(DecodeBase64Line(line.data(), line.size(), out, DECODED_LINE_MAX, &decoded));
    EXPECT_EQ(decoded, 186u);
    // The last group's third byte, 0x0C, sits at 185; from 186 on, through the four spare bytes
    // past DECODED_LINE_MAX, nothing may change.
    EXPECT_EQ(out[185], 0x0C);
    for (size_t i = 186; i < sizeof out; i++)
        EXPECT_EQ(out[i], 0xEE) << "byte " << i;

    // Each room is below the 186 bytes the line needs, 185 by one byte; after a refusal only the
    // bytes from room on are checked.
    const size_t rooms[] = {0, 1, 2, 185};
    for (size_t room : rooms) {
        memset(out, 0xEE, sizeof out);
        EXPECT_FALSE(DecodeBase64Line(line.data(), line.size(), out, room, &decoded)) << room;
        for (size_t i = room; i < sizeof out; i++)
            ASSERT_EQ(out[i], 0xEE) << "room " << room << ", byte " << i;
    }
    // a padded group needs only its own bytes
    EXPECT_TRUE(DecodeBase64Line("hQ==", 4, out, 1, &decoded));
    // A one-byte room is enough for "hQ==", so room is held against the bytes each group yields,
    // not three per group.
    EXPECT_EQ(decoded, 1u);
}
