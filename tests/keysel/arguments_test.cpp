// KeySel before its dialog: the busy prompt, the argument checks in their order, the count
// that finds no key, and the one secret key chosen without a dialog.
#include <gtest/gtest.h>
#include "key_versions.h"
#include "keysel_dialog_fixture.h"

using kb::Keyring;
using kb::MakeKey;

namespace {

class KeySelStart : public ::testing::Test {
protected:
    void TearDown() override
    {
        // the busy flag is free again: an enumeration opens without a prompt
        MessageBoxWatcher boxes;
        EXPECT_EQ(KeySelOpenKeyRing(NULL, good.c_str(), QEL_RING_PUBLIC), QEL_OK);
        KeySelCloseKeyRing(NULL);
        EXPECT_TRUE(boxes.boxes.empty()) << "KeySel left the busy flag set: " << boxes.Summary();
    }
    Rings rings;
    std::string good = rings.Save(Keyring().SimpleKey(MakeKey(0xA11CE001), {"Alice"}));
};

void ExpectNothingShown(const KeySelRun &run)
{
    EXPECT_FALSE(run.dialogRan);
    EXPECT_TRUE(run.requests.empty()) << "a dialog was asked for";
    EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
    EXPECT_TRUE(run.handedOver.empty()) << "the callback was called";
}

}  // namespace

