// The keyring packet reader: packet headers, the look-ahead, one key into KeyRec with its
// user IDs and signatures, where a key ends, and what a damaged keyring gives.
#include <string.h>
#include "keyring_fixture.h"
#include "msgbox_watcher.h"

using kb::Bytes;
using kb::Keyring;
using kb::KeySpec;

// Builds the exact warning the reader shows when a packet other than a key stands where a key
// should start. The type is printed in decimal, so SkipText(12) yields "...type 12.  Skipping
// it...". The tests compare whole strings, so this text must match the reader's character for
// character.
static std::string SkipText(int type)
{
    return "Expected key packet, found other packet, type " + std::to_string(type) +
           ".  Skipping it.  Keyring possibly corupt.";
}

// Unlike SkipText, the type comes in already formatted as the reader prints it, as two upper-case
// hexadecimal digits, so type 14 is passed as "0E".
static std::string NoUserIdText(const char *hexType)
{
    return std::string("Expected 1st UID for key, got Bad Packet, type = ") + hexType;
}

// The reader's warnings have no owner, an empty caption and only an OK button.
static void ExpectReaderWarning(const SeenBox &box, const std::string &text)
{
    // Every recorded field of the box is checked, so a warning with the right text but a caption,
    // extra buttons or an owner window still fails.
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.style, (UINT)MB_OK);
    EXPECT_EQ(box.owner, (HWND)NULL);
}

// ---- packet headers and the look-ahead ----

// Each case is followed in the file by a signature header of length 0, which a successful
// read must reach next: the header takes exactly its own bytes.
struct HeaderCase {
    // Passed to SCOPED_TRACE so a failing case is named in the output.
    const char *name;
    Bytes bytes;
    // The value ReadPacketHeader must return. The type is compared whatever the result, but the
    // length only when it is READ_OK, so failing cases carry an unchecked 0 there.
    int result;
    uint32_t type;
    uint32_t length;
};

// As these cases show, bits 5 to 2 of the tag give the type and bits 1 to 0 the length form. For
// example, 0x99 is 1001 1001: type bits 0110 and form 01, a two-byte length. 0xB7 has form 3,
// which has no length and gives READ_BAD_FORM. The cut-short cases end the file inside the length
// bytes.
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
};

TEST_F(ReaderTest, PacketHeaderGivesTypeAndLengthInEveryForm)
{
    for (const HeaderCase &c : HeaderCases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.bytes;
        // Only successful cases get the trailing signature header. Failing cases must meet the end
        // of file straight after their bytes, which the cut-short cases depend on.
        if (c.result == READ_OK)
            file.insert(file.end(), {0x88, 0x00});
        Open(file);
        // 0xEEEE is a value no case expects, so a read that never writes type or length is caught
        // instead of passing on an initial 0.
        uint32_t type = 0xEEEE, length = 0xEEEE;
        ASSERT_EQ(ReadPacketHeader(&type, &length), c.result);
        // Checked on failure too: the type must already be stored when a bad form or a missing
        // length ends the read.
        EXPECT_EQ(type, c.type);
        if (c.result != READ_OK)
            continue;
        EXPECT_EQ(length, c.length);
        // If the first header consumed exactly its own bytes, the next byte is 0x88, the trailing
        // signature header of length 0.
        ASSERT_EQ(ReadPacketHeader(&type, &length), READ_OK) << "the header took more or less than its bytes";
        EXPECT_EQ(type, (uint32_t)PKT_SIGNATURE);
        EXPECT_EQ(length, 0u);
    }
}

TEST_F(ReaderTest, PacketHeaderAtTheEndGivesEight)
{
    Open(Bytes{});
    uint32_t type, length;
    // An empty file is a clean end, unlike a tag with no length byte, which gives READ_BAD_LENGTH.
    EXPECT_EQ(ReadPacketHeader(&type, &length), READ_END);
}

