// The keyring packet reader, one key at a time: the key record with its user IDs and
// signatures, where a key ends, and what a missing or misplaced packet gives.
#include <string.h>
#include "keyring_fixture.h"
#include "msgbox_watcher.h"

using kb::Bytes;
using kb::Keyring;
using kb::KeyPacket;

// hexType is the unexpected packet's type as two upper-case hex digits, as in the cases below
// ("06", "05", "0E").
static std::string NoUserIdText(const char *hexType)
{
    return std::string("Expected 1st UID for key, got Bad Packet, type = ") + hexType;
}

// ---- one key ----

TEST_F(ReaderTest, KeyRecordHoldsTheKeyItsUserIdsAndSignatures)
{
    // The third argument reaches KeyRec.Algorithm and is checked as 3 below.
    KeyPacket spec = MakeKey(0x0A1BFC2D, kb::SECRET_KEY, 3);
    spec.created = 0x30000000;  // 1995-07-09 16:12:48 UTC
    spec.validityDays = 30;
    spec.bits = 1024;
    Keyring ring;
    // Each Trust applies to the packet just before it: 0x21 to the key, 0x02 to the first user ID
    // and 0x07 to its first signature. The second signature and the second user ID have none, so
    // they read as 0.
    ring.Key(spec).Trust(0x21)
        .UserId("Alice <alice@example.org>").Trust(0x02)
        .Sig(kb::CLASS_CERTIFICATION, 0xCAFE0001).Trust(0x07)
        .Sig(0x13, 0x0000BEEF)
        .UserId("Alice (work)")
        .Sig(kb::CLASS_CERT_REVOCATION, 0xcafe0001);
    Open(ring);
    // With an empty script, a well-formed keyring is expected to show no box at all, which is
    // checked at the end.
    MessageBoxWatcher &boxes = Boxes();

    ASSERT_EQ(ReadNextKey(), READ_OK);
    Bytes body = kb::KeyBody(spec);
    EXPECT_EQ(KeyRec.PacketType, (uint32_t)PKT_SECRET_KEY);
    ASSERT_NE(KeyRec.Body, nullptr);
    ASSERT_EQ(KeyRec.BodyLength, body.size());
    // The key body is kept byte for byte as it was written.
    EXPECT_EQ(memcmp(KeyRec.Body, body.data(), body.size()), 0);
    EXPECT_STREQ(KeyRec.Created, "1995/07/09");
    EXPECT_EQ(KeyRec.Bits, 1024);
    EXPECT_EQ(KeyRec.Algorithm, 3u);
    EXPECT_STREQ(KeyRec.KeyId, "0x0A1BFC2D");
    EXPECT_EQ(KeyRec.Trust, 0x21u);
    EXPECT_EQ(KeyRec.Revoked, 0u);

    const UserIdRec *first = KeyRec.UserIds;
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Text, "Alice <alice@example.org>");
    EXPECT_EQ(first->Trust, 2u);
    const SigRec *sig = first->Sigs;
    ASSERT_NE(sig, nullptr);
    EXPECT_STREQ(sig->SignerKeyId, "0xCAFE0001");
    EXPECT_EQ(sig->SigClass, 0x10);
    EXPECT_EQ(sig->Trust, 7);
    Bytes sigBody = kb::SignatureBody(kb::CLASS_CERTIFICATION, 0xCAFE0001);
    ASSERT_NE(sig->Body, nullptr);
    // The kept signature body may be shorter than the built one, so only its kept length is
    // compared.
    ASSERT_LE(sig->BodyLength, sigBody.size());
    EXPECT_EQ(memcmp(sig->Body, sigBody.data(), sig->BodyLength), 0);
    sig = sig->NextSig;
    ASSERT_NE(sig, nullptr);
    EXPECT_STREQ(sig->SignerKeyId, "0x0000BEEF");
    EXPECT_EQ(sig->SigClass, 0x13);
    EXPECT_EQ(sig->Trust, 0) << "no trust packet after this signature";
    EXPECT_EQ(sig->NextSig, nullptr);

    const UserIdRec *second = first->NextUserId;
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Text, "Alice (work)");
    EXPECT_EQ(second->Trust, 0u);
    ASSERT_NE(second->Sigs, nullptr);
    // The signer was written as 0xcafe0001; the key ID text comes out upper-case all the same.
    EXPECT_STREQ(second->Sigs->SignerKeyId, "0xCAFE0001") << "upper-case hexadecimal";
    EXPECT_EQ(second->Sigs->SigClass, 0x30);
    EXPECT_EQ(second->Sigs->NextSig, nullptr);
    EXPECT_EQ(second->NextUserId, nullptr);

    FreeKey();
    // The ring holds only this key, so the next read reaches the end of the file.
    EXPECT_EQ(ReadNextKey(), READ_END);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

