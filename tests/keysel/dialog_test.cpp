// The key selection dialog as it comes up and as it ends: its lists and headers, the extra
// buttons, the search, Cancel, the IDEA button, help, its font, and the dialog that cannot
// be made or goes without ending.
#include <algorithm>
#include <gtest/gtest.h>
#include "help_recorder.h"
#include "dialog_font_check.h"
#include "iat_patch.h"
#include "key_versions.h"
#include "keysel_dialog_fixture.h"
#include "qel_library.h"

using kb::Keyring;
using kb::MakeKey;

namespace {

const uint32_t Created = 0x30000000;

// Alice (two user IDs), Bob, and Carol, who is revoked.
class KeySelDialogTest : public ::testing::Test {
protected:
    KeySelDialogTest()
    {
        Keyring ring;
        ring.SimpleKey(MakeKey(0xA11CE001), {"Alice", "Alice at work"});
        ring.SimpleKey(MakeKey(0xB0B00002, kb::PUBLIC_KEY, 2), {"Bob"});
        ring.Key(MakeKey(0xCA201003)).Revocation(0xCA201003).UserId("Carol");
        path = rings.Save(ring);
    }
    static ExpectedKey Alice() { return {"0xA11CE001", 1024, UtcDate(Created), "es", "   ", "Never", {"Alice", "Alice at work"}}; }
    static ExpectedKey Bob() { return {"0xB0B00002", 1024, UtcDate(Created), "e ", "   ", "Never", {"Bob"}}; }
    static ExpectedKey Carol() { return {"0xCA201003", 1024, UtcDate(Created), "es", "rev", "", {"Carol"}}; }
    Rings rings;
    std::string path;
};

void ExpectLists(HWND dialog, const ExpectedLines &expected)
{
    ExpectedLines actual = ReadLists(GetDlgItem(dialog, IDC_KEYSEL_DETAILS), GetDlgItem(dialog, IDC_KEYSEL_SHORT));
    EXPECT_EQ(Difference(expected.details, actual.details), "") << "details list";
    EXPECT_EQ(Difference(expected.shortLines, actual.shortLines), "") << "short list";
}

}  // namespace

// The caption is the caller's title; both lists hold every usable key's lines and the
// headers their column names; the search field starts empty, even when the call gave a search
// text, which filters the first lists all the same.
TEST_F(KeySelDialogTest, StartShowsTheKeysInBothLists)
{
    for (bool searched : {false, true}) {
        SCOPED_TRACE(searched ? "with a search text" : "no search text");
        KeySelCall call(path);
        call.title = "Recipients";
        call.searchText = searched ? "BOB" : NULL;
        ExpectedLines expected;
        if (!searched)
            AddExpected(&expected, Alice());
        AddExpected(&expected, Bob());
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            ExpectLists(dialog, expected);
            EXPECT_EQ(Lines(GetDlgItem(dialog, IDC_KEYSEL_DETAILS_HEADER)),
                      (std::vector<std::string>{"Key ID\tbits\tCreated\tType  \tUser ID"}));
            EXPECT_EQ(Lines(GetDlgItem(dialog, IDC_KEYSEL_SHORT_HEADER)), (std::vector<std::string>{"Type  \tUser ID"}));
            EXPECT_EQ(ControlText(dialog, IDC_KEYSEL_SEARCH), "");
            EXPECT_EQ(ControlText(dialog, IDOK), "OK");
            EXPECT_EQ(ControlText(dialog, IDCANCEL), "Cancel");
            EXPECT_EQ(ControlText(dialog, IDC_KEYSEL_LAYOUT), "Hide Key Details");
            EXPECT_TRUE(Shown(dialog, IDC_KEYSEL_DETAILS) && Enabled(dialog, IDC_KEYSEL_DETAILS));
            EXPECT_TRUE(Shown(dialog, IDC_KEYSEL_DETAILS_HEADER));
            EXPECT_FALSE(Shown(dialog, IDC_KEYSEL_SHORT) || Enabled(dialog, IDC_KEYSEL_SHORT));
            EXPECT_FALSE(Shown(dialog, IDC_KEYSEL_SHORT_HEADER));
            EXPECT_TRUE(Shown(dialog, IDC_KEYSEL_IDEA) && Enabled(dialog, IDC_KEYSEL_IDEA));
            // lines scroll to three widths of the details list
            RECT details = WindowRect(GetDlgItem(dialog, IDC_KEYSEL_DETAILS));
            for (int id : {IDC_KEYSEL_DETAILS, IDC_KEYSEL_SHORT})
                EXPECT_EQ(SendDlgItemMessageA(dialog, id, LB_GETHORIZONTALEXTENT, 0, 0), 3 * (details.right - details.left));
            Click(dialog, IDCANCEL);
        });
        EXPECT_TRUE(run.dialogRan);
        EXPECT_EQ(run.title, "Recipients");
        EXPECT_EQ(run.result, QEL_KEYSEL_CANCELLED);
        EXPECT_TRUE(run.handedOver.empty());
        EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
    }
}