TEST_F(ReaderTest, PeekShowsTheNextTypeWithoutTakingIt)
{
    // Two zero-length packets, a user ID (0xB4) and a trust packet (0xB0). With no bodies, each
    // header is followed directly by the next.
    Open(Bytes{0xB4, 0x00, 0xB0, 0x00});
    uint32_t type = 0, length = 0;
    ASSERT_EQ(PeekPacketType(&type), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_USER_ID);
    // Peeking consumes nothing, so repeating it gives the same type until ReadPacketHeader takes
    // the packet.
    ASSERT_EQ(PeekPacketType(&type), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_USER_ID) << "a second peek sees the same packet";
    ASSERT_EQ(ReadPacketHeader(&type, &length), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_USER_ID);
    ASSERT_EQ(PeekPacketType(&type), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_TRUST);
    ASSERT_EQ(ReadPacketHeader(&type, &length), READ_OK);
    EXPECT_EQ(type, (uint32_t)PKT_TRUST);
    // At the end of file, peeking keeps giving READ_END and leaves the stream where it is, so the
    // final ReadPacketHeader sees the end as well.
    EXPECT_EQ(PeekPacketType(&type), READ_END);
    EXPECT_EQ(PeekPacketType(&type), READ_END);
    EXPECT_EQ(ReadPacketHeader(&type, &length), READ_END);
}

// ---- one key ----

TEST_F(ReaderTest, KeyRecordHoldsTheKeyItsUserIdsAndSignatures)
{
    // The third argument is the algorithm, read back below as KeyRec.Algorithm 3.
    KeySpec spec = MakeKey(0x0A1BFC2D, kb::SECRET_KEY, 3);
    spec.created = 0x30000000;  // 1995-07-09 16:12:48 UTC
    spec.validityDays = 30;
    spec.bits = 1024;
    Keyring ring;
    // Each Trust belongs to the packet just before it: 0x21 to the key, 0x02 to the first user ID
    // and 0x07 to the first signature. The 0x13 signature and the second user ID have none and
    // must read 0. The lower-case signer constant is the same number as 0xCAFE0001.
    ring.Key(spec).Trust(0x21)
        .UserId("Alice <alice@example.org>").Trust(0x02)
        .Sig(kb::CLASS_CERTIFICATION, 0xCAFE0001).Trust(0x07)
        .Sig(0x13, 0x0000BEEF)
        .UserId("Alice (work)")
        .Sig(kb::CLASS_CERT_REVOCATION, 0xcafe0001);
    Open(ring);
    // The watcher's list of boxes lets the test require that a well-formed keyring raises no
    // warning at all.
    MessageBoxWatcher &boxes = Boxes();

    ASSERT_EQ(ReadNextKey(), READ_OK);
    // The same spec rebuilds the bytes that were written, so the record's copy of the body can be
    // compared byte for byte.
    Bytes body = kb::KeyBody(spec);
    EXPECT_EQ(KeyRec.PacketType, (uint32_t)PKT_SECRET_KEY);
    ASSERT_NE(KeyRec.Body, nullptr);
    ASSERT_EQ(KeyRec.BodyLength, body.size());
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
    // The record may keep less than the whole signature body, so only the bytes it holds are
    // compared, and they must be a prefix of what was written.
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
    EXPECT_STREQ(second->Sigs->SignerKeyId, "0xCAFE0001") << "upper-case hexadecimal";
    // CLASS_CERT_REVOCATION is read back as class 0x30, as CLASS_CERTIFICATION was read back as
    // 0x10.
    EXPECT_EQ(second->Sigs->SigClass, 0x30);
    EXPECT_EQ(second->Sigs->NextSig, nullptr);
    EXPECT_EQ(second->NextUserId, nullptr);

    FreeKey();
    // The keyring holds only this key, so the next read reaches the end.
    EXPECT_EQ(ReadNextKey(), READ_END);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

// The key ID sits at body offsets 6 + n to 9 + n, n being the modulus bits / 8 rounded up.
TEST_F(ReaderTest, KeyIdIsTheLastFourBytesOfTheModulus)
{
    // Sizes that are not multiples of 8 test the rounding. 1025 bits give n = 129, putting the key
    // ID at offsets 135 to 138, while 1017 and 1023 share n = 128 with 1024.
    static const uint16_t BitSizes[] = {1024, 1023, 1025, 1017, 2048, 32, 33, 40};
    for (uint16_t bits : BitSizes) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        KeySpec spec = MakeKey(0x9E3779B9);
        spec.bits = bits;
        Open(Keyring().Key(spec).UserId("u"));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_STREQ(KeyRec.KeyId, "0x9E3779B9");
        EXPECT_EQ(KeyRec.Bits, bits);
        FreeKey();
    }
}

