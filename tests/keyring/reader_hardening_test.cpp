// The keyring packet reader against lengths the file does not keep: records keep what fits,
// short bodies read as 0, huge lengths only skip forward, and damaged keyrings give only the
// reader's own results.
#include <string.h>
#include "keyring_fixture.h"
#include "msgbox_watcher.h"

using kb::Bytes;
using kb::Keyring;
using kb::KeyPacket;

TEST_F(ReaderTest, UserIdOf255BytesIsKeptWhole)
{
    std::string text(255, 'w');
    Open(Keyring().Key(MakeKey(0x25525500)).UserId(text).Trust(3));
    ASSERT_EQ(ReadNextKey(), READ_OK);
    ASSERT_NE(KeyRec.UserIds, nullptr);
    EXPECT_EQ(std::string(KeyRec.UserIds->Text), text);
    EXPECT_EQ(KeyRec.UserIds->Trust, 3u);
}

// Lengths that promise more (or less) than a record holds. The reader keeps what fits,
// passes over the rest of the body, reads what a short body lacks as 0, and goes on with
// the next packet as written.
struct PromiseCase {
    const char *name;
    Keyring ring;
    const char *keyId;
    uint32_t keyTrust;
    std::vector<std::string> userIds;
    uint32_t userIdTrust;   // of the first user ID
    const char *signer;     // of the first user ID's first signature, or null for none
    uint8_t sigClass;
};

static Bytes Prefix(const Bytes &b, size_t n)
{
    return Bytes(b.begin(), b.begin() + n);
}

static std::vector<PromiseCase> PromiseCases()
{
    KeyPacket big = MakeKey(0x2048AAAA);
    big.bits = 2048;
    const Bytes sig = kb::SignatureBody(0x10, 0x0A0B0C0D);
    return {
        {"user ID of 300 bytes keeps its first 255",
         Keyring().Key(MakeKey(0x30030030)).UserId(std::string(255, 'a') + std::string(45, 'b')).Trust(3).Sig(0x10, 7),
         "0x30030030", 0, {std::string(255, 'a')}, 3, "0x00000007", 0x10},
        {"key body of 12 bytes: the key ID it lacks reads as 0",
         Keyring().Packet(kb::PUBLIC_KEY, Prefix(kb::KeyBody(big), 12)).UserId("short"),
         "0x00000000", 0, {"short"}, 0, nullptr, 0},
        {"key body ending inside the key ID",
         Keyring().Packet(kb::PUBLIC_KEY, Prefix(kb::KeyBody(MakeKey(0x11223344)), 10 + 128 - 2)).UserId("cut"),
         "0x11220000", 0, {"cut"}, 0, nullptr, 0},
        {"trust packets of three and two bytes give their first byte",
         Keyring().Key(MakeKey(0x61616161)).Packet(kb::TRUST, {0x20, 0xB4, 0x40}).UserId("u").Packet(kb::TRUST, {0x01, 0x02}),
         "0x61616161", 0x20, {"u"}, 1, nullptr, 0},
        {"empty trust packets give 0",
         Keyring().Key(MakeKey(0x62626262)).Packet(kb::TRUST, {}).UserId("v").Packet(kb::TRUST, {}).UserId("w"),
         "0x62626262", 0, {"v", "w"}, 0, nullptr, 0},
        {"signature body of 3 bytes: class, and no signer bytes",
         Keyring().Key(MakeKey(0x63636363)).UserId("x").Packet(kb::SIGNATURE, Prefix(sig, 3)).UserId("y"),
         "0x63636363", 0, {"x", "y"}, 0, "0x00000000", 0x10},
        {"signature body of 13 bytes: two signer bytes",
         Keyring().Key(MakeKey(0x64646464)).UserId("z").Packet(kb::SIGNATURE, Prefix(sig, 13)),
         "0x64646464", 0, {"z"}, 0, "0x0A0B0000", 0x10},
    };
}

TEST_F(ReaderTest, LengthsBeyondARecordAreCutAndShortBodiesReadAsZero)
{
    for (PromiseCase &c : PromiseCases()) {
        SCOPED_TRACE(c.name);
        Open(c.ring.Key(MakeKey(0x0E0E0E0E)).UserId("next key"));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_STREQ(KeyRec.KeyId, c.keyId);
        EXPECT_EQ(KeyRec.Trust, c.keyTrust);
        EXPECT_EQ(UserIdTexts(), c.userIds);
        ASSERT_NE(KeyRec.UserIds, nullptr);
        EXPECT_EQ(KeyRec.UserIds->Trust, c.userIdTrust);
        if (c.signer) {
            ASSERT_NE(KeyRec.UserIds->Sigs, nullptr);
            EXPECT_STREQ(KeyRec.UserIds->Sigs->SignerKeyId, c.signer);
            EXPECT_EQ(KeyRec.UserIds->Sigs->SigClass, c.sigClass);
        }
        FreeKey();
        ASSERT_EQ(ReadNextKey(), READ_OK) << "the packet after the odd one is read as written";
        EXPECT_STREQ(KeyRec.KeyId, "0x0E0E0E0E");
        EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"next key"});
        FreeKey();
        EXPECT_EQ(ReadNextKey(), READ_END);
    }
}

