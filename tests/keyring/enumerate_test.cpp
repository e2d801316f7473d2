// The exported walk over one keyring: open, one line per user ID with the key's status
// texts, close; and the busy flag that keeps a second walk out while one is open.
#include <time.h>
#include "qelw2x_32.h"
#include "common/busy.h"
#include "iat_patch.h"
#include "keyring_fixture.h"
#include "msgbox_watcher.h"

using kb::Keyring;
using kb::KeyPacket;

// The outputs of one KeySelGetNextKey call, pre-filled so that what is left alone shows.
struct KeyLine {
    // Every output starts from a marker value so that Untouched can tell a buffer that was written
    // from one left alone.
    char userId[QEL_USER_ID_TEXT_SIZE] = "u?";
    char keyId[QEL_KEY_ID_TEXT_SIZE] = "k?";
    LONG bits = -7;
    char created[QEL_DATE_TEXT_SIZE] = "c?";
    // The clock cases compare against this marker for revoked and disabled keys, whose expiry text
    // is not written.
    char expiry[QEL_DATE_TEXT_SIZE] = "untouched";
    LONG validityDays = -7;
    LONG algorithmCode = -7;
    // usage is handled as QEL_USAGE_TEXT_SIZE raw bytes, not as a C string, both here and in the
    // tests' comparisons.
    char usage[QEL_USAGE_TEXT_SIZE] = "??";
    char status[QEL_STATUS_TEXT_SIZE] = "s?";

    LONG Next(HWND window = NULL)
    {
        return KeySelGetNextKey(window, userId, keyId, &bits, created, expiry, &validityDays,
                                &algorithmCode, usage, status);
    }
    // Compares against a fresh KeyLine, so the marker values are defined in one place only.
    bool Untouched() const
    {
        KeyLine fresh;
        return strcmp(userId, fresh.userId) == 0 && strcmp(keyId, fresh.keyId) == 0 && bits == fresh.bits &&
               strcmp(created, fresh.created) == 0 && strcmp(expiry, fresh.expiry) == 0 &&
               validityDays == fresh.validityDays && algorithmCode == fresh.algorithmCode &&
               memcmp(usage, fresh.usage, sizeof usage) == 0 && strcmp(status, fresh.status) == 0;
    }
};

// Three kinds of key in a row: public, secret, public.
static Keyring MixedRing()
{
    Keyring ring;
    // A fixed creation time and validity 0 make every line's expiry text "Never".
    ring.SimpleKey(MakeKey(0xAAAA0001, kb::PUBLIC_KEY, 1, 0x30000000, 0), {"pub one", "pub one, again"});
    ring.SimpleKey(MakeKey(0xBBBB0002, kb::SECRET_KEY, 1, 0x30000000, 0), {"sec two"});
    ring.SimpleKey(MakeKey(0xCCCC0003, kb::PUBLIC_KEY, 2, 0x30000000, 0), {"pub three"});
    return ring;
}

struct ExpectedLine {
    const char *userId, *keyId;
    LONG bits;
    const char *created, *expiry;
    LONG validityDays, algorithmCode;
    const char *usage, *status;
};