struct DateCase {
    // Seconds since 1970 in UTC, shown as a calendar day: 86399 is still the first day and 86400
    // is the second.
    uint32_t created;
    const char *text;
};

// Zero, and a value with the top bit set (negative when read as signed), give an empty string
// instead of a date.
static const DateCase CreationDates[] = {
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
    for (const DateCase &c : CreationDates) {
        SCOPED_TRACE("created " + std::to_string(c.created));
        KeySpec spec = MakeKey(0x11112222);
        spec.created = c.created;
        Open(Keyring().Key(spec).UserId("dated"));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_STREQ(KeyRec.Created, c.text);
        // A key without a date is not abandoned: reading goes on to its user ID.
        EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"dated"}) << "the key is read on";
        FreeKey();
    }
}

// What stands between the key packet and its first user ID.
struct KeyPrefixCase {
    const char *name;
    // Spliced raw between the key packet and the first user ID, so the prefix packets keep the
    // header forms Keyring gave them.
    Keyring prefix;  // appended after the key packet
    uint32_t trust;
    // 1 when a revocation signature stands before the first user ID, otherwise 0.
    uint32_t revoked;
};

TEST_F(ReaderTest, TrustAndRevocationBeforeTheFirstUserId)
{
    // A signature before the first user ID counts as a revocation of the key and is attached to no
    // user ID. When trust comes twice, the later byte replaces the earlier one.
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
        // The user ID's own trust 0x03 differs from every key trust, so a prefix packet that leaks
        // into the user ID shows up.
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

TEST_F(ReaderTest, PacketsInEveryLengthFormReadAlike)
{
    // The same packets in each header form must give the same record. The second key, written in
    // the default form, shows that the reader resumes exactly at the packet boundary.
    const kb::LengthForm forms[] = {kb::ONE_BYTE, kb::TWO_BYTES, kb::FOUR_BYTES};
    for (kb::LengthForm form : forms) {
        SCOPED_TRACE("length form " + std::to_string((int)form));
        KeySpec spec = MakeKey(0x12340000u + form);
        spec.bits = 512;  // a body that fits a one-byte length
        Open(Keyring().Key(spec, form).Packet(kb::TRUST, {0x20}, form)
                 .UserId("formed", form).Packet(kb::SIGNATURE, kb::SignatureBody(0x10, 0xABCD), form)
                 .Key(MakeKey(0x77777777)).UserId("next"));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        // KeyIdText gives the expected "0x" plus eight upper-case hexadecimal digits for the
        // spec's key ID.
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

// ---- where keys end ----

TEST_F(ReaderTest, KeyEndsAtTheFirstPacketAfterItsUserIdsThatIsNoUserId)
{
    // Trust packets and signatures after a user ID stay with it, and further user IDs extend the
    // same key; only the next key packet ends it. The third key's revocation before its user ID
    // must neither end the second key early nor hide c1.
    Keyring ring;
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
    // The keyring opens with a stray trust packet, which is reported while the first key is found.
    // After key A's user ID, the type-14 packet ends key A. The next read skips that packet whole
    // (300 bytes of 0x9C that would read as tags if the body were parsed) and then the stray user
    // ID, before reaching key B.
    ring.Trust(0x87)
        .Key(MakeKey(0xAAAA0001)).UserId("a")
        .Packet(14, Bytes(300, 0x9C), kb::TWO_BYTES)  // skipped whole: 300 bytes of what look like tags
        .Packet(kb::USER_ID, Bytes{'x'})
        .Key(MakeKey(0xBBBB0002)).UserId("b");
    Open(ring);
    MessageBoxWatcher &boxes = Boxes();

    ASSERT_EQ(ReadNextKey(), READ_OK);
    EXPECT_STREQ(KeyRec.KeyId, "0xAAAA0001");
    // The skip warning for the leading trust packet, type 12, is shown during the first read.
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectReaderWarning(boxes.boxes[0], SkipText(12));
    FreeKey();

    ASSERT_EQ(ReadNextKey(), READ_OK);
    EXPECT_STREQ(KeyRec.KeyId, "0xBBBB0002");
    EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"b"});
    // The second read adds two more warnings, type 14 and then type 13, in the order the packets
    // stand.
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
    // A key followed by anything but a user ID, once any trust and revocation packets are passed,
    // gives READ_NO_USER_ID and a warning naming that packet's type in hexadecimal: 06 and 05 for
    // the key packets, 0E for type 14.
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
        EXPECT_EQ(ReadNextKey(), READ_NO_USER_ID);
        ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
        ExpectReaderWarning(boxes.boxes[0], NoUserIdText(c.hexType));
        // FreeKey runs after the failed read too, so a partly filled record is released before the
        // next case.
        FreeKey();
    }
}

