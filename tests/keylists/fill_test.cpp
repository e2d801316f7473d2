// FillListBoxWithKeys, with the library's code linked in: both lists line by line, the
// status filters, the search, keys going on across keyrings, keyrings missing or damaged,
// a full list, the reader's state around the fill, the redraw and the wait cursor.
#include <memory>
#include <gtest/gtest.h>
#include "iat_patch.h"
#include "list_refusal.h"
#include "key_versions.h"
#include "keylists/key_list.h"
#include "keyring/reader.h"
#include "key_list_fixture.h"
#include "msgbox_watcher.h"

using kb::Keyring;
using kb::MakeKey;

namespace {

class FillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KeyLists.KeySelFlags = 0;
        FreeKey();
        ReaderState.Filters = KeyFilters();
        boxes.reset(new MessageBoxWatcher());
    }
    void TearDown() override
    {
        EXPECT_FALSE(KeyringStreamOpen()) << "the fill left a keyring open";
        if (!boxesExpected && !boxes->boxes.empty())
            ADD_FAILURE() << "unexpected message box: " << boxes->Summary();
        boxes.reset();
        ReaderState.Filters = KeyFilters();
    }
    LONG Fill(std::vector<std::string> paths, const char *search = "")
    {
        Chain chain{paths, {}};
        return FillListBoxWithKeys(lists.owner, lists.details, lists.shortList, chain.First(), search);
    }
    ExpectedLines Read() { return ReadLists(lists.details, lists.shortList); }
    void Empty()
    {
        SendMessageA(lists.details, LB_RESETCONTENT, 0, 0);
        SendMessageA(lists.shortList, LB_RESETCONTENT, 0, 0);
    }
    // A watcher for the boxes this test expects; any other box fails the test.
    MessageBoxWatcher &Boxes()
    {
        boxes.reset();
        boxes.reset(new MessageBoxWatcher());
        boxesExpected = true;
        return *boxes;
    }
    void ExpectLists(const ExpectedLines &expected)
    {
        ExpectedLines actual = Read();
        EXPECT_EQ(Difference(expected.details, actual.details), "") << "details list";
        EXPECT_EQ(Difference(expected.shortLines, actual.shortLines), "") << "short list";
    }

    Rings rings;
    ListBoxes lists;
    std::unique_ptr<MessageBoxWatcher> boxes;
    bool boxesExpected = false;
};

const uint32_t Created = 0x30000000;

ExpectedKey NeverExpires(uint32_t keyId, std::vector<std::string> userIds, const char *usage = "es")
{
    return {kb::KeyIdText(keyId), 1024, UtcDate(Created), usage, "   ", "Never", userIds};
}

void ExpectBox(const SeenBox &box, HWND owner, const std::string &text, const std::string &caption, UINT style)
{
    EXPECT_EQ(box.owner, owner);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.style, style);
}

}  // namespace

// Keys of each usage and expiry: the first user ID of a key carries its data in both lists,
// a further one is a continuation line.
TEST_F(FillTest, BothListsLineByLine)
{
    uint32_t tenDaysAgo = DaysAgo(10), yesterday = DaysAgo(1);
    Keyring ring;
    ring.SimpleKey(MakeKey(0xA11CE001, kb::PUBLIC_KEY, 1), {"Alice <alice@example.org>", "Alice at work"});
    ring.SimpleKey(MakeKey(0xB0B00002, kb::PUBLIC_KEY, 2, tenDaysAgo, 30, 2048), {"Bob"});
    ring.SimpleKey(MakeKey(0xC0C00003, kb::SECRET_KEY, 3, yesterday, 1501), {"Carol", "Carol 2", "Carol 3"});
    ring.SimpleKey(MakeKey(0xD0D00004, kb::PUBLIC_KEY, 16), {"Dave"});
    ExpectedLines expected;
    AddExpected(&expected, NeverExpires(0xA11CE001, {"Alice <alice@example.org>", "Alice at work"}));
    AddExpected(&expected, {"0xB0B00002", 2048, UtcDate(tenDaysAgo), "e ", " 20",
                            UtcDate(tenDaysAgo + 30 * (int64_t)DAY), {"Bob"}});
    // more than 999 days left: blanks, and the date all the same
    AddExpected(&expected, {"0xC0C00003", 1024, UtcDate(yesterday), "s ", "   ",
                            UtcDate(yesterday + 1501 * (int64_t)DAY), {"Carol", "Carol 2", "Carol 3"}});
    // an algorithm with no usage text
    AddExpected(&expected, NeverExpires(0xD0D00004, {"Dave"}, ""));

    EXPECT_EQ(Fill({rings.Save(ring)}), QEL_KEYS_LISTED);
    ExpectLists(expected);
    // lines are added, never replaced; each call starts with no key before it
    EXPECT_EQ(Fill({rings.Save(ring)}), QEL_KEYS_LISTED);
    ExpectedLines twice = expected;
    twice.details.insert(twice.details.end(), expected.details.begin(), expected.details.end());
    twice.shortLines.insert(twice.shortLines.end(), expected.shortLines.begin(), expected.shortLines.end());
    ExpectLists(twice);
}