// The key ID sits at body offsets 6 + n to 9 + n, n being the modulus bits / 8 rounded up.
TEST_F(ReaderTest, KeyIdIsTheLastFourBytesOfTheModulus)
{
    // Sizes just off multiples of 8 check the rounding: 1023 bits takes 128 bytes and 1025 takes
    // 129, so the ID shifts with them. A 32-bit modulus is nothing but the key ID.
    static const uint16_t BitSizes[] = {1024, 1023, 1025, 1017, 2048, 32, 33, 40};
    for (uint16_t bits : BitSizes) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        KeyPacket spec = MakeKey(0x9E3779B9);
        spec.bits = bits;
        Open(Keyring().Key(spec).UserId("u"));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_STREQ(KeyRec.KeyId, "0x9E3779B9");
        EXPECT_EQ(KeyRec.Bits, bits);
        FreeKey();
    }
}

struct CreationDateCase {
    uint32_t created;
    const char *text;
};

// 86399 is the last second of the first day and 86400 the first second of the next; 0x7FFFFFFF is
// the largest positive 32-bit time.
static const CreationDateCase CreationDates[] = {
    {0, ""},                    // no creation time
    {1, "1970/01/01"},
    {86399, "1970/01/01"},
    {86400, "1970/01/02"},
    {951782400, "2000/02/29"},
    {0x7FFFFFFF, "2038/01/19"},
    {0x80000000, ""},           // a negative time has no date
};

TEST_F(ReaderTest, CreationDateIsTheUtcDayOrEmpty)
{
    for (const CreationDateCase &c : CreationDates) {
        SCOPED_TRACE("created " + std::to_string(c.created));
        KeyPacket spec = MakeKey(0x11112222);
        spec.created = c.created;
        Open(Keyring().Key(spec).UserId("dated"));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_STREQ(KeyRec.Created, c.text);
        // A key with either kind of date is read on to its user ID.
        EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"dated"}) << "the key is read on";
        FreeKey();
    }
}

// What stands between the key packet and its first user ID.
struct KeyPrefixCase {
    const char *name;
    Keyring prefix;  // appended after the key packet
    uint32_t trust;
    uint32_t revoked;
};

TEST_F(ReaderTest, TrustAndRevocationBeforeTheFirstUserId)
{
    // A revocation sets Revoked to 1 whether it stands before or after the trust packet, and when
    // two trust packets appear, the later byte wins.
    const KeyPrefixCase cases[] = {
        {"nothing", Keyring(), 0, 0},
        {"trust", Keyring().Trust(0x20), 0x20, 0},
        {"signature", Keyring().Revocation(0xCAFE0001), 0, 1},
        {"trust then signature", Keyring().Trust(0x87).Revocation(0xCAFE0001), 0x87, 1},
        {"signature then trust", Keyring().Revocation(0xCAFE0001).Trust(0x05), 0x05, 1},
        {"the last trust byte counts", Keyring().Trust(0x87).Trust(0x01), 0x01, 0},
    };
    for (const KeyPrefixCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The prefix's raw bytes go between the key packet and the user ID. The user ID's own
        // trust of 3 shows that trust from the prefix is not given to the user ID.
        Open(Keyring().Key(MakeKey(0x0000AAAA)).Raw(c.prefix.bytes()).UserId("u").Trust(0x03));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_EQ(KeyRec.Trust, c.trust);
        EXPECT_EQ(KeyRec.Revoked, c.revoked);
        ASSERT_NE(KeyRec.UserIds, nullptr);
        EXPECT_EQ(KeyRec.UserIds->Trust, 3u);
        EXPECT_EQ(KeyRec.UserIds->Sigs, nullptr) << "a revocation is not a signature of the user ID";
        FreeKey();
    }
}

