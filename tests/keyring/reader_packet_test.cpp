// The keyring packet reader at the packet level: headers in every length form, the
// look-ahead, and keys read alike whatever form their packets take and wherever a block
// boundary of the stream falls.
#include <string.h>
#include "keyring_fixture.h"

using kb::Bytes;
using kb::Keyring;
using kb::KeyPacket;

// ---- packet headers and the look-ahead ----

// Each case is followed in the file by a signature header of length 0, which a successful
// read must reach next: the header takes exactly its own bytes.
struct HeaderCase {
    const char *name;
    Bytes bytes;
    int result;
    uint32_t type;
    uint32_t length;
};

static const HeaderCase HeaderCases[] = {
    {"one-byte length 0xB4 is 180", {0xB4, 0xB4}, READ_OK, PKT_USER_ID, 180},
    {"two-byte length 0x01 0x00 is 256", {0x99, 0x01, 0x00}, READ_OK, PKT_PUBLIC_KEY, 256},
    {"four-byte length, most significant first", {0x9A, 0x00, 0x01, 0x02, 0x03}, READ_OK, PKT_PUBLIC_KEY, 0x00010203},
    {"four-byte length is unsigned", {0x9A, 0xFF, 0xFF, 0xFF, 0xFE}, READ_OK, PKT_PUBLIC_KEY, 0xFFFFFFFE},
    {"bits 6 and 7 are not examined", {0x34, 0x05}, READ_OK, PKT_USER_ID, 5},
    {"bit 6 alone", {0x74, 0x05}, READ_OK, PKT_USER_ID, 5},
    {"type 0", {0x80, 0x00}, READ_OK, 0, 0},
    {"type 15", {0xBC, 0x07}, READ_OK, 15, 7},
    {"length form 3 keeps the type", {0xB7, 0x01}, READ_BAD_FORM, PKT_USER_ID, 0},
    {"no length byte keeps the type", {0xB4}, READ_BAD_LENGTH, PKT_USER_ID, 0},
    {"two-byte length cut short", {0x99, 0x01}, READ_BAD_LENGTH, PKT_PUBLIC_KEY, 0},
    {"four-byte length cut short", {0x9A, 0x00, 0x00, 0x01}, READ_BAD_LENGTH, PKT_PUBLIC_KEY, 0},
    // the newer form: tag 0xC0 | type, then one, two or five length bytes
    {"newer form, one byte", {0xCD, 0xBF}, READ_OK, PKT_USER_ID, 191},
    {"newer form, two bytes, the smallest", {0xC6, 0xC0, 0x00}, READ_OK, PKT_PUBLIC_KEY, 192},
    {"newer form, two bytes, 1,000", {0xD1, 0xC3, 0x28}, READ_OK, 17, 1000},
    {"newer form, two bytes, the largest", {0xC6, 0xDF, 0xFF}, READ_OK, PKT_PUBLIC_KEY, 8383},
    {"newer form, five bytes", {0xC5, 0xFF, 0x00, 0x01, 0x02, 0x03}, READ_OK, PKT_SECRET_KEY, 0x00010203},
    {"newer form, type 63", {0xFF, 0x00}, READ_OK, 63, 0},
    {"newer form, a partial length ends as form 3 does", {0xD1, 0xE9}, READ_BAD_FORM, 17, 0},
    {"newer form, the last partial length", {0xCB, 0xFE}, READ_BAD_FORM, 11, 0},
    {"newer form, no length byte", {0xCD}, READ_BAD_LENGTH, PKT_USER_ID, 0},
    {"newer form, two-byte length cut short", {0xCD, 0xC5}, READ_BAD_LENGTH, PKT_USER_ID, 0},
    {"newer form, five-byte length cut short", {0xCD, 0xFF, 0x00, 0x00, 0x01}, READ_BAD_LENGTH, PKT_USER_ID, 0},
};

TEST_F(ReaderTest, PacketHeaderGivesTypeAndLengthInEveryForm)
{
    for (const HeaderCase &c : HeaderCases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.bytes;
        if (c.result == READ_OK)
            file.insert(file.end(), {0x88, 0x00});
        Open(file);
        uint32_t type = 0xEEEE, length = 0xEEEE;
        ASSERT_EQ(ReadPacketHeader(&type, &length), c.result);
        EXPECT_EQ(type, c.type);
        if (c.result != READ_OK)
            continue;
        EXPECT_EQ(length, c.length);
        ASSERT_EQ(ReadPacketHeader(&type, &length), READ_OK) << "the header took more or less than its bytes";
        EXPECT_EQ(type, (uint32_t)PKT_SIGNATURE);
        EXPECT_EQ(length, 0u);
    }
}

TEST_F(ReaderTest, PacketHeaderAtTheEndGivesEight)
{
    Open(Bytes{});
    uint32_t type, length;
    EXPECT_EQ(ReadPacketHeader(&type, &length), READ_END);
}

TEST_F(ReaderTest, PeekShowsTheNextTypeWithoutTakingIt)
{
    Open(Bytes{0xB4, 0x00, 0xB0, 0x00});
    uint32_t type = 0, length = 0;
    ASSERT_EQ(PeekPacketType(&type), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_USER_ID);
    ASSERT_EQ(PeekPacketType(&type), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_USER_ID) << "a second peek sees the same packet";
    ASSERT_EQ(ReadPacketHeader(&type, &length), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_USER_ID);
    ASSERT_EQ(PeekPacketType(&type), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_TRUST);
    ASSERT_EQ(ReadPacketHeader(&type, &length), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_TRUST);
    EXPECT_EQ(PeekPacketType(&type), READ_END);
    EXPECT_EQ(PeekPacketType(&type), READ_END);
    EXPECT_EQ(ReadPacketHeader(&type, &length), READ_END);
}

