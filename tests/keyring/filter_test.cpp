// The key filters (signed-by, search text, key kind and algorithm) and the walk over user
// ID lines that everything showing keys goes through.
#include <string.h>
#include "keyring_fixture.h"
#include "msgbox_watcher.h"

using kb::Keyring;
using kb::KeyPacket;

static const uint32_t Signer = 0xCAFE0001;
static const uint32_t OtherSigner = 0x0BADF00D;

// Five keys that the filters tell apart:
//   K1 public, algorithm 1: certified twice by Signer and once revoked by it (count 1)
//   K2 public, algorithm 2: certified once by Signer and once revoked by it (count 0)
//   K3 secret, algorithm 1: certified by OtherSigner, and by Signer on its second user ID
//   K4 secret, algorithm 3: a key revocation by Signer before its user ID, no certification
//   K5 public, algorithm 16
static Keyring FilterRing()
{
    Keyring ring;
    // The signed-by worked numbers: K1 has 2 certifications minus 1 revocation, which is 1 and
    // passes. K2 has 1 minus 1, which is 0 and fails.
    ring.Key(MakeKey(0x11111111, kb::PUBLIC_KEY, 1)).Trust(0x87)
        .UserId("Alice <ALICE@EXAMPLE.ORG>").Trust(3)
        .Sig(kb::CLASS_CERTIFICATION, Signer).Sig(kb::CLASS_CERT_REVOCATION, Signer)
        .Sig(kb::CLASS_CERTIFICATION, Signer)
        .UserId("Alice (laptop)");
    ring.Key(MakeKey(0x2222ABCD, kb::PUBLIC_KEY, 2))
        .UserId("Bob <bob@example.org>")
        .Sig(kb::CLASS_CERTIFICATION, Signer).Sig(kb::CLASS_CERT_REVOCATION, Signer);
    ring.Key(MakeKey(0x33333333, kb::SECRET_KEY, 1))
        .UserId("Carol").Sig(kb::CLASS_CERTIFICATION, OtherSigner)
        .UserId("Carol at home").Sig(0x13, Signer).Trust(1);
    // A revocation on the key itself is no certification, so K4 passes no signed-by filter.
    ring.Key(MakeKey(0x4444ABCD, kb::SECRET_KEY, 3)).Revocation(Signer)
        .UserId("Dave");
    ring.Key(MakeKey(0x55555555, kb::PUBLIC_KEY, 16))
        .UserId("Eve");
    return ring;
}

// The five key IDs in file order, which is the order in which keys pass.
static const char *const AllKeys[] = {"0x11111111", "0x2222ABCD", "0x33333333", "0x4444ABCD", "0x55555555"};

struct FilterCase {
    const char *name;
    int32_t ringMode;
    const char *search;
    const char *signer;               // null: no signed-by filter
    std::vector<uint32_t> algorithms; // empty: no list at all
    std::vector<std::string> keyIds;  // what passes, in file order
};