// The status flags of the call choose which of the keys the count left out are listed.
TEST_F(KeySelDialogTest, FlagsShowRevokedKeys)
{
    KeySelCall call(path);
    call.flags = QEL_KEYSEL_SHOW_REVOKED;
    ExpectedLines expected;
    AddExpected(&expected, Alice());
    AddExpected(&expected, Bob());
    AddExpected(&expected, Carol());
    KeySelRun run = RunKeySel(call, [&](HWND dialog) {
        ExpectLists(dialog, expected);
        Click(dialog, IDCANCEL);
    });
    EXPECT_TRUE(run.dialogRan);
}

// Keys of a later version, whatever header form and photo IDs they come in, are neither
// counted nor listed nor remarked on: every key around them is listed and can be chosen.
TEST_F(KeySelDialogTest, KeysAroundLaterKeysAreListedAndChosen)
{
    for (const kv::VersionCase &c : kv::VersionCases()) {
        if (c.end != QEL_END_OF_KEYRING || c.keys.empty() || !c.remarked.empty())
            continue;
        SCOPED_TRACE(c.name);
        KeySelCall call(rings.Save(c.ring));
        ExpectedLines expected;
        Handed all;
        std::vector<int> lines;
        for (const kv::ExpectedKey &k : c.keys) {
            AddExpected(&expected, {kb::KeyIdText(k.keyId), 1024, UtcDate(Created), "es", "   ", "Never", {k.userId}});
            all.push_back({kb::KeyIdText(k.keyId), k.userId});
            lines.push_back((int)lines.size());
        }
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            ExpectLists(dialog, expected);
            SelectLines(dialog, IDC_KEYSEL_DETAILS, lines);
            Click(dialog, IDOK);
        });
        EXPECT_EQ(run.result, QEL_KEYSEL_OK);
        EXPECT_EQ(run.handedOver, all);
        EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
    }
}

// Which extra button shows and whether it can be pressed; the others stay hidden.
TEST_F(KeySelDialogTest, ExtraButtons)
{
    static const struct {
        LONG value;
        int shown;  // 0: none
        bool enabled;
    } cases[] = {
        {QEL_KEYSEL_NO_EXTRA_BUTTON, 0, false},
        {QEL_KEYSEL_DEFINE_GROUPS, IDC_KEYSEL_DEFINE_GROUPS, true},
        {QEL_KEYSEL_COPY_TO_DEF_KEYRING, IDC_KEYSEL_COPY, true},
        {QEL_KEYSEL_CHECK_ENTIRE_KEYRING, IDC_KEYSEL_CHECK, true},
        {QEL_KEYSEL_DEFINE_GROUPS_OFF, IDC_KEYSEL_DEFINE_GROUPS, false},
        {5, 0, false},
        {-1, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("extra button " + std::to_string(c.value));
        KeySelCall call(path);
        call.extraButton = c.value;
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            for (int id : {IDC_KEYSEL_DEFINE_GROUPS, IDC_KEYSEL_COPY, IDC_KEYSEL_CHECK}) {
                EXPECT_EQ(Shown(dialog, id), id == c.shown) << "button " << id << " shown";
                EXPECT_EQ(Enabled(dialog, id), id == c.shown && c.enabled) << "button " << id << " enabled";
            }
            Click(dialog, IDCANCEL);
        });
        EXPECT_TRUE(run.dialogRan);
    }
}

// Typing a search text turns OK into Search and disables the extra button; Search lists both
// lists again with the text and turns it back into OK (Fingerprint in fingerprint mode). The
// extra button comes back with the search only when the groups are listed.
TEST_F(KeySelDialogTest, SearchFlow)
{
    static const struct {
        const char *name;
        LONG flags;
        const char *okText;
        bool extraAfterSearch;
    } cases[] = {
        {"plain", 0, "OK", false},
        {"fingerprint mode", QEL_KEYSEL_FINGERPRINT, "Fingerprint", false},
        {"groups listed", QEL_KEYSEL_SHOW_GROUPS, "OK", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeySelCall call(path);
        call.flags = c.flags;
        call.extraButton = QEL_KEYSEL_COPY_TO_DEF_KEYRING;
        ExpectedLines all, bobOnly;
        AddExpected(&all, Alice());
        AddExpected(&all, Bob());
        AddExpected(&bobOnly, Bob());
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, IDOK), c.okText);
            TypeSearch(dialog, "bo");
            EXPECT_EQ(ControlText(dialog, IDOK), "Search");
            EXPECT_FALSE(Enabled(dialog, IDC_KEYSEL_COPY)) << "while a search is typed";
            ExpectLists(dialog, all);  // not searched yet
            Click(dialog, IDOK);
            EXPECT_EQ(ControlText(dialog, IDOK), c.okText);
            EXPECT_EQ(Enabled(dialog, IDC_KEYSEL_COPY), c.extraAfterSearch) << "after the search";
            ExpectLists(dialog, bobOnly);
            // an empty search text lists everything again
            SetDlgItemTextA(dialog, IDC_KEYSEL_SEARCH, "");
            EXPECT_EQ(ControlText(dialog, IDOK), "Search");
            Click(dialog, IDOK);
            ExpectLists(dialog, all);
            Click(dialog, IDCANCEL);
        });
        EXPECT_TRUE(run.dialogRan);
        EXPECT_EQ(run.result, QEL_KEYSEL_CANCELLED);
        EXPECT_TRUE(run.handedOver.empty()) << "the search handed keys over";
        EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
    }
}