// How each keyring ends: the results of ReadNextKey in turn, the last one non-zero.
struct EndCase {
    const char *name;
    Bytes bytes;
    std::vector<int> results;
};

// Truncated keeps the first n bytes, so Cut drops the last `dropped`. For example, Cut(withUid, 3)
// ends the file three bytes before the end of the user ID.
static Bytes Cut(const Keyring &ring, size_t dropped)
{
    return ring.Truncated(ring.bytes().size() - dropped);
}

TEST_F(ReaderTest, EndOfFileEndsTheKeyringOrTheKey)
{
    KeySpec spec = MakeKey(0x0E0E0E0E);
    Keyring key = Keyring().Key(spec);
    Keyring withUid = Keyring(key).UserId("last one");
    Keyring withSig = Keyring(withUid).Sig(0x10, 5);
    // A key whose file ends before its first user ID gives READ_END with no warning, whether the
    // end falls after the key packet, after its trust or revocation, or inside its body. Only a
    // cut inside a header gives READ_BAD_LENGTH. A cut inside a user ID body still returns the
    // key, but a cut inside a signature body loses it. A next tag of 0x9B has length form 3 and
    // gives READ_BAD_FORM.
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
        // FreeKey follows every read, whatever its result.
        for (size_t i = 0; i < c.results.size(); i++) {
            EXPECT_EQ(ReadNextKey(), c.results[i]) << "read " << i;
            FreeKey();
        }
        // None of these ways of ending shows a warning.
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
    }
}

TEST_F(ReaderTest, UserIdCutByTheEndOfFileEndsTheKey)
{
    // The second user ID loses its last three bytes. The key is still returned with two user IDs,
    // and the next read finds the end.
    Open(Cut(Keyring().Key(MakeKey(0x5A5A5A5A)).UserId("whole").UserId("cut short"), 3));
    ASSERT_EQ(ReadNextKey(), READ_OK);
    ASSERT_EQ(UserIdTexts().size(), 2u);
    EXPECT_EQ(UserIdTexts()[0], "whole");
    FreeKey();
    EXPECT_EQ(ReadNextKey(), READ_END);
}

TEST_F(ReaderTest, FreeKeyEmptiesTheRecordAndTheCursor)
{
    Open(Keyring().Key(MakeKey(0x12121212)).Trust(0x20).Revocation(1).UserId("u").Sig(0x10, 2));
    ASSERT_EQ(ReadNextKey(), READ_OK);
    // Points the cursor into the list that is about to be freed, so FreeKey must clear it;
    // otherwise the cursor would be left pointing at freed user IDs.
    ReaderState.UserIdCursor = KeyRec.UserIds;
    FreeKey();
    EXPECT_EQ(KeyRec.Body, nullptr);
    EXPECT_EQ(KeyRec.UserIds, nullptr);
    EXPECT_STREQ(KeyRec.Created, "");
    EXPECT_STREQ(KeyRec.KeyId, "");
    EXPECT_EQ(KeyRec.Bits, 0);
    EXPECT_EQ(KeyRec.Trust, 0u);
    EXPECT_EQ(KeyRec.Revoked, 0u);
    EXPECT_EQ(ReaderState.UserIdCursor, nullptr);
    // A second FreeKey on the emptied record must find nothing to free.
    FreeKey();  // an empty record frees again harmlessly
    EXPECT_EQ(KeyRec.UserIds, nullptr);
}