// The first check that fails gives its result, with no dialog and no message: ring mode (2),
// keyrings, options, algorithms and callback (17), the first keyring's path (4), each
// algorithm (3).
TEST_F(KeySelStart, ArgumentsAreCheckedInOrder)
{
    static const struct {
        const char *name;
        std::function<void(KeySelCall &)> change;
        LONG result;
    } cases[] = {
        {"ring mode 0", [](KeySelCall &c) { c.ringMode = 0; }, QEL_KEYSEL_BAD_RING_MODE},
        {"ring mode 3, everything missing", [](KeySelCall &c) {
             c.ringMode = 3; c.noKeyrings = c.noOptions = c.noAlgorithms = c.noCallback = true;
         }, QEL_KEYSEL_BAD_RING_MODE},
        {"no keyrings", [](KeySelCall &c) { c.noKeyrings = true; }, QEL_KEYSEL_MISSING_ARGUMENT},
        {"no options", [](KeySelCall &c) { c.noOptions = true; }, QEL_KEYSEL_MISSING_ARGUMENT},
        {"no algorithms", [](KeySelCall &c) { c.noAlgorithms = true; }, QEL_KEYSEL_MISSING_ARGUMENT},
        {"algorithms holding only 0", [](KeySelCall &c) { c.algorithms = {0}; }, QEL_KEYSEL_MISSING_ARGUMENT},
        {"no callback", [](KeySelCall &c) { c.noCallback = true; }, QEL_KEYSEL_MISSING_ARGUMENT},
        {"no callback, bad algorithm, empty path", [](KeySelCall &c) {
             c.noCallback = true; c.algorithms = {9, 0}; c.chain.paths = {""};
         }, QEL_KEYSEL_MISSING_ARGUMENT},
        {"an empty path", [](KeySelCall &c) { c.chain.paths = {""}; }, QEL_KEYSEL_NO_KEYRING_PATH},
        {"an empty path and a bad algorithm", [](KeySelCall &c) {
             c.chain.paths = {""}; c.algorithms = {5, 0};
         }, QEL_KEYSEL_NO_KEYRING_PATH},
        {"algorithms 1, 5", [](KeySelCall &c) { c.algorithms = {1, 5, 0}; }, QEL_KEYSEL_BAD_ALGORITHM},
        {"algorithm 0 after the first ends the list", [](KeySelCall &c) { c.algorithms = {4, 0, 9}; },
         QEL_KEYSEL_NO_KEY},
        {"algorithm 4 is allowed", [](KeySelCall &c) { c.algorithms = {4, 0}; }, QEL_KEYSEL_NO_KEY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeySelCall call(good);
        c.change(call);
        KeySelRun run = RunKeySel(call, NULL);
        EXPECT_EQ(run.result, c.result);
        ExpectNothingShown(run);
    }
}

// A keyring that holds only keys of a later version has no key to choose: 7, nothing shown.
TEST_F(KeySelStart, OnlyKeysOfALaterVersionGiveNoKey)
{
    kb::Keyring ring;
    kv::LaterKey(ring, 0x40000001);
    kv::LaterKey(ring, 0x40000002);
    KeySelCall call(rings.Save(ring));
    KeySelRun run = RunKeySel(call, NULL);
    EXPECT_EQ(run.result, QEL_KEYSEL_NO_KEY);
    ExpectNothingShown(run);
}

static LONG CALLBACK TakeAnyKey(const char *, const char *)
{
    return 1;
}

// A chain whose first entry has no path at all.
TEST_F(KeySelStart, AFirstEntryWithoutAPath)
{
    KeyringList entry = {NULL, NULL};
    FrontEndOptions options = {};
    DWORD algorithms[] = {1, 0};
    EXPECT_EQ(KeySel(NULL, 0, "t", 1, QEL_RING_PUBLIC, &entry, &options, NULL, algorithms, NULL, 1, 1,
                     TakeAnyKey, 0, 0, NULL),
              QEL_KEYSEL_NO_KEYRING_PATH);
}

// While an enumeration is open the busy prompt comes first, owned by the parent: Cancel gives
// 19 and changes nothing; Retry once the enumeration has closed goes on.
TEST_F(KeySelStart, BusyPromptRetryAndCancel)
{
    std::string secret = rings.Save(Keyring().SimpleKey(MakeKey(0x5EC00001, kb::SECRET_KEY), {"Only secret"}));
    HWND parent = CreateWindowA("STATIC", "parent", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    for (int answer : {IDCANCEL, IDRETRY}) {
        SCOPED_TRACE(answer == IDCANCEL ? "Cancel" : "Retry");
        ASSERT_EQ(KeySelOpenKeyRing(NULL, good.c_str(), QEL_RING_PUBLIC), QEL_OK);
        KeySelCall call(secret, QEL_RING_SECRET);
        call.parent = parent;
        call.ringMode = 0;  // the prompt comes before the checks
        if (answer == IDRETRY)
            call.ringMode = QEL_RING_SECRET;
        RunOptions options;
        options.boxAnswers = {answer};
        options.whileBoxShown = [&](size_t, const SeenBox &) {
            if (answer == IDRETRY)
                KeySelCloseKeyRing(NULL);
        };
        KeySelRun run = RunKeySel(call, NULL, options);
        ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
        EXPECT_EQ(run.boxes[0].text, BusyText);
        EXPECT_EQ(run.boxes[0].caption, "QEL Message");
        EXPECT_EQ(run.boxes[0].style, (UINT)(MB_RETRYCANCEL | MB_ICONERROR));
        EXPECT_EQ(run.boxes[0].owner, parent);
        if (answer == IDCANCEL) {
            EXPECT_EQ(run.result, QEL_KEYSEL_BUSY_CANCELLED);
            EXPECT_TRUE(run.handedOver.empty());
            // the open enumeration is unharmed and still holds the flag
            char userId[256], keyId[12], created[12], expiry[12], usage[3] = "", status[4];
            LONG bits, validity, algorithm;
            EXPECT_EQ(KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry, &validity, &algorithm,
                                       usage, status), QEL_OK);
            EXPECT_STREQ(userId, "Alice");
            KeySelCloseKeyRing(NULL);
        } else {
            EXPECT_EQ(run.result, QEL_KEYSEL_OK);
            EXPECT_EQ(run.handedOver, (Handed{{"0x5EC00001", "Only secret"}}));
        }
    }
    DestroyWindow(parent);
}

// Revoked, disabled and expired keys are never counted: with no other key there is nothing
// to choose, whatever the flags ask to show.
TEST_F(KeySelStart, NoKeyToChoose)
{
    Keyring ring;
    ring.Key(MakeKey(0x0000000A)).Revocation(0x0000000A).UserId("Revoked");
    ring.Key(MakeKey(0x0000000B)).Trust(0x20).UserId("Disabled");
    ring.SimpleKey(MakeKey(0x0000000C, kb::PUBLIC_KEY, 1, DaysAgo(100), 10), {"Expired"});
    std::string invalid = rings.Save(ring);
    static const struct {
        const char *name;
        bool invalidOnly;
        const char *search;
        LONG flags;
    } cases[] = {
        {"all revoked, disabled or expired", true, NULL, 0},
        {"the same, shown by the flags", true, NULL,
         QEL_KEYSEL_SHOW_REVOKED | QEL_KEYSEL_SHOW_DISABLED | QEL_KEYSEL_SHOW_EXPIRED},
        {"a search that matches nothing", false, "nobody", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeySelCall call(c.invalidOnly ? invalid : good);
        call.searchText = c.search;
        call.flags = c.flags;
        KeySelRun run = RunKeySel(call, NULL);
        EXPECT_EQ(run.result, QEL_KEYSEL_NO_KEY);
        ExpectNothingShown(run);
    }
}

// One usable secret key is chosen without a dialog: its key ID and first user ID go to the
// callback, whose answer changes nothing. In fingerprint mode, or with a second usable key,
// the dialog comes.
TEST_F(KeySelStart, TheOneSecretKeyIsChosenWithoutADialog)
{
    Keyring ring;
    ring.SimpleKey(MakeKey(0x5EC00001, kb::SECRET_KEY), {"Secret", "Secret at work"});
    ring.Key(MakeKey(0x5EC00002, kb::SECRET_KEY)).Revocation(0x5EC00002).UserId("Revoked secret");
    ring.SimpleKey(MakeKey(0xB0B00003, kb::PUBLIC_KEY), {"Public"});
    std::string oneSecret = rings.Save(ring);
    ring.SimpleKey(MakeKey(0x5EC00004, kb::SECRET_KEY), {"Second secret"});
    std::string twoSecrets = rings.Save(ring);

    static const struct {
        const char *name;
        bool two;
        LONG ringMode, flags;
        LONG answer;
        bool dialog;
    } cases[] = {
        {"secret keys", false, QEL_RING_SECRET, 0, 1, false},
        {"the callback's 0 changes nothing", false, QEL_RING_SECRET, 0, 0, false},
        {"fingerprint mode", false, QEL_RING_SECRET, QEL_KEYSEL_FINGERPRINT, 1, true},
        {"two secret keys", true, QEL_RING_SECRET, 0, 1, true},
        {"one public key", false, QEL_RING_PUBLIC, 0, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeySelCall call(c.two ? twoSecrets : oneSecret, c.ringMode);
        call.flags = c.flags;
        RunOptions options;
        options.callbackAnswers = {c.answer};
        KeySelRun run = RunKeySel(call, c.dialog ? Script([](HWND d) { Click(d, IDCANCEL); }) : Script(), options);
        EXPECT_EQ(run.dialogRan, c.dialog);
        if (c.dialog) {
            EXPECT_EQ(run.result, QEL_KEYSEL_CANCELLED);
            EXPECT_TRUE(run.handedOver.empty());
        } else {
            EXPECT_EQ(run.result, QEL_KEYSEL_OK);
            EXPECT_EQ(run.handedOver, (Handed{{"0x5EC00001", "Secret"}}));
        }
    }
}

// The search text is cut to 255 characters: a search of 300 finds the user ID that holds
// its first 255.
TEST_F(KeySelStart, SearchTextCutTo255Characters)
{
    std::string userId(255, 'q');
    std::string path = rings.Save(Keyring().SimpleKey(MakeKey(0x5EC00001, kb::SECRET_KEY), {userId}));
    std::string search(300, 'q');
    KeySelCall call(path, QEL_RING_SECRET);
    call.searchText = search.c_str();
    KeySelRun run = RunKeySel(call, NULL);
    EXPECT_EQ(run.result, QEL_KEYSEL_OK);
    EXPECT_EQ(run.handedOver, (Handed{{"0x5EC00001", userId}}));
}