TEST_F(KeySelTest, WalkGivesOneLinePerUserIdThenTheEnd)
{
    Keyring ring;
    // Created 951782400, which is 2000/02/29, with 1024 bits. Its three user IDs give three lines
    // that repeat the key's data.
    ring.SimpleKey(MakeKey(0x0000F00D, kb::PUBLIC_KEY, 1, 951782400, 0, 1024), {"Frank", "Frank at work", "Frank at home"});
    // Created 0, so the expected created text is empty, while the expiry still reads "Never".
    ring.Key(MakeKey(0x0000BEEF, kb::SECRET_KEY, 3, 0, 0, 2048)).UserId("Grace");
    std::string path = Save(ring);
    const ExpectedLine expected[] = {
        {"Frank", "0x0000F00D", 1024, "2000/02/29", "Never", 0, 1, "es", "   "},
        {"Frank at work", "0x0000F00D", 1024, "2000/02/29", "Never", 0, 1, "es", "   "},
        {"Frank at home", "0x0000F00D", 1024, "2000/02/29", "Never", 0, 1, "es", "   "},
        {"Grace", "0x0000BEEF", 2048, "", "Never", 0, 3, "s ", "   "},
    };
    MessageBoxWatcher &boxes = Boxes();

    ASSERT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH), QEL_OK);
    // An open walk holds the busy flag until it is closed.
    EXPECT_EQ(KeySelBusy, 1);
    for (const ExpectedLine &e : expected) {
        SCOPED_TRACE(e.userId);
        KeyLine line;
        ASSERT_EQ(line.Next(), QEL_OK);
        EXPECT_STREQ(line.userId, e.userId);
        EXPECT_STREQ(line.keyId, e.keyId);
        EXPECT_EQ(line.bits, e.bits);
        EXPECT_STREQ(line.created, e.created);
        EXPECT_STREQ(line.expiry, e.expiry);
        EXPECT_EQ(line.validityDays, e.validityDays);
        EXPECT_EQ(line.algorithmCode, e.algorithmCode);
        EXPECT_EQ(std::string(line.usage, QEL_USAGE_TEXT_SIZE), std::string(e.usage, QEL_USAGE_TEXT_SIZE));
        EXPECT_STREQ(line.status, e.status);
    }
    KeyLine end;
    // The end is returned again on a later call and still leaves the buffers alone.
    EXPECT_EQ(end.Next(), QEL_END_OF_KEYRING);
    EXPECT_TRUE(end.Untouched()) << "the end of the keyring leaves the caller's buffers alone";
    EXPECT_EQ(end.Next(), QEL_END_OF_KEYRING);
    EXPECT_EQ(KeySelBusy, 1) << "an exhausted walk is still open";

    // Close returns 1, clears the flag and closes the stream.
    EXPECT_EQ(KeySelCloseKeyRing(NULL), 1);
    EXPECT_EQ(KeySelBusy, 0);
    EXPECT_FALSE(KeyringStreamOpen());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

struct RingModeCase {
    LONG ringMode;
    std::vector<std::string> userIds;
};

// The open resets the algorithm list and every line clears the search text and the signer,
// whatever an earlier user of the reader left there: only the ring mode filters.
TEST_F(KeySelTest, OnlyTheRingModeFiltersTheWalk)
{
    std::string path = Save(MixedRing());
    static const uint32_t onlyAlgorithm3[] = {3, 0};
    const RingModeCase cases[] = {
        {QEL_RING_PUBLIC, {"pub one", "pub one, again", "pub three"}},
        {QEL_RING_SECRET, {"sec two"}},
        {QEL_RING_BOTH, {"pub one", "pub one, again", "sec two", "pub three"}},
        {3, {"pub one", "pub one, again", "sec two", "pub three"}},
    };
    for (const RingModeCase &c : cases) {
        SCOPED_TRACE("ring mode " + std::to_string(c.ringMode));
        SetSearchText("nobody");
        ReaderState.Filters.SignerKeyId = "0x99999999";
        ReaderState.Filters.AlgorithmList = onlyAlgorithm3;
        // 77 is not a ring mode; the next check shows the open replaced it with the one it was
        // given.
        ReaderState.Filters.RingMode = 77;
        ASSERT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), c.ringMode), QEL_OK);
        EXPECT_EQ(ReaderState.Filters.RingMode, c.ringMode);
        std::vector<std::string> userIds;
        // NextUserId gives a result text once the walk stops, and the loop takes any text starting
        // "result " as that end.
        for (std::string u; (u = NextUserId()).compare(0, 7, "result ") != 0;)
            userIds.push_back(u);
        EXPECT_EQ(userIds, c.userIds);
        EXPECT_EQ(KeySelCloseKeyRing(NULL), 1);
    }
}

// Status, expiry, validity and usage against the real clock. Creation times are set back
// from the moment the test starts, so every expected text is fixed before the walk.
struct ClockCase {
    const char *name;
    // Worked example: a 10-day age with 30 days of validity leaves 20 days, so the status is "
    // 20". Ages of 30 and 40 days both give "exp".
    int64_t age;           // seconds between the key's creation and the start of the test
    uint16_t validity;
    uint8_t algorithm;
    uint8_t trust;
    bool revoked;
    // Copied into the usage buffer before the call, because algorithm 16's line depends on what
    // the buffer already held.
    const char *usageBefore;
    const char *status;
    bool expiryWritten;    // false: "untouched"; true: the date of creation + validity
    LONG algorithmCode;
    const char *usage;
};