// Worked numbers: "VE" matches Dave and Eve regardless of case. A key ID search must equal the
// whole ID, "0x" included, in any case. -1 and 3 pass both kinds. Under all filters at once only
// K1 passes: K2 has an "o" but a signed-by count of 0.
static const FilterCase FilterCases[] = {
    {"no filter", QEL_RING_BOTH, "", nullptr, {}, {AllKeys, AllKeys + 5}},
    {"search in small letters finds capitals", QEL_RING_BOTH, "alice@example", nullptr, {}, {"0x11111111"}},
    {"search in capitals finds small letters", QEL_RING_BOTH, "BOB", nullptr, {}, {"0x2222ABCD"}},
    {"search in a later user ID", QEL_RING_BOTH, "LAPTOP", nullptr, {}, {"0x11111111"}},
    {"search on several keys", QEL_RING_BOTH, "VE", nullptr, {}, {"0x4444ABCD", "0x55555555"}},
    {"search that matches nothing", QEL_RING_BOTH, "mallory", nullptr, {}, {}},
    {"search equal to a key ID in other case", QEL_RING_BOTH, "0X2222abcd", nullptr, {}, {"0x2222ABCD"}},
    {"search equal to a key ID", QEL_RING_BOTH, "0x4444ABCD", nullptr, {}, {"0x4444ABCD"}},
    {"part of a key ID: the digits alone", QEL_RING_BOTH, "2222ABCD", nullptr, {}, {}},
    {"part of a key ID: the start", QEL_RING_BOTH, "0x2222", nullptr, {}, {}},
    {"part of a key ID: one digit short", QEL_RING_BOTH, "0x2222ABC", nullptr, {}, {}},
    {"signed by: certifications minus revocations above 0", QEL_RING_BOTH, "", "0xCAFE0001", {}, {"0x11111111", "0x33333333"}},
    {"signed by, in small letters", QEL_RING_BOTH, "", "0xcafe0001", {}, {"0x11111111", "0x33333333"}},
    {"signed by another signer", QEL_RING_BOTH, "", "0x0BADF00D", {}, {"0x33333333"}},
    {"signed by a signer of nothing", QEL_RING_BOTH, "", "0x01010101", {}, {}},
    {"an empty signer is no filter", QEL_RING_BOTH, "", "", {}, {AllKeys, AllKeys + 5}},
    {"public keys only", QEL_RING_PUBLIC, "", nullptr, {}, {"0x11111111", "0x2222ABCD", "0x55555555"}},
    {"secret keys only", QEL_RING_SECRET, "", nullptr, {}, {"0x33333333", "0x4444ABCD"}},
    {"ring mode 3 is both", 3, "", nullptr, {}, {AllKeys, AllKeys + 5}},
    {"ring mode -1 is both", -1, "", nullptr, {}, {AllKeys, AllKeys + 5}},
    {"secret keys of algorithm 1", QEL_RING_SECRET, "", nullptr, {1, 0}, {"0x33333333"}},
    {"algorithms 2 and 3", QEL_RING_BOTH, "", nullptr, {2, 3, 0}, {"0x2222ABCD", "0x4444ABCD"}},
    {"algorithm 16", QEL_RING_BOTH, "", nullptr, {16, 0}, {"0x55555555"}},
    {"a list that starts with 0 is all algorithms", QEL_RING_BOTH, "", nullptr, {0, 2}, {AllKeys, AllKeys + 5}},
    {"all filters at once", QEL_RING_PUBLIC, "o", "0xCAFE0001", {1, 2, 0}, {"0x11111111"}},
};