// ---- what the file's lengths do not promise ----

TEST_F(ReaderTest, UserIdOf255BytesIsKeptWhole)
{
    // 255 characters is the longest text kept whole; the 300-byte promise case below keeps only
    // the first 255.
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

// n must not exceed b.size().
static Bytes Prefix(const Bytes &b, size_t n)
{
    return Bytes(b.begin(), b.begin() + n);
}

static std::vector<PromiseCase> PromiseCases()
{
    // At 2048 bits, the 12-byte prefix ends long before the key ID.
    KeySpec big = MakeKey(0x2048AAAA);
    big.bits = 2048;
    // Cut to 3 bytes, this body keeps the class but no signer bytes. Cut to 13, it keeps two
    // signer bytes, so the signer ID starts at offset 11 and 0x0A0B0C0D reads as 0x0A0B0000.
    const Bytes sig = kb::SignatureBody(0x10, 0x0A0B0C0D);
    // In the key-ID case, the expected 0x11220000 shows that the body stops after the key ID's
    // first two bytes and the missing two read as 0.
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
    // Iterates the temporary vector by non-const reference so that each case's ring can be
    // extended in place on the next line.
    for (PromiseCase &c : PromiseCases()) {
        SCOPED_TRACE(c.name);
        // A well-formed key after the odd one shows whether the reader passed over exactly the
        // promised bytes.
        Open(c.ring.Key(MakeKey(0x0E0E0E0E)).UserId("next key"));
        ASSERT_EQ(ReadNextKey(), READ_OK);
        EXPECT_STREQ(KeyRec.KeyId, c.keyId);
        EXPECT_EQ(KeyRec.Trust, c.keyTrust);
        EXPECT_EQ(UserIdTexts(), c.userIds);
        ASSERT_NE(KeyRec.UserIds, nullptr);
        EXPECT_EQ(KeyRec.UserIds->Trust, c.userIdTrust);
        // A null signer skips the signature checks.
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
    // The trust header is written without a body. Its length points far past the end of the file,
    // so the key after it can never be reached.
    ring.Raw(kb::Header(kb::TRUST, 0xFFFFFFFB, kb::FOUR_BYTES)).Key(MakeKey(0x77777777)).UserId("unreachable");
    Open(ring);
    MessageBoxWatcher &boxes = Boxes({IDOK});
    // The stray packet is reported once, and the read ends instead of coming back to the same
    // header and warning again.
    EXPECT_EQ(ReadNextKey(), READ_END);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectReaderWarning(boxes.boxes[0], SkipText(12));
}

// Reads keys until a non-zero result; every result is one the reader may give and the
// keyring ends within `limit` reads.
static void ReadToTheEnd(int limit)
{
    // The limit bounds the loop, so a reader that never ends fails here instead of hanging.
    for (int i = 0; i < limit; i++) {
        int result = ReadNextKey();
        // Every user ID text must hold a terminating zero within its array, whatever the damage.
        for (const UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId)
            EXPECT_NE(memchr(u->Text, '\0', sizeof u->Text), nullptr) << "user ID text without end";
        // The record is freed before the result is judged, so a failing check leaves nothing held.
        FreeKey();
        if (result == READ_OK)
            continue;
        EXPECT_TRUE(result == READ_END || result == READ_BAD_FORM || result == READ_BAD_LENGTH ||
                    result == READ_NO_MEMORY || result == READ_NO_USER_ID)
            << "result " << result;
        return;
    }
    // Reached only when all `limit` reads returned READ_OK.
    ADD_FAILURE() << "the keyring did not end";
}

TEST_F(ReaderTest, OversizedUserIdStaysInsideItsText)
{
    std::string text(300, 'l');
    Open(Keyring().Key(MakeKey(0x30030030)).UserId(text).Trust(3).Sig(0x10, 7)
             .Key(MakeKey(0x40040040)).UserId("after"));
    // Any warnings are collected by the watcher and left unchecked.
    Boxes();  // the reader may warn
    int result = ReadNextKey();
    // Either result is allowed, but a successful read must keep each text terminated and a prefix
    // of the 300 characters.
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
    KeySpec spec = MakeKey(0x51515151);
    spec.bits = 2048;
    Bytes full = kb::KeyBody(spec);
    // From an empty body up to 200 bytes, each falls short of where a 2048-bit key keeps its key
    // ID. A successful read must still give "0x" plus eight characters.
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
        // The rest of the keyring is read only after a successful read.
        if (result == READ_OK)
            ReadToTheEnd(10);
    }
}

TEST_F(ReaderTest, TrustPacketLongerThanOneByteDoesNotDerailTheReader)
{
    // Trust bodies of three and two bytes. The promise cases expect the first byte of each; here
    // only an orderly end, past the key 0x62626262, is required.
    Open(Keyring().Key(MakeKey(0x61616161)).Packet(kb::TRUST, {0x20, 0xB4, 0x40})
             .UserId("u").Packet(kb::TRUST, {0x01, 0x02})
             .Key(MakeKey(0x62626262)).UserId("v"));
    Boxes();  // the reader may warn
    ReadToTheEnd(10);
}

TEST_F(ReaderTest, KeyPacketOfHugeLengthGivesEndOrOutOfMemory)
{
    Keyring ring;
    // The header promises nearly 4 GiB while only a small key body follows it, so the read must
    // either end or report that memory ran out.
    ring.Raw(kb::Header(kb::PUBLIC_KEY, 0xFFFFFFF0, kb::FOUR_BYTES)).Raw(kb::KeyBody(MakeKey(1)));
    Open(ring);
    int result = ReadNextKey();
    EXPECT_TRUE(result == READ_END || result == READ_NO_MEMORY) << "result " << result;
}

// Every cut and every flipped byte of a keyring with all kinds of packets gives only the
// reader's own results and ends.
TEST_F(ReaderTest, DamagedKeyringsGiveOnlyReaderResults)
{
    // A 64-bit secret key keeps the keyring short, because every cut and every flipped byte
    // reopens and rereads it.
    KeySpec small = MakeKey(0xD00DD00D, kb::SECRET_KEY);
    small.bits = 64;
    Keyring ring;
    ring.Key(small).Trust(0x20).Revocation(1)
        .UserId("Damaged <d@x>").Trust(2).Sig(0x10, 3).Trust(4).Sig(0x30, 3)
        .UserId("second")
        .Key(MakeKey(0xE00EE00E)).UserId("third");
    const Bytes &good = ring.bytes();
    Boxes();  // the reader may warn
    // Each cut keeps n bytes, from none up to all but the last.
    for (size_t n = 0; n < good.size(); n++) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        Open(ring.Truncated(n));
        ReadToTheEnd(10);
        // Stops at the first failing case instead of repeating similar failures for every later
        // one.
        if (HasFailure())
            return;
    }
    for (size_t i = 0; i < good.size(); i++) {
        SCOPED_TRACE("byte " + std::to_string(i) + " flipped");
        Bytes damaged = good;
        // XOR with 0xFF changes every bit of one byte, turning tags and lengths into other forms.
        damaged[i] ^= 0xFF;
        Open(damaged);
        // A flipped length can split the keyring into many stray packets, so more reads are
        // allowed than for cuts.
        ReadToTheEnd(40);
        if (HasFailure())
            return;
    }
}