static const ClockCase ClockCases[] = {
    {"never expires", 100 * DAY, 0, 1, 0, false, "??", "   ", true, 1, "es"},
    {"created 10 days ago, valid 30", 10 * DAY, 30, 2, 0, false, "??", " 20", true, 2, "e "},
    {"expires today", 30 * DAY, 30, 3, 0, false, "??", "exp", true, 3, "s "},
    {"expired", 40 * DAY, 30, 1, 0, false, "??", "exp", true, 1, "es"},
    {"1500 days left", 0, 1500, 1, 0, false, "??", "   ", true, 1, "es"},
    {"revoked", 10 * DAY, 30, 1, 0, true, "??", "rev", false, 1, "es"},
    {"disabled", 10 * DAY, 30, 1, 0x20, false, "??", "dis", false, 1, "es"},
    {"algorithm 16 after an encrypt-only line", 0, 0, 16, 0, false, "e ", "   ", true, 2, "e "},
    {"algorithm 16 after other text", 0, 0, 16, 0, false, "zz", "   ", true, 0, "zz"},
};

TEST_F(KeySelTest, StatusExpiryAndUsageFollowTheClock)
{
    // All creation times are derived from this one reading, so the expected texts are fixed before
    // the walk reads the clock.
    const int64_t start = (int64_t)time(NULL);
    Keyring ring;
    for (const ClockCase &c : ClockCases) {
        // Every key shares one key ID, so the lines are told apart by user ID alone.
        ring.Key(MakeKey(0x1000, kb::PUBLIC_KEY, c.algorithm, (uint32_t)(start - c.age), c.validity)).Trust(c.trust);
        if (c.revoked)
            ring.Revocation(0xCAFE0001);
        ring.UserId(c.name);
    }
    std::string path = Save(ring);
    MessageBoxWatcher &boxes = Boxes();
    ASSERT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH), QEL_OK);
    for (const ClockCase &c : ClockCases) {
        SCOPED_TRACE(c.name);
        KeyLine line;
        memcpy(line.usage, c.usageBefore, sizeof line.usage);
        ASSERT_EQ(line.Next(), QEL_OK);
        ASSERT_STREQ(line.userId, c.name);
        EXPECT_STREQ(line.status, c.status);
        // The expected expiry is the marker when not written, "Never" for validity 0, and
        // otherwise the UTC date of creation plus validity days.
        std::string expiry = !c.expiryWritten ? "untouched"
                             : c.validity == 0 ? "Never"
                                               : UtcDate(start - c.age + c.validity * (int64_t)DAY);
        EXPECT_EQ(std::string(line.expiry), expiry);
        EXPECT_EQ(line.validityDays, c.validity);
        EXPECT_EQ(line.algorithmCode, c.algorithmCode);
        EXPECT_EQ(std::string(line.usage, QEL_USAGE_TEXT_SIZE), std::string(c.usage, QEL_USAGE_TEXT_SIZE));
    }
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

// Stands in for the system clock in this program's imports (the library's code is linked
// into it): the time is the test's, and every move of it moves the tick count on too, as the
// system's would, so a main program running for days can be played in a moment.
class ClockStandIn {
public:
    ClockStandIn()
        : tick_(GetModuleHandleA(NULL), "KERNEL32.dll", "GetTickCount", (void *)&FakeTickCount),
          time_(GetModuleHandleA(NULL), "KERNEL32.dll", "GetSystemTimeAsFileTime", (void *)&FakeSystemTime)
    {
    }
    bool Patched() const { return tick_.ok() && time_.ok(); }
    // Seconds since 1970; the tick count moves on by a tick of the system's.
    void Set(int64_t now)
    {
        Now = now;
        // Each Set advances the tick count by 16 ms, so every new time also reads as a later tick.
        Tick += SYSTEM_TICK_MS;
    }

private:
    enum { SYSTEM_TICK_MS = 16 };
    static DWORD WINAPI FakeTickCount() { return Tick; }
    static void WINAPI FakeSystemTime(FILETIME *ft)
    {
        // Converts seconds since 1970 to 100 ns units since 1601 by adding the 11644473600 seconds
        // between those two epochs. For example, Now = 0 gives 116444736000000000.
        uint64_t ticks = (uint64_t)(Now + 11644473600LL) * 10000000u;  // 100 ns ticks since 1601
        ft->dwLowDateTime = (DWORD)ticks;
        ft->dwHighDateTime = (DWORD)(ticks >> 32);
    }
    // The fakes are plain WINAPI functions with no object, so the time and tick they return live
    // in statics. Both start at 0 until Set is called.
    static int64_t Now;
    static DWORD Tick;
    ImportPatch tick_, time_;
};
int64_t ClockStandIn::Now;
DWORD ClockStandIn::Tick;