// A user ID record keeps only its text's room: texts of every length side by side, over
// several of the arena's blocks, each read back whole (or cut at 255) and none overwritten.
TEST_F(ReaderTest, UserIdsOfEveryLengthKeepTheirTexts)
{
    Keyring ring;
    ring.Key(MakeKey(0x1D1E1E17)).Trust(1);
    std::vector<std::string> texts;
    // u * 7 % 301 runs over lengths 0 to 300, so some texts exceed the record's room; for example
    // u = 40 gives 280 copies of 'o', which is cut to 255.
    for (int u = 0; u < 2000; u++) {
        texts.push_back(std::string((size_t)(u * 7 % 301), (char)('a' + u % 26)));
        ring.UserId(texts.back()).Trust(3);
    }
    ring.Key(MakeKey(0x5A11E501)).UserId("after");
    Open(ring);

    ASSERT_EQ(ReadNextKey(), READ_OK);
    size_t u = 0;
    for (const UserIdRec *uid = KeyRec.UserIds; uid; uid = uid->NextUserId, u++) {
        ASSERT_LT(u, texts.size());
        // The text buffer keeps its last byte for the terminator, so at most QEL_USER_ID_TEXT_SIZE
        // - 1 characters are expected.
        std::string want = texts[u].substr(0, QEL_USER_ID_TEXT_SIZE - 1);
        // Kept must equal the cut length as well, not just match the text.
        ASSERT_EQ(uid->Kept, want.size()) << "user " << u;
        ASSERT_EQ(std::string(uid->Text), want) << "user " << u;
    }
    EXPECT_EQ(u, texts.size());
    FreeKey();
    // The next key is read cleanly after the very large one.
    ASSERT_EQ(ReadNextKey(), READ_OK);
    EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"after"});
    FreeKey();
}

TEST_F(ReaderTest, KeyWithThousandsOfSignaturesIsHeldWhole)
{
    Keyring ring;
    ring.Key(MakeKey(0xB16B16B1)).Trust(1);
    // That makes 400 × 10 = 4000 signatures under a single key.
    const int userIds = 400, sigsEach = 10;
    for (int u = 0; u < userIds; u++) {
        // The trust byte wraps at 256, so user 300 gets trust 44.
        ring.UserId("user " + std::to_string(u)).Trust((uint8_t)u);
        // Signer IDs encode their place in the key: user 3's signature 7 is signed by 307.
        for (int s = 0; s < sigsEach; s++)
            ring.Sig(0x10, (uint32_t)(u * 100 + s));
    }
    ring.Key(MakeKey(0x5A11E500)).UserId("small after big");
    Open(ring);

    ASSERT_EQ(ReadNextKey(), READ_OK);
    int u = 0;
    for (const UserIdRec *uid = KeyRec.UserIds; uid; uid = uid->NextUserId, u++) {
        ASSERT_EQ(std::string(uid->Text), "user " + std::to_string(u));
        ASSERT_EQ(uid->Trust, (uint32_t)(uint8_t)u);
        int s = 0;
        for (const SigRec *sig = uid->Sigs; sig; sig = sig->NextSig, s++)
            ASSERT_EQ(sig->SignerKeyId, kb::KeyIdText((uint32_t)(u * 100 + s))) << "user " << u;
        ASSERT_EQ(s, sigsEach) << "user " << u;
    }
    EXPECT_EQ(u, userIds);
    FreeKey();

    ASSERT_EQ(ReadNextKey(), READ_OK);
    EXPECT_STREQ(KeyRec.KeyId, "0x5A11E500");
    EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"small after big"});
    FreeKey();
    EXPECT_EQ(ReadNextKey(), READ_END);
}

// ---- where keys end ----