// Revoked, disabled and expired keys show only when the flags ask for them, with all their
// lines or none.
TEST_F(FillTest, StatusFlagsChooseWhichKeysShow)
{
    uint32_t longAgo = DaysAgo(100);
    Keyring ring;
    ring.Key(MakeKey(0x0000000A)).Revocation(0x0000000A).UserId("Revoked").UserId("Revoked too");
    ring.Key(MakeKey(0x0000000B)).Trust(0x20).UserId("Disabled");
    ring.SimpleKey(MakeKey(0x0000000C, kb::PUBLIC_KEY, 1, longAgo, 10), {"Expired", "Expired too"});
    ring.SimpleKey(MakeKey(0x0000000D), {"Good"});
    // a revoked or disabled key has no expiry text
    ExpectedKey revoked = {"0x0000000A", 1024, UtcDate(Created), "es", "rev", "", {"Revoked", "Revoked too"}};
    ExpectedKey disabled = {"0x0000000B", 1024, UtcDate(Created), "es", "dis", "", {"Disabled"}};
    ExpectedKey expired = {"0x0000000C", 1024, UtcDate(longAgo), "es", "exp", UtcDate(longAgo + 10 * (int64_t)DAY),
                           {"Expired", "Expired too"}};
    ExpectedKey good = NeverExpires(0x0000000D, {"Good"});
    std::string path = rings.Save(ring);

    static const struct {
        const char *name;
        LONG flags;
        bool revoked, disabled, expired;
    } cases[] = {
        {"none", 0, false, false, false},
        {"revoked", QEL_KEYSEL_SHOW_REVOKED, true, false, false},
        {"disabled", QEL_KEYSEL_SHOW_DISABLED, false, true, false},
        {"expired", QEL_KEYSEL_SHOW_EXPIRED, false, false, true},
        {"all", QEL_KEYSEL_SHOW_REVOKED | QEL_KEYSEL_SHOW_DISABLED | QEL_KEYSEL_SHOW_EXPIRED, true, true, true},
        {"other bits change nothing", QEL_KEYSEL_FINGERPRINT | 0xFF, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeyLists.KeySelFlags = c.flags;
        ExpectedLines expected;
        if (c.revoked)
            AddExpected(&expected, revoked);
        if (c.disabled)
            AddExpected(&expected, disabled);
        if (c.expired)
            AddExpected(&expected, expired);
        AddExpected(&expected, good);
        Empty();
        EXPECT_EQ(Fill({path}), QEL_KEYS_LISTED);
        ExpectLists(expected);
    }
}

// The search text of the call filters by user ID substring, in any case, or by the whole key
// ID; a key that matches shows all its user IDs.
TEST_F(FillTest, SearchListsEveryUserIdOfAMatchingKey)
{
    Keyring ring;
    ring.SimpleKey(MakeKey(0xA11CE001), {"Alice", "Alice at WORK"});
    ring.SimpleKey(MakeKey(0xB0B00002), {"Bob"});
    std::string path = rings.Save(ring);
    ExpectedKey alice = NeverExpires(0xA11CE001, {"Alice", "Alice at WORK"}), bob = NeverExpires(0xB0B00002, {"Bob"});

    static const struct {
        const char *search;
        bool alice, bob;
    } cases[] = {
        {"work", true, false}, {"", true, true}, {NULL, true, true},
        {"0Xb0b00002", false, true}, {"0xB0B0", false, false}, {"carol", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.search ? c.search : "(null)");
        ExpectedLines expected;
        if (c.alice)
            AddExpected(&expected, alice);
        if (c.bob)
            AddExpected(&expected, bob);
        Empty();
        EXPECT_EQ(Fill({path}, c.search), QEL_KEYS_LISTED);
        ExpectLists(expected);
    }
}

// The previous key ID carries over from one keyring to the next: the same key at the end of
// one and the start of the next goes on with continuation lines.
TEST_F(FillTest, AKeyGoesOnAcrossKeyrings)
{
    Keyring first, second;
    first.SimpleKey(MakeKey(0xB0B00002), {"Bob"}).SimpleKey(MakeKey(0xA11CE001), {"Alice"});
    second.SimpleKey(MakeKey(0xA11CE001), {"Alice again", "Alice thrice"}).SimpleKey(MakeKey(0xB0B00002), {"Bob"});
    ExpectedLines expected;
    AddExpected(&expected, NeverExpires(0xB0B00002, {"Bob"}));
    AddExpected(&expected, NeverExpires(0xA11CE001, {"Alice"}));
    AddExpected(&expected, NeverExpires(0xA11CE001, {"Alice again", "Alice thrice"}), false);
    AddExpected(&expected, NeverExpires(0xB0B00002, {"Bob"}));
    EXPECT_EQ(Fill({rings.Save(first), rings.Save(second)}), QEL_KEYS_LISTED);
    ExpectLists(expected);
}

// Keys of a later version are neither listed nor remarked on; the keys around them are listed
// as ever, a stray packet between them is remarked on, and damage after a later key is
// reported as damage.
TEST_F(FillTest, KeysOfALaterVersionAreNotListed)
{
    for (const kv::VersionCase &c : kv::VersionCases()) {
        SCOPED_TRACE(c.name);
        std::string path = rings.Save(c.ring);
        ExpectedLines expected;
        for (const kv::ExpectedKey &k : c.keys)
            AddExpected(&expected, NeverExpires(k.keyId, {k.userId}));
        MessageBoxWatcher &seen = Boxes();
        Empty();
        EXPECT_EQ(Fill({path}), QEL_KEYS_LISTED);
        ExpectLists(expected);
        size_t damage = c.end == QEL_END_OF_KEYRING ? 0 : 1;
        ASSERT_EQ(seen.boxes.size(), c.remarked.size() + damage) << seen.Summary();
        for (size_t i = 0; i < c.remarked.size(); i++)
            ExpectBox(seen.boxes[i], NULL,
                      "Expected key packet, found other packet, type " + std::to_string(c.remarked[i]) +
                          ".  Skipping it.  Keyring possibly corupt.",
                      "", MB_OK);
        if (damage)
            ExpectBox(seen.boxes.back(), lists.owner, "Cannot read keyring file", path, MB_ICONERROR);
    }
}

// A keyring that cannot be opened ends the fill with 0: what came before stays, what comes
// after is not listed. One that cannot be read ends with its message, and the fill goes on.
TEST_F(FillTest, MissingAndDamagedKeyrings)
{
    Keyring a, b, damaged;
    a.SimpleKey(MakeKey(0x0000000A), {"A"});
    b.SimpleKey(MakeKey(0x0000000B), {"B"});
    damaged.SimpleKey(MakeKey(0x0000000D), {"D"}).Raw(kb::Header(kb::PUBLIC_KEY, 10, kb::BAD_FORM));
    std::string pathA = rings.Save(a), pathB = rings.Save(b), pathDamaged = rings.Save(damaged);
    std::string missing = rings.Missing();
    ExpectedLines justA, allThree;
    AddExpected(&justA, NeverExpires(0x0000000A, {"A"}));
    AddExpected(&allThree, NeverExpires(0x0000000A, {"A"}));
    AddExpected(&allThree, NeverExpires(0x0000000D, {"D"}));
    AddExpected(&allThree, NeverExpires(0x0000000B, {"B"}));

    static const struct {
        const char *name;
        int second;  // 0 missing, 1 damaged
        LONG result;
        const char *text;
    } cases[] = {
        {"the second of three missing", 0, QEL_KEYS_RING_NOT_OPENED, "Could not open keyring"},
        {"the second of three damaged", 1, QEL_KEYS_LISTED, "Cannot read keyring file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string second = c.second ? pathDamaged : missing;
        MessageBoxWatcher &seen = Boxes();
        Empty();
        EXPECT_EQ(Fill({pathA, second, pathB}), c.result);
        ExpectLists(c.second ? allThree : justA);
        ASSERT_EQ(seen.boxes.size(), 1u) << seen.Summary();
        ExpectBox(seen.boxes[0], lists.owner, c.text, second, MB_ICONERROR);
    }
}

TEST_F(FillTest, NoKeyringsNoLines)
{
    EXPECT_EQ(Fill({}), QEL_KEYS_LISTED);
    ExpectLists({});
}

// ---- a full list ----

TEST_F(FillTest, AFullListEndsTheFillWithItsMessage)
{
    Keyring first, second;
    first.SimpleKey(MakeKey(0x0000000A), {"A", "A2"}).SimpleKey(MakeKey(0x0000000B), {"B"});
    second.SimpleKey(MakeKey(0x0000000C), {"C"});
    std::vector<std::string> paths = {rings.Save(first), rings.Save(second)};
    ExpectedLines twoLines;
    AddExpected(&twoLines, NeverExpires(0x0000000A, {"A", "A2"}));

    for (bool details : {true, false}) {
        SCOPED_TRACE(details ? "the details list full" : "the short list full");
        SetSearchText("as found");
        MessageBoxWatcher &seen = Boxes();
        Empty();
        {
            ListRefusal refusal(GetModuleHandleA(NULL), details ? lists.details : lists.shortList, 3);
            ASSERT_TRUE(refusal.ok());
            EXPECT_EQ(Fill(paths), QEL_KEYS_LISTED);
        }
        // the two lists keep the same lines, and nothing of the keyring after
        ExpectLists(twoLines);
        ASSERT_EQ(seen.boxes.size(), 1u) << seen.Summary();
        ExpectBox(seen.boxes[0], lists.owner,
                  "Too many keys to display.  Use the search substring to shorten the display", "", MB_OK);
        EXPECT_STREQ(ReaderState.Filters.SearchText, "as found");
    }
}

// ---- the reader's state ----

// The search text is the call's own and put back after; the key filters are the caller's.
TEST_F(FillTest, SearchTextPutBackKeyFiltersUsed)
{
    static const uint32_t Signer = 0x5161E001;
    static const uint32_t OnlyAlgorithm2[] = {2, 0};
    Keyring ring;
    ring.Key(MakeKey(0x0000000A, kb::PUBLIC_KEY, 2)).UserId("Signed, algorithm 2").Sig(0x10, Signer);
    ring.Key(MakeKey(0x0000000B, kb::PUBLIC_KEY, 1)).UserId("Signed, algorithm 1").Sig(0x10, Signer);
    ring.Key(MakeKey(0x0000000C, kb::SECRET_KEY, 2)).UserId("Signed, secret").Sig(0x10, Signer);
    ring.Key(MakeKey(0x0000000D, kb::PUBLIC_KEY, 2)).UserId("Not signed");
    std::string path = rings.Save(ring);
    std::string signer = kb::KeyIdText(Signer);

    SetSearchText("the caller's");
    KeyFilters filters = ReaderState.Filters;
    filters.RingMode = QEL_RING_PUBLIC;
    filters.AlgorithmList = OnlyAlgorithm2;
    filters.SignerKeyId = signer.c_str();
    ReaderState.Filters = filters;
    ExpectedLines expected;
    AddExpected(&expected, {"0x0000000A", 1024, UtcDate(Created), "e ", "   ", "Never", {"Signed, algorithm 2"}});

    EXPECT_EQ(Fill({path}, "signed"), QEL_KEYS_LISTED);
    ExpectLists(expected);
    EXPECT_STREQ(ReaderState.Filters.SearchText, "the caller's");
    EXPECT_EQ(ReaderState.Filters.RingMode, QEL_RING_PUBLIC);
    EXPECT_EQ(ReaderState.Filters.AlgorithmList, OnlyAlgorithm2);
    EXPECT_EQ(ReaderState.Filters.SignerKeyId, signer.c_str());

    // the reader's own search text as the call's (as the dialog passes it)
    SetSearchText("algorithm");
    Empty();
    EXPECT_EQ(Fill({path}, ReaderState.Filters.SearchText), QEL_KEYS_LISTED);
    ExpectLists(expected);
    EXPECT_STREQ(ReaderState.Filters.SearchText, "algorithm");
}

// ---- drawing ----

// A shown list is filled without drawing and drawn again after: its scroll bar then knows
// every line. A hidden list stays hidden.
TEST_F(FillTest, AShownListDrawsAgainAfterTheFill)
{
    Keyring ring;
    for (uint32_t k = 1; k <= 60; k++)
        ring.SimpleKey(MakeKey(k), {"User " + std::to_string(k)});
    EXPECT_EQ(Fill({rings.Save(ring)}), QEL_KEYS_LISTED);
    SCROLLINFO scroll = {sizeof scroll, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(lists.details, SB_VERT, &scroll));
    EXPECT_EQ(scroll.nMax, 59) << "the scroll range does not know every line";
    EXPECT_NE(GetWindowLongA(lists.details, GWL_STYLE) & WS_VSCROLL, 0) << "no scroll bar for 60 lines";
    EXPECT_TRUE(IsWindowVisible(lists.details));
    EXPECT_EQ(GetWindowLongA(lists.shortList, GWL_STYLE) & WS_VISIBLE, 0) << "the hidden list was made visible";
    EXPECT_EQ(SendMessageA(lists.shortList, LB_GETCOUNT, 0, 0), 60);
}

// A list's horizontal scroll width is put aside for the fill (with it every line added
// brings the scroll bar up to date) and put back after, in both lists.
TEST_F(FillTest, ScrollWidthsPutBackAfterTheFill)
{
    Keyring ring;
    ring.SimpleKey(MakeKey(1), {"User 1", "User 1 at work"});
    const WPARAM width = 1234;
    SendMessageA(lists.details, LB_SETHORIZONTALEXTENT, width, 0);
    SendMessageA(lists.shortList, LB_SETHORIZONTALEXTENT, width, 0);
    EXPECT_EQ(Fill({rings.Save(ring)}), QEL_KEYS_LISTED);
    EXPECT_EQ(SendMessageA(lists.details, LB_GETHORIZONTALEXTENT, 0, 0), (LRESULT)width);
    EXPECT_EQ(SendMessageA(lists.shortList, LB_GETHORIZONTALEXTENT, 0, 0), (LRESULT)width);
    EXPECT_EQ(SendMessageA(lists.details, LB_GETCOUNT, 0, 0), 2);
}

// The wait cursor is shown for the fill and the one it replaced put back.
static std::vector<HCURSOR> CursorsSet, CursorsReplaced;
static std::vector<BOOL> CursorShows;
typedef HCURSOR(WINAPI *SetCursorFn)(HCURSOR);
typedef int(WINAPI *ShowCursorFn)(BOOL);
static SetCursorFn RealSetCursor = (SetCursorFn)(void *)GetProcAddress(GetModuleHandleA("user32.dll"), "SetCursor");
static ShowCursorFn RealShowCursor = (ShowCursorFn)(void *)GetProcAddress(GetModuleHandleA("user32.dll"), "ShowCursor");
static HCURSOR WINAPI RecordSetCursor(HCURSOR cursor)
{
    CursorsSet.push_back(cursor);
    CursorsReplaced.push_back(RealSetCursor(cursor));
    return CursorsReplaced.back();
}
static int WINAPI RecordShowCursor(BOOL show)
{
    CursorShows.push_back(show);
    return RealShowCursor(show);
}

TEST_F(FillTest, WaitCursorForTheFill)
{
    Keyring ring;
    ring.SimpleKey(MakeKey(1), {"One"});
    std::vector<std::string> paths = {rings.Save(ring)};
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "a keyring missing" : "listed");
        CursorsSet.clear();
        CursorsReplaced.clear();
        CursorShows.clear();
        if (missing)
            Boxes();
        ImportPatch set(GetModuleHandleA(NULL), "USER32.dll", "SetCursor", (void *)&RecordSetCursor);
        ImportPatch show(GetModuleHandleA(NULL), "USER32.dll", "ShowCursor", (void *)&RecordShowCursor);
        ASSERT_TRUE(set.ok() && show.ok());
        Fill(missing ? std::vector<std::string>{rings.Missing()} : paths);
        ASSERT_EQ(CursorsSet.size(), 2u);
        EXPECT_EQ(CursorsSet[0], LoadCursorA(NULL, IDC_WAIT));
        EXPECT_EQ(CursorsSet[1], CursorsReplaced[0]) << "the cursor it replaced is put back";
        EXPECT_EQ(CursorShows, (std::vector<BOOL>{TRUE, FALSE}));
    }
}