TEST_F(ReaderTest, FiltersPassTheKeysTheyDescribe)
{
    Keyring ring = FilterRing();
    MessageBoxWatcher &boxes = Boxes();
    for (const FilterCase &c : FilterCases) {
        SCOPED_TRACE(c.name);
        // Each case reopens the keyring, so every case reads from its first key.
        Open(ring);
        SetSearchText(c.search);
        ReaderState.Filters.SignerKeyId = c.signer;
        ReaderState.Filters.AlgorithmList = c.algorithms.empty() ? nullptr : c.algorithms.data();
        ReaderState.Filters.RingMode = c.ringMode;
        std::vector<std::string> passed;
        int result;
        while ((result = ReadNextMatchingKey()) == READ_OK) {
            passed.push_back(KeyRec.KeyId);
            // Each passed key is freed before the next read, after its ID has been copied out.
            FreeKey();
        }
        EXPECT_EQ(result, READ_END);
        EXPECT_EQ(passed, c.keyIds);
    }
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

TEST_F(ReaderTest, FaultBehindRejectedKeysIsReturned)
{
    Keyring ring = FilterRing();
    // Key 0x66666666 has a trust packet but no user ID before the next key.
    ring.Key(MakeKey(0x66666666, kb::PUBLIC_KEY, 1)).Trust(0).Key(MakeKey(0x77777777, kb::PUBLIC_KEY, 1)).UserId("x");
    Open(ring);
    SetSearchText("nobody");
    MessageBoxWatcher &boxes = Boxes();
    // Because "nobody" rejects every earlier key, the reader reaches the fault. It returns
    // READ_NO_USER_ID rather than READ_END and shows one warning.
    EXPECT_EQ(ReadNextMatchingKey(), READ_NO_USER_ID);
    EXPECT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
}

TEST_F(ReaderTest, SearchTextIsCutAt255Characters)
{
    SetSearchText(std::string(300, 's').c_str());
    // 300 characters are cut to their first 255.
    EXPECT_EQ(std::string(ReaderState.Filters.SearchText), std::string(255, 's'));
    SetSearchText("short");
    EXPECT_STREQ(ReaderState.Filters.SearchText, "short");
}

// ---- user ID lines ----

struct Line {
    std::string userId, keyId, created;
    int32_t bits;
    bool operator==(const Line &o) const
    {
        return userId == o.userId && keyId == o.keyId && created == o.created && bits == o.bits;
    }
};

static std::ostream &operator<<(std::ostream &os, const Line &l)
{
    return os << "{" << l.userId << ", " << l.keyId << ", " << l.created << ", " << l.bits << "}";
}

// Every line up to the first non-zero result, which lands in *result.
static std::vector<Line> AllLines(int *result)
{
    std::vector<Line> lines;
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
    int32_t bits;
    while ((*result = NextUserIdLine(userId, keyId, created, &bits)) == READ_OK)
        lines.push_back({userId, keyId, created, bits});
    return lines;
}

static Keyring LineRing()
{
    KeyPacket first = MakeKey(0x0000F00D, kb::PUBLIC_KEY, 1);
    // 951782400 is 2000/02/29, the expected created text.
    first.created = 951782400;  // 2000-02-29
    first.bits = 1024;
    KeyPacket second = MakeKey(0x0000BEEF, kb::SECRET_KEY, 2);
    second.created = 0;
    second.bits = 2048;
    Keyring ring;
    // Trust and signature packets between the user IDs yield no lines of their own.
    ring.Key(first).Trust(1).UserId("Frank").Sig(0x10, 5).UserId("Frank at work").Trust(2)
        .Key(second).UserId("Grace");
    return ring;
}

TEST_F(ReaderTest, NextUserIdLineGivesOneLinePerUserIdThenTheEnd)
{
    Open(LineRing());
    int result;
    std::vector<Line> lines = AllLines(&result);
    std::vector<Line> expected = {
        {"Frank", "0x0000F00D", "2000/02/29", 1024},
        {"Frank at work", "0x0000F00D", "2000/02/29", 1024},
        {"Grace", "0x0000BEEF", "", 2048},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(result, READ_END);

    // the end leaves the caller's buffers alone, and stays the end
    char userId[QEL_USER_ID_TEXT_SIZE] = "user", keyId[QEL_KEY_ID_TEXT_SIZE] = "key";
    char created[QEL_DATE_TEXT_SIZE] = "date";
    int32_t bits = -5;
    EXPECT_EQ(NextUserIdLine(userId, keyId, created, &bits), READ_END);
    EXPECT_STREQ(userId, "user");
    EXPECT_STREQ(keyId, "key");
    EXPECT_STREQ(created, "date");
    EXPECT_EQ(bits, -5);
}

TEST_F(ReaderTest, MatchingKeyGivesAllItsUserIdsNotOnlyTheMatchingOne)
{
    Open(LineRing());
    // Only the second user ID contains "at work", but the whole key passes, so both of its lines
    // come out.
    SetSearchText("at work");
    int result;
    std::vector<Line> lines = AllLines(&result);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].userId, "Frank");
    EXPECT_EQ(lines[1].userId, "Frank at work");
    EXPECT_EQ(result, READ_END);
}

TEST_F(ReaderTest, NextUserIdLineSkipsKeysOfTheOtherKind)
{
    Open(LineRing());
    // Set after Open, so it holds for this walk only and leaves only Grace's secret key.
    ReaderState.Filters.RingMode = QEL_RING_SECRET;
    int result;
    std::vector<Line> lines = AllLines(&result);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].userId, "Grace");
}