// ---- whole keys across length forms and block boundaries ----

TEST_F(ReaderTest, PacketsInEveryLengthFormReadAlike)
{
    const kb::LengthForm forms[] = {kb::ONE_BYTE, kb::TWO_BYTES, kb::FOUR_BYTES, kb::NEW_ONE_BYTE, kb::NEW_FIVE_BYTES};
    for (kb::LengthForm form : forms) {
        SCOPED_TRACE("length form " + std::to_string((int)form));
        KeyPacket spec = MakeKey(0x12340000u + form);
        spec.bits = 512;  // a body that fits a one-byte length
        Open(Keyring().Key(spec, form).Packet(kb::TRUST, {0x20}, form)
                 .UserId("formed", form).Packet(kb::SIGNATURE, kb::SignatureBody(0x10, 0xABCD), form)
                 .Key(MakeKey(0x77777777)).UserId("next"));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_EQ(KeyRec.KeyId, kb::KeyIdText(spec.keyId));
        EXPECT_EQ(KeyRec.Trust, 0x20u);
        EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"formed"});
        ASSERT_NE(KeyRec.UserIds->Sigs, nullptr);
        EXPECT_STREQ(KeyRec.UserIds->Sigs->SignerKeyId, "0x0000ABCD");
        FreeKey();
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_STREQ(KeyRec.KeyId, "0x77777777");
        FreeKey();
    }
}

// One line per field of the current key, user ID and signature, to compare whole keys.
static std::string DescribeKey()
{
    std::string d = std::to_string(KeyRec.PacketType) + " " + KeyRec.KeyId + " " + KeyRec.Created + " " +
                    std::to_string(KeyRec.Bits) + " alg " + std::to_string(KeyRec.Algorithm) + " trust " +
                    std::to_string(KeyRec.Trust) + " revoked " + std::to_string(KeyRec.Revoked) + "\n";
    for (const UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId) {
        d += "  uid [" + std::string(u->Text) + "] trust " + std::to_string(u->Trust) + "\n";
        for (const SigRec *s = u->Sigs; s; s = s->NextSig)
            d += "    sig " + std::string(s->SignerKeyId) + " class " + std::to_string(s->SigClass) +
                 " trust " + std::to_string(s->Trust) + "\n";
    }
    return d;
}

// A key of every kind of packet, that a block boundary can fall anywhere into; its packets
// in the header form given, but for one user ID whose length is always four bytes.
static Keyring ProbeKey(int form)
{
    KeyPacket spec;
    spec.keyId = 0x9B0BE0FF;
    spec.bits = 256;
    spec.validityDays = 400;
    Keyring ring;
    ring.HeaderForm(form).Key(spec).Trust(0x21).Revocation(0x0C0C0C0C).Trust(0x22)
        .UserId("Probe <probe@example.org>").Trust(0x05)
        .Sig(0x10, 0xCAFE0001).Trust(0x06).Sig(0x30, 0xCAFE0002)
        .UserId("Probe, second", kb::FOUR_BYTES).Sig(0x11, 0xCAFE0003).Trust(0x07);
    return ring;
}

// A key whose packets come to exactly `size` bytes (at least 200): the body carries
// further key material, which the reader passes over.
static Bytes FillerKey(size_t size)
{
    KeyPacket spec;
    spec.keyId = 0xF111E700;
    Bytes body = kb::KeyBody(spec);
    Bytes uid = kb::Packet(kb::USER_ID, Bytes{'f'});
    size_t header = 5;  // four-byte length form
    body.resize(size - header - uid.size(), 0xEE);
    Bytes out = kb::Packet(kb::PUBLIC_KEY, body, kb::FOUR_BYTES);
    out.insert(out.end(), uid.begin(), uid.end());
    return out;
}

TEST_F(ReaderTest, KeyIsReadAlikeWhereverABlockBoundaryFallsIntoIt)
{
    Open(ProbeKey(kb::SMALLEST));
    ASSERT_EQ(ReadNextKey(), READ_OK);
    const std::string expected = DescribeKey();
    FreeKey();

    const size_t boundaries[] = {512, 4096, 65536};
    for (int form : {kb::SMALLEST, kb::NEW_FIVE_BYTES}) {
        for (size_t boundary : boundaries) {
            Keyring probe = ProbeKey(form);
            for (size_t s = 0; s <= probe.bytes().size(); s++) {
                SCOPED_TRACE("form " + std::to_string(form) + ", boundary " + std::to_string(boundary) + ", " +
                             std::to_string(s) + " bytes into the key");
                Keyring ring;
                ring.Raw(FillerKey(boundary - s)).Raw(probe.bytes()).Key(MakeKey(0x7A117A11)).UserId("tail");
                Open(ring);
                ASSERT_EQ(ReadNextKey(), READ_OK);
                ASSERT_STREQ(KeyRec.KeyId, "0xF111E700");
                FreeKey();
                ASSERT_EQ(ReadNextKey(), READ_OK);
                ASSERT_EQ(DescribeKey(), expected);
                FreeKey();
                ASSERT_EQ(ReadNextKey(), READ_OK);
                ASSERT_STREQ(KeyRec.KeyId, "0x7A117A11");
                FreeKey();
                ASSERT_EQ(ReadNextKey(), READ_END);
            }
        }
    }
}