// ---- large keys and large keyrings ----

// One line per field of the current key, user ID and signature, to compare whole keys.
static std::string DescribeKey()
{
    // Puts every compared field into one text, so a single string comparison checks the whole key.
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

// A key of every kind of packet, that a block boundary can fall anywhere into.
static Keyring ProbeKey()
{
    // Covers key trust, a revocation with its trust, user ID trust, signatures with and without
    // trust, and a second user ID with a four-byte length.
    KeySpec spec;
    spec.keyId = 0x9B0BE0FF;
    spec.bits = 256;
    spec.validityDays = 400;
    Keyring ring;
    ring.Key(spec).Trust(0x21).Revocation(0x0C0C0C0C).Trust(0x22)
        .UserId("Probe <probe@example.org>").Trust(0x05)
        .Sig(0x10, 0xCAFE0001).Trust(0x06).Sig(0x30, 0xCAFE0002)
        .UserId("Probe, second", kb::FOUR_BYTES).Sig(0x11, 0xCAFE0003).Trust(0x07);
    return ring;
}

// A key whose packets come to exactly `size` bytes (at least 200): the body carries
// further key material, which the reader passes over.
static Bytes FillerKey(size_t size)
{
    KeySpec spec;
    spec.keyId = 0xF111E700;
    Bytes body = kb::KeyBody(spec);
    Bytes uid = kb::Packet(kb::USER_ID, Bytes{'f'});
    // The tag byte plus four length bytes.
    size_t header = 5;  // four-byte length form
    // size equals header plus body plus the user ID packet, so the body is padded with 0xEE after
    // the key material. For a size of 512 and a 3-byte user ID packet, the body grows to 504
    // bytes. Sizes under 200 would cut into the key material instead.
    body.resize(size - header - uid.size(), 0xEE);
    Bytes out = kb::Packet(kb::PUBLIC_KEY, body, kb::FOUR_BYTES);
    out.insert(out.end(), uid.begin(), uid.end());
    return out;
}

TEST_F(ReaderTest, KeyIsReadAlikeWhereverABlockBoundaryFallsIntoIt)
{
    // Reading the probe alone gives the description that every placement must match.
    Keyring probe = ProbeKey();
    Open(probe);
    ASSERT_EQ(ReadNextKey(), READ_OK);
    const std::string expected = DescribeKey();
    FreeKey();

    const size_t boundaries[] = {512, 4096, 65536};
    for (size_t boundary : boundaries) {
        // The filler ends at boundary - s, so the boundary falls s bytes into the probe key. s
        // runs from 0, with the boundary at the key's first byte, to the key's full size, with the
        // boundary just after its last byte.
        for (size_t s = 0; s <= probe.bytes().size(); s++) {
            SCOPED_TRACE("boundary " + std::to_string(boundary) + ", " + std::to_string(s) + " bytes into the key");
            Keyring ring;
            ring.Raw(FillerKey(boundary - s)).Raw(probe.bytes()).Key(MakeKey(0x7A117A11)).UserId("tail");
            Open(ring);
            ASSERT_EQ(ReadNextKey(), READ_OK);
            ASSERT_STREQ(KeyRec.KeyId, "0xF111E700");
            FreeKey();
            ASSERT_EQ(ReadNextKey(), READ_OK);
            // ASSERT stops at the first placement whose key differs.
            ASSERT_EQ(DescribeKey(), expected);
            FreeKey();
            ASSERT_EQ(ReadNextKey(), READ_OK);
            ASSERT_STREQ(KeyRec.KeyId, "0x7A117A11");
            FreeKey();
            // The tail key confirms that the reader left the probe exactly at its end.
            ASSERT_EQ(ReadNextKey(), READ_END);
        }
    }
}

TEST_F(ReaderTest, KeyWithThousandsOfSignaturesIsHeldWhole)
{
    Keyring ring;
    ring.Key(MakeKey(0xB16B16B1)).Trust(1);
    // 400 user IDs with 10 signatures each, 4000 signatures in one key.
    const int userIds = 400, sigsEach = 10;
    for (int u = 0; u < userIds; u++) {
        // The cast wraps the trust at 256, so user 300 has trust 44; the check below casts the
        // same way.
        ring.UserId("user " + std::to_string(u)).Trust((uint8_t)u);
        // u * 100 + s gives every signature a distinct signer ID, so order is checked both within
        // and across user IDs.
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
        // Each user ID must hold exactly its ten signatures, with none dropped and none carried
        // into the next.
        ASSERT_EQ(s, sigsEach) << "user " << u;
    }
    EXPECT_EQ(u, userIds);
    FreeKey();

    // The key after the large one shows that the reader ended the large key at the right packet.
    ASSERT_EQ(ReadNextKey(), READ_OK);
    EXPECT_STREQ(KeyRec.KeyId, "0x5A11E500");
    EXPECT_EQ(UserIdTexts(), std::vector<std::string>{"small after big"});
    FreeKey();
    EXPECT_EQ(ReadNextKey(), READ_END);
}
