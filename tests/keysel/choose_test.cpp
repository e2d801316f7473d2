// Choosing keys: the lines chosen in the shown list become the keys handed to the callback,
// one hand-over per key, with the key's first user ID; OK with nothing chosen; the callback
// that stops the hand-over; fingerprint mode; Copy To Def Keyring and Check Entire Keyring.
#include <gtest/gtest.h>
#include "keysel_dialog_fixture.h"

using kb::Keyring;
using kb::MakeKey;

namespace {

// Lines, in both lists: 0 Alice, 1 Alice at work (continuation), 2 Bob, 3 Carol, 4 Carol 2,
// 5 Carol 3.
class KeySelChoose : public ::testing::Test {
protected:
    KeySelChoose()
    {
        Keyring ring;
        ring.SimpleKey(MakeKey(0xA11CE001), {"Alice", "Alice at work"});
        ring.SimpleKey(MakeKey(0xB0B00002), {"Bob"});
        ring.SimpleKey(MakeKey(0xCA201003), {"Carol", "Carol 2", "Carol 3"});
        path = rings.Save(ring);
    }
    Rings rings;
    std::string path;
};

const std::pair<std::string, std::string> Alice = {"0xA11CE001", "Alice"}, Bob = {"0xB0B00002", "Bob"},
                                          Carol = {"0xCA201003", "Carol"};

void ExpectBox(const SeenBox &box, HWND owner, const char *text)
{
    EXPECT_EQ(box.owner, owner);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.style, (UINT)MB_OK);
}

}  // namespace

// The chosen lines of the list shown, confirmed by OK or a double-click, in list order; a
// continuation line stands for its key, and a key chosen twice is handed over once.
TEST_F(KeySelChoose, ChosenLinesBecomeKeys)
{
    static const struct {
        const char *name;
        LONG several, showDetails;
        std::vector<int> lines;
        bool doubleClick;
        Handed keys;
    } cases[] = {
        {"two keys", 1, 1, {0, 2}, false, {Alice, Bob}},
        {"all three, in list order", 1, 1, {5, 2, 0}, false, {Alice, Bob, Carol}},
        {"two user IDs of one key", 1, 1, {0, 1}, false, {Alice}},
        {"a continuation line alone", 1, 1, {4}, false, {Carol}},
        {"the short list", 1, 0, {1, 2}, false, {Alice, Bob}},
        {"one key", 0, 1, {2}, false, {Bob}},
        {"double-click on a continuation line", 0, 1, {5}, true, {Carol}},
        {"double-click in the short list", 1, 0, {1}, true, {Alice}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeySelCall call(path);
        call.multiSelect = c.several;
        call.showDetails = c.showDetails;
        int list = c.showDetails ? IDC_KEYSEL_DETAILS : IDC_KEYSEL_SHORT;
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            if (c.doubleClick) {
                DoubleClick(dialog, list, c.lines[0]);
            } else {
                SelectLines(dialog, list, c.lines);
                Click(dialog, IDOK);
            }
        });
        EXPECT_EQ(run.result, QEL_KEYSEL_OK);
        EXPECT_EQ(run.handedOver, c.keys);
        EXPECT_EQ(run.afterCalls, 0);
        EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
    }
}

// OK with nothing chosen says so, owned by the dialog, and the dialog stays.
TEST_F(KeySelChoose, NothingChosen)
{
    KeySelCall call(path);
    HWND shown = NULL;
    bool openAfter = false;
    KeySelRun run = RunKeySel(call, [&](HWND dialog) {
        shown = dialog;
        Click(dialog, IDOK);
        openAfter = IsWindowVisible(dialog) != FALSE;
        SelectLines(dialog, IDC_KEYSEL_DETAILS, {2});
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(openAfter);
    ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
    ExpectBox(run.boxes[0], shown, "You must select at least one key");
    EXPECT_EQ(run.result, QEL_KEYSEL_OK);
    EXPECT_EQ(run.handedOver, (Handed{Bob}));
}

// The callback's 0 stops the hand-over after that key.
TEST_F(KeySelChoose, TheCallbackStopsTheHandOver)
{
    static const struct {
        std::vector<LONG> answers;
        Handed keys;
    } cases[] = {
        {{0}, {Alice}},
        {{1, 0}, {Alice, Bob}},
        {{-1}, {Alice, Bob, Carol}},  // only 0 stops
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.keys.size()) + " handed over");
        KeySelCall call(path);
        RunOptions options;
        options.callbackAnswers = c.answers;
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            SelectLines(dialog, IDC_KEYSEL_DETAILS, {0, 2, 3});
            Click(dialog, IDOK);
        }, options);
        EXPECT_EQ(run.result, QEL_KEYSEL_OK);
        EXPECT_EQ(run.handedOver, c.keys);
    }
}