// A main program keeps running while a key's days run out: each walk marks the key as of
// the time it runs, not as of the first walk.
TEST_F(KeySelTest, EachWalkMarksTheKeyAsOfItsOwnTime)
{
    const int64_t created = 0x30000000;
    Keyring ring;
    ring.Key(MakeKey(0x1000, kb::PUBLIC_KEY, 1, (uint32_t)created, 30)).UserId("thirty days");
    std::string path = Save(ring);
    const struct {
        int64_t age;  // seconds since the key was made
        const char *status;
    } walks[] = {{10 * DAY, " 20"}, {20 * DAY, " 10"}, {31 * DAY, "exp"}};
    ClockStandIn clock;
    ASSERT_TRUE(clock.Patched());
    for (const auto &w : walks) {
        SCOPED_TRACE("day " + std::to_string(w.age / DAY));
        // The clock is set before each open, and each open and line read under the time that is
        // current then.
        clock.Set(created + w.age);
        ASSERT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH), QEL_OK);
        KeyLine line;
        EXPECT_EQ(line.Next(), QEL_OK);
        EXPECT_STREQ(line.status, w.status);
        KeySelCloseKeyRing(NULL);
    }
}

TEST_F(KeySelTest, MissingKeyringIsReportedAndLeavesTheFlagClear)
{
    std::string missing = dir.File("absent.pkr");
    std::string good = Save(MixedRing());
    MessageBoxWatcher &boxes = Boxes();
    // The failed open returns QEL_KEYRING_NOT_OPENED and puts the path in the caption. The box is
    // owned by the window passed to the open.
    EXPECT_EQ(KeySelOpenKeyRing(Window(), missing.c_str(), QEL_RING_PUBLIC), QEL_KEYRING_NOT_OPENED);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, "Could not open keyring");
    EXPECT_EQ(boxes.boxes[0].caption, missing);
    EXPECT_EQ(boxes.boxes[0].style, (UINT)(MB_OK | MB_ICONERROR));
    EXPECT_EQ(boxes.boxes[0].owner, Window());
    // A failed open leaves the flag clear, so the next open goes ahead without a prompt.
    EXPECT_EQ(KeySelBusy, 0);

    EXPECT_EQ(KeySelOpenKeyRing(Window(), good.c_str(), QEL_RING_PUBLIC), QEL_OK) << "no busy prompt after a failed open";
    EXPECT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(NextUserId(), "pub one");
}

TEST_F(KeySelTest, UnreadableKeyringEndsTheWalkWithTheReadersResult)
{
    Keyring ring;
    ring.SimpleKey(MakeKey(0xAAAA0001, kb::PUBLIC_KEY, 1, 0x30000000, 0), {"good"});
    // Key B has no user ID before key C, which is the fault that ends the walk.
    ring.Key(MakeKey(0xBBBB0002, kb::PUBLIC_KEY, 1, 0x30000000, 0)).Key(MakeKey(0xCCCC0003, kb::PUBLIC_KEY, 1, 0, 0)).UserId("c");
    std::string path = Save(ring);
    MessageBoxWatcher &boxes = Boxes();
    ASSERT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH), QEL_OK);
    EXPECT_EQ(NextUserId(), "good");
    KeyLine line;
    // The reader's fault comes back as QEL_KEY_WITHOUT_USER_ID, with the buffers left alone.
    EXPECT_EQ(line.Next(), QEL_KEY_WITHOUT_USER_ID);
    EXPECT_TRUE(line.Untouched());
    ASSERT_EQ(boxes.boxes.size(), 1u) << "only the reader's own warning: " << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, "Expected 1st UID for key, got Bad Packet, type = 06");
    // The walk stays open after the fault, so closing it still returns 1.
    EXPECT_EQ(KeySelCloseKeyRing(NULL), 1);
}

// ---- the busy flag ----