// Cancel (Close in fingerprint mode) and a dialog destroyed without ending (its owner gone)
// read as cancelled; the IDEA button as its own result. None hands a key over, even chosen.
TEST_F(KeySelDialogTest, EndsWithoutKeys)
{
    static const struct {
        const char *name;
        LONG flags;
        const char *cancelText;
        std::function<void(HWND)> end;
        LONG result;
    } cases[] = {
        {"Cancel", 0, "Cancel", [](HWND d) { Click(d, IDCANCEL); }, QEL_KEYSEL_CANCELLED},
        {"Close", QEL_KEYSEL_FINGERPRINT, "Close", [](HWND d) { Click(d, IDCANCEL); }, QEL_KEYSEL_CANCELLED},
        {"destroyed", 0, "Cancel", [](HWND d) { DestroyWindow(d); }, QEL_KEYSEL_CANCELLED},
        {"IDEA", 0, "Cancel", [](HWND d) { Click(d, IDC_KEYSEL_IDEA); }, QEL_KEYSEL_IDEA_CHOSEN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeySelCall call(path);
        call.flags = c.flags;
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, IDCANCEL), c.cancelText);
            SelectLines(dialog, IDC_KEYSEL_DETAILS, {0});
            c.end(dialog);
        });
        EXPECT_TRUE(run.dialogRan);
        EXPECT_EQ(run.result, c.result);
        EXPECT_TRUE(run.handedOver.empty());
        EXPECT_EQ(run.afterCalls, 0);
    }
}

// Without the IDEA button the dialog is 22 pixels shorter, as wide and where it was.
TEST_F(KeySelDialogTest, WithoutTheIdeaButton)
{
    RECT with = {0, 0, 0, 0}, without = {0, 0, 0, 0};
    for (LONG idea : {1, 0}) {
        KeySelCall call(path);
        call.ideaButton = idea;
        RunKeySel(call, [&](HWND dialog) {
            (idea ? with : without) = WindowRect(dialog);
            EXPECT_EQ(Shown(dialog, IDC_KEYSEL_IDEA), idea != 0);
            EXPECT_EQ(Enabled(dialog, IDC_KEYSEL_IDEA), idea != 0);
            Click(dialog, IDCANCEL);
        });
    }
    EXPECT_EQ(without.bottom - without.top, with.bottom - with.top - 22);
    EXPECT_EQ(without.right - without.left, with.right - with.left);
    EXPECT_EQ(without.left, with.left);
    EXPECT_EQ(without.top, with.top);
}

// A click on a header takes itself back: nothing in a header stays chosen.
TEST_F(KeySelDialogTest, HeadersKeepNoSelection)
{
    KeySelCall call(path);
    RunKeySel(call, [&](HWND dialog) {
        for (int id : {IDC_KEYSEL_DETAILS_HEADER, IDC_KEYSEL_SHORT_HEADER}) {
            SendDlgItemMessageA(dialog, id, LB_SETCURSEL, 0, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)GetDlgItem(dialog, id));
            EXPECT_EQ(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0), LB_ERR) << "header " << id;
        }
        Click(dialog, IDCANCEL);
    });
}

// ---- help ----