TEST_F(ReaderTest, KeyEndsAtTheFirstPacketAfterItsUserIdsThatIsNoUserId)
{
    Keyring ring;
    // Trust packets placed between signatures, a secret key, and a revocation ahead of a user ID
    // must not end a key early; each key ends only at the next key packet.
    ring.Key(MakeKey(0xAAAA0001)).Trust(0x87)
        .UserId("a1").Sig(0x10, 1).Trust(1).Sig(0x10, 2)
        .UserId("a2").Trust(3)
        .UserId("a3")
        .Key(MakeKey(0xBBBB0002, kb::SECRET_KEY)).UserId("b1").Sig(0x10, 3)
        .Key(MakeKey(0xCCCC0003)).Revocation(4).UserId("c1");
    Open(ring);
    MessageBoxWatcher &boxes = Boxes();
    struct Expected {
        const char *keyId;
        std::vector<std::string> userIds;
    } expected[] = {
        {"0xAAAA0001", {"a1", "a2", "a3"}},
        {"0xBBBB0002", {"b1"}},
        {"0xCCCC0003", {"c1"}},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.keyId);
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_STREQ(KeyRec.KeyId, e.keyId);
        EXPECT_EQ(UserIdTexts(), e.userIds);
        FreeKey();
    }
    EXPECT_EQ(ReadNextKey(), READ_END);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

TEST_F(ReaderTest, OtherPacketWhereAKeyShouldStartIsReportedAndSkipped)
{
    Keyring ring;
    // The trust packet before any key, and the type 14 and user ID packets that follow key A's
    // user ID, each stand where a key should start.
    ring.Trust(0x87)
        .Key(MakeKey(0xAAAA0001)).UserId("a")
        .Packet(14, Bytes(300, 0x9C), kb::TWO_BYTES)  // skipped whole: 300 bytes of what look like tags
        .Packet(kb::USER_ID, Bytes{'x'})
        .Key(MakeKey(0xBBBB0002)).UserId("b");
    Open(ring);
    MessageBoxWatcher &boxes = Boxes();

    ASSERT_EQ(ReadNextKey(), READ_OK);
    EXPECT_STREQ(KeyRec.KeyId, "0xAAAA0001");
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    // Only the leading trust packet, type 12, is warned about during the first read; the type 14
    // packet ends key A silently.
    ExpectReaderWarning(boxes.boxes[0], SkipText(12));
    FreeKey();

    ASSERT_EQ(ReadNextKey(), READ_OK);
    EXPECT_STREQ(KeyRec.KeyId, "0xBBBB0002");
    EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"b"});
    // The second read first warns for the type 14 packet and then for the stray user ID, type 13,
    // before it reaches key B.
    ASSERT_EQ(boxes.boxes.size(), 3u) << boxes.Summary();
    ExpectReaderWarning(boxes.boxes[1], SkipText(14));
    ExpectReaderWarning(boxes.boxes[2], SkipText(13));
    FreeKey();
    EXPECT_EQ(ReadNextKey(), READ_END);
    EXPECT_EQ(boxes.boxes.size(), 3u);
}

struct NoUserIdCase {
    const char *name;
    Keyring ring;
    const char *hexType;
};

TEST_F(ReaderTest, KeyWithoutUserIdIsReported)
{
    // In each case, the first packet after the key's trust and revocation packets is neither a
    // user ID nor skippable, and the warning names that packet's type.
    const NoUserIdCase cases[] = {
        {"public key after a public key", Keyring().Key(MakeKey(1)).Key(MakeKey(2)).UserId("u"), "06"},
        {"secret key after a secret key",
         Keyring().Key(MakeKey(1, kb::SECRET_KEY)).Trust(0).Key(MakeKey(2, kb::SECRET_KEY)).UserId("u"), "05"},
        {"type 14 after trust and revocation",
         Keyring().Key(MakeKey(1)).Trust(0x87).Revocation(9).Packet(14, {1, 2}).UserId("u"), "0E"},
    };
    for (const NoUserIdCase &c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.ring);
        MessageBoxWatcher &boxes = Boxes();
        // Exactly one warning is expected, with READ_NO_USER_ID as the result.
        EXPECT_EQ(ReadNextKey(), READ_NO_USER_ID);
        ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
        ExpectReaderWarning(boxes.boxes[0], NoUserIdText(c.hexType));
        FreeKey();
    }
}

// How each keyring ends: the results of ReadNextKey in turn, the last one non-zero.
struct EndCase {
    const char *name;
    Bytes bytes;
    std::vector<int> results;
};

static Bytes Cut(const Keyring &ring, size_t dropped)
{
    // Drops the last `dropped` bytes of the ring.
    return ring.Truncated(ring.bytes().size() - dropped);
}