TEST_F(KeySelTest, SecondOpenWhileOpenPromptsAndCancelLeavesTheWalkAlone)
{
    std::string first = Save(MixedRing());
    std::string second = Save(Keyring().SimpleKey(MakeKey(0xDDDD0004, kb::PUBLIC_KEY, 1, 0, 0), {"other ring"}));
    ASSERT_EQ(KeySelOpenKeyRing(NULL, first.c_str(), QEL_RING_SECRET), QEL_OK);

    MessageBoxWatcher &boxes = Boxes({IDCANCEL});
    // The second open meets the held flag and shows the busy prompt owned by Window(). IDCANCEL
    // gives the cancel result.
    EXPECT_EQ(KeySelOpenKeyRing(Window(), second.c_str(), QEL_RING_PUBLIC), QEL_KEYSEL_BUSY_CANCELLED);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectBusyPrompt(boxes.boxes[0], Window());
    EXPECT_EQ(KeySelBusy, 1);
    // The cancelled open must not touch the open walk's filters.
    EXPECT_EQ(ReaderState.Filters.RingMode, QEL_RING_SECRET) << "the cancelled open changed the walk's ring mode";
    EXPECT_EQ(NextUserId(), "sec two") << "the first walk goes on";
    EXPECT_EQ(NextUserId(), ResultText(QEL_END_OF_KEYRING));
    EXPECT_EQ(KeySelCloseKeyRing(NULL), 1);
}

TEST_F(KeySelTest, RetryOpensOnceTheOtherWalkIsClosed)
{
    std::string first = Save(MixedRing());
    std::string second = Save(Keyring().SimpleKey(MakeKey(0xDDDD0004, kb::PUBLIC_KEY, 1, 0, 0), {"other ring"}));
    ASSERT_EQ(KeySelOpenKeyRing(NULL, first.c_str(), QEL_RING_BOTH), QEL_OK);
    EXPECT_EQ(NextUserId(), "pub one");

    MessageBoxWatcher &boxes = Boxes({IDRETRY});
    // The prompt's handler closes the first walk, so the retry takes the flag for the second walk.
    boxes.whileShown = [](size_t, const SeenBox &) { EXPECT_EQ(KeySelCloseKeyRing(NULL), 1); };
    EXPECT_EQ(KeySelOpenKeyRing(Window(), second.c_str(), QEL_RING_BOTH), QEL_OK);
    EXPECT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    // The flag is now held by the new walk.
    EXPECT_EQ(KeySelBusy, 1);
    EXPECT_EQ(NextUserId(), "other ring");
    EXPECT_EQ(NextUserId(), ResultText(QEL_END_OF_KEYRING));
}

TEST_F(KeySelTest, RetryWhileStillBusyAsksAgain)
{
    std::string path = Save(MixedRing());
    ASSERT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH), QEL_OK);
    MessageBoxWatcher &boxes = Boxes({IDRETRY, IDRETRY, IDCANCEL});
    // Each IDRETRY finds the flag still held and prompts again, until IDCANCEL ends the wait.
    EXPECT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH), QEL_KEYSEL_BUSY_CANCELLED);
    ASSERT_EQ(boxes.boxes.size(), 3u) << boxes.Summary();
    for (const SeenBox &box : boxes.boxes)
        ExpectBusyPrompt(box, NULL);
    // The first walk is untouched and still starts at its first user ID.
    EXPECT_EQ(NextUserId(), "pub one");
}

TEST_F(KeySelTest, AnAnswerOtherThanRetryOrCancelStopsWaiting)
{
    KeySelBusy = 1;
    MessageBoxWatcher &boxes = Boxes({IDIGNORE});
    // IDIGNORE ends the wait with QEL_OK, and the flag, already 1, stays 1.
    EXPECT_EQ(WaitForBusy(GUARD_KEY_SELECTION, NULL), QEL_OK);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].answer, IDIGNORE);
    EXPECT_EQ(KeySelBusy, 1);
}

TEST_F(KeySelTest, WaitingForAFreeFlagTakesItWithoutAPrompt)
{
    MessageBoxWatcher &boxes = Boxes();
    // A free flag is taken at once: it becomes 1 and no box is shown.
    EXPECT_EQ(WaitForBusy(GUARD_KEY_SELECTION, NULL), QEL_OK);
    EXPECT_EQ(KeySelBusy, 1);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}