// A four-byte length near 2^32 is a skip forward to the end of the file, never a step back
// onto the same packet.
TEST_F(ReaderTest, HugeLengthOfAStrayPacketSkipsToTheEnd)
{
    Keyring ring;
    ring.Raw(kb::Header(kb::TRUST, 0xFFFFFFFB, kb::FOUR_BYTES)).Key(MakeKey(0x77777777)).UserId("unreachable");
    Open(ring);
    MessageBoxWatcher &boxes = Boxes({IDOK});
    EXPECT_EQ(ReadNextKey(), READ_END);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectReaderWarning(boxes.boxes[0], SkipText(12));
}

// Reads keys until a non-zero result; every result is one the reader may give and the
// keyring ends within `limit` reads.
static void ReadToTheEnd(int limit)
{
    for (int i = 0; i < limit; i++) {
        int result = ReadNextKey();
        for (const UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId)
            EXPECT_NE(memchr(u->Text, '\0', sizeof u->Text), nullptr) << "user ID text without end";
        FreeKey();
        if (result == READ_OK)
            continue;
        EXPECT_TRUE(result == READ_END || result == READ_BAD_FORM || result == READ_BAD_LENGTH ||
                    result == READ_NO_MEMORY || result == READ_NO_USER_ID)
            << "result " << result;
        return;
    }
    ADD_FAILURE() << "the keyring did not end";
}

TEST_F(ReaderTest, OversizedUserIdStaysInsideItsText)
{
    std::string text(300, 'l');
    Open(Keyring().Key(MakeKey(0x30030030)).UserId(text).Trust(3).Sig(0x10, 7)
             .Key(MakeKey(0x40040040)).UserId("after"));
    Boxes();  // the reader may warn
    int result = ReadNextKey();
    if (result == READ_OK) {
        for (const UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId) {
            ASSERT_NE(memchr(u->Text, '\0', sizeof u->Text), nullptr);
            EXPECT_EQ(text.compare(0, strlen(u->Text), u->Text), 0) << "a cut text is the start of the user ID";
        }
    }
    FreeKey();
    ReadToTheEnd(10);
}

TEST_F(ReaderTest, KeyBodyShorterThanItsModulusIsReadInsideTheBody)
{
    KeyPacket spec = MakeKey(0x51515151);
    spec.bits = 2048;
    Bytes full = kb::KeyBody(spec);
    const size_t sizes[] = {0, 3, 9, 12, 200};
    for (size_t size : sizes) {
        SCOPED_TRACE("body of " + std::to_string(size) + " bytes");
        Open(Keyring().Packet(kb::PUBLIC_KEY, Bytes(full.begin(), full.begin() + size)).UserId("short"));
        Boxes();  // the reader may warn
        int result = ReadNextKey();
        if (result == READ_OK) {
            EXPECT_EQ(strlen(KeyRec.KeyId), 10u);
            EXPECT_EQ(strncmp(KeyRec.KeyId, "0x", 2), 0);
        }
        FreeKey();
        if (result == READ_OK)
            ReadToTheEnd(10);
    }
}

TEST_F(ReaderTest, TrustPacketLongerThanOneByteDoesNotDerailTheReader)
{
    Open(Keyring().Key(MakeKey(0x61616161)).Packet(kb::TRUST, {0x20, 0xB4, 0x40})
             .UserId("u").Packet(kb::TRUST, {0x01, 0x02})
             .Key(MakeKey(0x62626262)).UserId("v"));
    Boxes();  // the reader may warn
    ReadToTheEnd(10);
}

TEST_F(ReaderTest, KeyPacketOfHugeLengthGivesEndOrOutOfMemory)
{
    Keyring ring;
    ring.Raw(kb::Header(kb::PUBLIC_KEY, 0xFFFFFFF0, kb::FOUR_BYTES)).Raw(kb::KeyBody(MakeKey(1)));
    Open(ring);
    int result = ReadNextKey();
    EXPECT_TRUE(result == READ_END || result == READ_NO_MEMORY) << "result " << result;
}

// Every cut and every flipped byte of a keyring with all kinds of packets gives only the
// reader's own results and ends.
TEST_F(ReaderTest, DamagedKeyringsGiveOnlyReaderResults)
{
    KeyPacket small = MakeKey(0xD00DD00D, kb::SECRET_KEY);
    small.bits = 64;
    Keyring ring;
    ring.Key(small).Trust(0x20).Revocation(1)
        .UserId("Damaged <d@x>").Trust(2).Sig(0x10, 3).Trust(4).Sig(0x30, 3)
        .UserId("second")
        .Key(MakeKey(0xE00EE00E)).UserId("third");
    const Bytes &good = ring.bytes();
    Boxes();  // the reader may warn
    for (size_t n = 0; n < good.size(); n++) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        Open(ring.Truncated(n));
        ReadToTheEnd(10);
        if (HasFailure())
            return;
    }
    for (size_t i = 0; i < good.size(); i++) {
        SCOPED_TRACE("byte " + std::to_string(i) + " flipped");
        Bytes damaged = good;
        damaged[i] ^= 0xFF;
        Open(damaged);
        ReadToTheEnd(40);
        if (HasFailure())
            return;
    }
}