TEST_F(ReaderTest, EndOfFileEndsTheKeyringOrTheKey)
{
    KeyPacket spec = MakeKey(0x0E0E0E0E);
    Keyring key = Keyring().Key(spec);
    Keyring withUid = Keyring(key).UserId("last one");
    Keyring withSig = Keyring(withUid).Sig(0x10, 5);
    // An end of file anywhere before the first user ID, even inside the key body, gives READ_END
    // with no key, while a key that has a user ID comes back READ_OK first. A cut signature body
    // loses the whole key, unlike a cut user ID. Only a cut header, a lone next tag byte, or
    // length form 3 gives READ_BAD_LENGTH or READ_BAD_FORM.
    const EndCase cases[] = {
        {"empty keyring", {}, {READ_END}},
        {"right after the key packet", key.bytes(), {READ_END}},
        {"after the key's trust", Keyring(key).Trust(1).bytes(), {READ_END}},
        {"after the key's revocation", Keyring(key).Revocation(1).bytes(), {READ_END}},
        {"inside the key packet body", Cut(key, 1), {READ_END}},
        {"inside the key packet header", key.Truncated(1), {READ_BAD_LENGTH}},
        {"after a user ID", withUid.bytes(), {READ_OK, READ_END}},
        {"after a user ID's trust", Keyring(withUid).Trust(1).bytes(), {READ_OK, READ_END}},
        {"inside a user ID body", Cut(withUid, 3), {READ_OK, READ_END}},
        {"after a signature", withSig.bytes(), {READ_OK, READ_END}},
        {"after a signature's trust", Keyring(withSig).Trust(2).bytes(), {READ_OK, READ_END}},
        {"inside a signature body", Cut(withSig, 1), {READ_END}},
        {"at the tag byte of the next key", Keyring(withUid).Raw({0x99}).bytes(), {READ_OK, READ_BAD_LENGTH}},
        {"at a next key with length form 3", Keyring(withUid).Raw({0x9B, 0, 0}).bytes(), {READ_OK, READ_BAD_FORM}},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.bytes);
        MessageBoxWatcher &boxes = Boxes();
        for (size_t i = 0; i < c.results.size(); i++) {
            EXPECT_EQ(ReadNextKey(), c.results[i]) << "read " << i;
            FreeKey();
        }
        // None of these endings shows a box, not even the malformed ones.
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
    }
}

TEST_F(ReaderTest, UserIdCutByTheEndOfFileEndsTheKey)
{
    // The second user ID loses its last three bytes, yet the key still comes back with both user
    // IDs.
    Open(Cut(Keyring().Key(MakeKey(0x5A5A5A5A)).UserId("whole").UserId("cut short"), 3));
    ASSERT_EQ(ReadNextKey(), READ_OK);
    ASSERT_EQ(UserIdTexts().size(), 2u);
    // Only the whole text is compared, since the second one was cut short.
    EXPECT_EQ(UserIdTexts()[0], "whole");
    FreeKey();
    EXPECT_EQ(ReadNextKey(), READ_END);
}

TEST_F(ReaderTest, FreeKeyEmptiesTheRecordAndTheCursor)
{
    Open(Keyring().Key(MakeKey(0x12121212)).Trust(0x20).Revocation(1).UserId("u").Sig(0x10, 2));
    ASSERT_EQ(ReadNextKey(), READ_OK);
    // The cursor is pointed into the list so the test can show that FreeKey clears it too.
    ReaderState.UserIdCursor = KeyRec.UserIds;
    FreeKey();
    // Every field goes back to its empty state: null pointers, empty texts and zero numbers.
    EXPECT_EQ(KeyRec.Body, nullptr);
    EXPECT_EQ(KeyRec.UserIds, nullptr);
    EXPECT_STREQ(KeyRec.Created, "");
    EXPECT_STREQ(KeyRec.KeyId, "");
    EXPECT_EQ(KeyRec.Bits, 0);
    EXPECT_EQ(KeyRec.Trust, 0u);
    EXPECT_EQ(KeyRec.Revoked, 0u);
    EXPECT_EQ(ReaderState.UserIdCursor, nullptr);
    FreeKey();  // an empty record frees again harmlessly
    EXPECT_EQ(KeyRec.UserIds, nullptr);
}