// The help key and the right-click help open the context help file with the dialog's table;
// the Help button opens a topic: in the main help file when the groups are listed, in the
// key management help file otherwise, by the list shown.
TEST_F(KeySelDialogTest, Help)
{
    // the help contexts as numbers: the help files' own, checked here apart from resource.h
    static const std::vector<std::pair<DWORD, DWORD>> table = {
        {1, 89}, {2, 90}, {508, 91}, {504, 92}, {102, 93}, {1014, 25}, {1015, 94}, {1016, 95}, {506, 96}};
    HelpFileNames paths;
    GetHelpFileNames(&paths);
    {
        HelpRecorder help;
        KeySelCall call(path);
        std::vector<HWND> windows;
        RunKeySel(call, [&](HWND dialog) {
            for (const auto &entry : table) {
                HWND control = GetDlgItem(dialog, (int)entry.first);
                windows.push_back(control);
                HELPINFO info = {sizeof info, HELPINFO_WINDOW, (int)entry.first, control, 0, {0, 0}};
                SendMessageA(dialog, WM_HELP, 0, (LPARAM)&info);
                SendMessageA(dialog, WM_CONTEXTMENU, (WPARAM)control, MAKELPARAM(5, 5));
            }
            Click(dialog, IDCANCEL);
        });
        ASSERT_EQ(help.calls.size(), 2 * table.size());
        for (size_t i = 0; i < help.calls.size(); i++) {
            SCOPED_TRACE("control " + std::to_string(table[i / 2].first) + (i % 2 ? ", WM_CONTEXTMENU" : ", WM_HELP"));
            EXPECT_EQ(help.calls[i].window, windows[i / 2]);
            EXPECT_EQ(help.calls[i].command, i % 2 ? (UINT)HELP_CONTEXTMENU : (UINT)HELP_WM_HELP);
            EXPECT_EQ(help.calls[i].file, paths.ContextHelp);
            EXPECT_TRUE(help.calls[i].idsEnded);
            EXPECT_EQ(help.calls[i].ids, table);
        }
    }

    static const struct {
        const char *name;
        LONG flags, showDetails;
        bool mainHelp;
        ULONG_PTR topic;
    } buttons[] = {
        {"keys, details", 0, 1, false, 3},
        {"keys, short", 0, 0, false, 2},
        {"groups, details", QEL_KEYSEL_SHOW_GROUPS, 1, true, 4},
        {"groups, short", QEL_KEYSEL_SHOW_GROUPS, 0, true, 3},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        HelpRecorder help;
        KeySelCall call(path);
        call.flags = b.flags;
        call.showDetails = b.showDetails;
        HWND shown = NULL;
        RunKeySel(call, [&](HWND dialog) {
            shown = dialog;
            Click(dialog, IDC_KEYSEL_HELP);
            Click(dialog, IDCANCEL);
        });
        ASSERT_EQ(help.calls.size(), 1u);
        EXPECT_EQ(help.calls[0].window, shown);
        EXPECT_EQ(help.calls[0].command, (UINT)HELP_CONTEXT);
        EXPECT_EQ(help.calls[0].file, b.mainHelp ? paths.MainHelp : paths.KeyMgmtHelp);
        EXPECT_EQ(help.calls[0].data, b.topic);
    }
}

// ---- the font ----

// DisplayFontBold makes every control's text bold, and normal without it. The dialog makes
// one font, whatever it does (a layout switch, a search), and it is deleted once the dialog
// is over.
TEST_F(KeySelDialogTest, FontBoldOrNormalAndDeletedAfter)
{
    for (LONG bold : {0, 1}) {
        SCOPED_TRACE(bold ? "bold" : "normal");
        DialogFontCheck font;
        ASSERT_TRUE(font.ok());
        KeySelCall call(path);
        call.options.DisplayFontBold = bold;
        RunKeySel(call, [&](HWND dialog) {
            font.Look(dialog);
            Click(dialog, IDC_KEYSEL_LAYOUT);
            TypeSearch(dialog, "a");
            Click(dialog, IDOK);
            Click(dialog, IDCANCEL);
        });
        font.ExpectOneFontDeletedAfter(bold ? FW_BOLD : FW_NORMAL, 14);  // every control
    }
}

// ---- no dialog ----

// When the dialog cannot be made the result is -1; the template follows multiSelect.
TEST_F(KeySelDialogTest, NoDialog)
{
    HWND parent = (HWND)0x1234;  // never used as a window: the spy makes none
    for (LONG several : {1, 0}) {
        SCOPED_TRACE(several ? "several keys" : "one key");
        KeySelCall call(path);
        call.parent = parent;
        call.multiSelect = several;
        RunOptions options;
        options.failDialog = true;
        KeySelRun run = RunKeySel(call, NULL, options);
        EXPECT_EQ(run.result, QEL_KEYSEL_NO_DIALOG);
        EXPECT_TRUE(run.handedOver.empty());
        ASSERT_EQ(run.requests.size(), 1u);
        EXPECT_EQ(run.requests[0].instance, (HINSTANCE)QelLibrary());
        EXPECT_EQ(run.requests[0].templateId, several ? IDD_KEYSEL_MULTIPLE : IDD_KEYSEL_SINGLE);
        EXPECT_EQ(run.requests[0].owner, parent);
        EXPECT_EQ((void *)run.requests[0].procedure, (void *)GetProcAddress(QelLibrary(), "KeySelDlgProc"));
    }
}