// In fingerprint mode each press of Fingerprint hands the chosen keys over and calls the
// after-callback; the dialog stays with its choice, and the next press hands over only what
// is chosen then. Close ends it.
TEST_F(KeySelChoose, FingerprintModeHandsOverAtEachPress)
{
    KeySelCall call(path);
    call.flags = QEL_KEYSEL_FINGERPRINT;
    RunOptions options;
    std::vector<std::vector<int>> chosenAfter;
    HWND shown = NULL;
    options.afterHandOver = [&]() {
        std::vector<int> selected(8, -1);
        LRESULT n = SendDlgItemMessageA(shown, IDC_KEYSEL_DETAILS, LB_GETSELITEMS, selected.size(), (LPARAM)selected.data());
        selected.resize(n > 0 ? (size_t)n : 0);
        chosenAfter.push_back(selected);
    };
    bool openAfter = false;
    KeySelRun run = RunKeySel(call, [&](HWND dialog) {
        shown = dialog;
        SelectLines(dialog, IDC_KEYSEL_DETAILS, {0, 3});
        Click(dialog, IDOK);
        SendDlgItemMessageA(dialog, IDC_KEYSEL_DETAILS, LB_SETSEL, FALSE, 0);
        Click(dialog, IDOK);
        openAfter = IsWindowVisible(dialog) != FALSE;
        Click(dialog, IDCANCEL);
    }, options);
    EXPECT_TRUE(openAfter) << "a press ended the dialog";
    EXPECT_EQ(run.handedOver, (Handed{Alice, Carol, Carol}));
    EXPECT_EQ(run.afterCalls, 2);
    EXPECT_EQ(chosenAfter, (std::vector<std::vector<int>>{{0, 3}, {3}})) << "the choice stays after a hand-over";
    EXPECT_EQ(run.result, QEL_KEYSEL_CANCELLED);
}

// Copy To Def Keyring ends the dialog with the chosen keys, and says so when none is chosen;
// Check Entire Keyring ends it with none, whatever is chosen.
TEST_F(KeySelChoose, ExtraButtonsThatEndTheDialog)
{
    static const struct {
        const char *name;
        LONG extra;
        int button;
        std::vector<int> lines;
        Handed keys;
        bool refused;
    } cases[] = {
        {"copy", QEL_KEYSEL_COPY_TO_DEF_KEYRING, IDC_KEYSEL_COPY, {1, 2}, {Alice, Bob}, false},
        {"copy nothing", QEL_KEYSEL_COPY_TO_DEF_KEYRING, IDC_KEYSEL_COPY, {}, {}, true},
        {"check", QEL_KEYSEL_CHECK_ENTIRE_KEYRING, IDC_KEYSEL_CHECK, {0}, {}, false},
        {"check with nothing chosen", QEL_KEYSEL_CHECK_ENTIRE_KEYRING, IDC_KEYSEL_CHECK, {}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeySelCall call(path);
        call.extraButton = c.extra;
        HWND shown = NULL;
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            shown = dialog;
            SelectLines(dialog, IDC_KEYSEL_DETAILS, c.lines);
            Click(dialog, c.button);
            if (c.refused)
                Click(dialog, IDCANCEL);
        });
        EXPECT_EQ(run.result, c.refused ? QEL_KEYSEL_CANCELLED : QEL_KEYSEL_OK);
        EXPECT_EQ(run.handedOver, c.keys);
        if (c.refused) {
            ASSERT_EQ(run.boxes.size(), 1u);
            ExpectBox(run.boxes[0], shown, "You must select a key to copy");
        } else {
            EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
        }
    }
}

// The algorithm list and the signer go on filtering the key list fills after KeySel has
// returned (a program's own FillListBoxWithKeys), though the caller's copies are gone by
// then: the library keeps its own.
TEST(KeySelFilters, OutliveTheCall)
{
    Rings rings;
    Keyring ring;
    ring.SimpleKey(MakeKey(0xA11CE001, kb::PUBLIC_KEY, 1), {"Alice"});
    ring.SimpleKey(MakeKey(0xB0B00002, kb::PUBLIC_KEY, 2), {"Bob"});
    ring.SimpleKey(MakeKey(0xCA201003, kb::PUBLIC_KEY, 3), {"Carol"});
    KeySelCall call(rings.Save(ring));
    call.algorithms = {2, 1, 2, 0};
    KeySelRun run = RunKeySel(call, [](HWND dialog) { Click(dialog, IDCANCEL); });
    ASSERT_EQ(run.result, QEL_KEYSEL_CANCELLED);

    std::fill(call.algorithms.begin(), call.algorithms.end(), 3);  // the caller's list reused
    ListBoxes lists;
    EXPECT_EQ(FillListBoxWithKeys(lists.owner, lists.details, lists.shortList, call.chain.First(), NULL),
              QEL_KEYS_LISTED);
    std::vector<std::string> shown = Lines(lists.shortList);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Alice"), std::string::npos);
    EXPECT_NE(shown[1].find("Bob"), std::string::npos);
}
