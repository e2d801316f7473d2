// The group definition dialog as it starts and as it ends: both forms and their lists, the
// form shown first, the owner, the busy prompt, help, the font and the headers.
#include <gtest/gtest.h>
#include "group_dialog_fixture.h"
#include "help_recorder.h"
#include "dialog_font_check.h"
#include "iat_patch.h"
#include "qel_library.h"

namespace {

// A window of the main program's to own the dialog.
struct OwnerWindow {
    HWND hwnd = CreateWindowA("STATIC", "main program", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    ~OwnerWindow() { DestroyWindow(hwnd); }
};

RECT WindowRect(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r;
}

LONG Width(HWND window)
{
    RECT r = WindowRect(window);
    return r.right - r.left;
}

}  // namespace

// Both forms hold every key in their upper lists and the column names in their headers;
// ShowKeyDetails chooses the form shown first, with the focus in its search field. Button 1
// reads Close, the fields and the lower lists are empty, the lines scroll to three (details)
// or four (short) widths of the upper list, and the forms are centred on the desktop. The
// owner is disabled while the dialog runs and has the focus again after it.
TEST_F(GroupDialogTest, StartShowsOneFormOfTwoFilled)
{
    const ExpectedLines keys = Join({KeyLines(Alice()), KeyLines(Bob()), KeyLines(Carol())});
    RECT desktop = WindowRect(GetDesktopWindow());
    for (LONG details : {1, 0}) {
        SCOPED_TRACE(details ? "details first" : "short first");
        OwnerWindow owner;
        GroupDialogCall call = Call();
        call.owner = owner.hwnd;
        call.options.ShowKeyDetails = details;
        GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
            ASSERT_EQ(d.Forms().size(), 2u);
            EXPECT_TRUE(Item(DetailsForm(d), IDC_GROUPS_HIDE_DETAILS) != NULL) << "details form first";
            EXPECT_TRUE(Item(ShortForm(d), IDC_GROUPS_SHOW_DETAILS) != NULL) << "short form second";
            EXPECT_EQ(Shown(d), details ? DetailsForm(d) : ShortForm(d));
            EXPECT_FALSE(IsWindowVisible(Hidden(d)));
            EXPECT_EQ(GetFocus(), Item(Shown(d), IDC_GROUPS_SEARCH));
            EXPECT_FALSE(IsWindowEnabled(owner.hwnd)) << "the owner is disabled";
            EXPECT_EQ(GetWindow(DetailsForm(d), GW_OWNER), owner.hwnd);
            EXPECT_EQ(GetWindow(ShortForm(d), GW_OWNER), owner.hwnd);

            ExpectedLines upper = ListsOf(d, IDC_GROUPS_UPPER), lower = ListsOf(d, IDC_GROUPS_LOWER);
            EXPECT_EQ(Difference(keys.details, upper.details), "") << "upper details list";
            EXPECT_EQ(Difference(keys.shortLines, upper.shortLines), "") << "upper short list";
            EXPECT_TRUE(lower.details.empty() && lower.shortLines.empty());
            EXPECT_EQ(Lines(Item(DetailsForm(d), IDC_GROUPS_DETAILS_HEADER)),
                      (std::vector<std::string>{"Key ID\tbits\tCreated\tType  \tUser ID"}));
            EXPECT_EQ(Lines(Item(ShortForm(d), IDC_GROUPS_SHORT_HEADER)), (std::vector<std::string>{"Type  \tUser ID"}));

            for (HWND form : d.Forms()) {
                bool isDetails = form == DetailsForm(d);
                SCOPED_TRACE(isDetails ? "details form" : "short form");
                EXPECT_EQ(ControlText(form, IDOK), "Close");
                EXPECT_EQ(ControlText(form, IDC_GROUPS_SEARCH), "");
                EXPECT_EQ(ControlText(form, IDC_GROUPS_NAME), "");
                LONG extent = (isDetails ? 3 : 4) * Width(Item(form, IDC_GROUPS_UPPER));
                for (int id : {IDC_GROUPS_UPPER, IDC_GROUPS_LOWER})
                    EXPECT_EQ(SendDlgItemMessageA(form, id, LB_GETHORIZONTALEXTENT, 0, 0), extent) << "list " << id;
                RECT r = WindowRect(form);
                EXPECT_NEAR(r.left + r.right, desktop.left + desktop.right, 1) << "centred across";
                EXPECT_NEAR(r.top + r.bottom, desktop.top + desktop.bottom, 1) << "centred down";
            }
            Click(Shown(d), IDOK);
        });
        EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
        EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
        EXPECT_TRUE(IsWindowEnabled(owner.hwnd)) << "the owner is enabled again";
        EXPECT_EQ(GetFocus(), owner.hwnd) << "and has the focus";
    }
}

// The dialog borrows the key reader's selection settings: its lists follow the call's ring
// mode and algorithms, and afterwards a key list is filled as it was before. The chain holds
// public keys of algorithms 1 and 2 and a secret key of algorithm 2; the reader was last left
// (by a key enumeration) on the other kind of key, of every algorithm.
TEST_F(GroupDialogTest, SelectionSettingsBorrowedAndGivenBack)
{
    kb::Keyring secret;
    secret.SimpleKey(kb::MakeKey(0xDA7E0004, kb::SECRET_KEY, 2), {"Dave"});
    std::string secretPath = rings.Save(secret);
    const ExpectedKey dave = {"0xDA7E0004", 1024, UtcDate(0x30000000), "e ", "   ", "Never", {"Dave"}};
    const struct {
        const char *name;
        LONG leftOn;                      // the ring mode of the enumeration before
        LONG ringMode;
        std::vector<DWORD> algorithms;
        std::vector<ExpectedLines> listed, after;
    } cases[] = {
        {"public keys of algorithm 1", QEL_RING_SECRET, QEL_RING_PUBLIC, {1, 0},
         {KeyLines(Alice()), KeyLines(Carol())}, {KeyLines(dave)}},
        {"secret keys", QEL_RING_PUBLIC, QEL_RING_SECRET, {1, 2, 3, 0},
         {KeyLines(dave)}, {KeyLines(Alice()), KeyLines(Bob()), KeyLines(Carol())}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(KeySelOpenKeyRing(NULL, c.leftOn == QEL_RING_SECRET ? secretPath.c_str() : path.c_str(), c.leftOn),
                  QEL_OK);
        KeySelCloseKeyRing(NULL);

        GroupDialogCall call = Call();
        call.chain.paths.push_back(secretPath);
        call.ringMode = c.ringMode;
        call.algorithms = c.algorithms;
        call.searchText = "nobody";  // the dialog's own search starts empty all the same
        ExpectedLines inDialog;
        Run(call, [&](ModelessDriver &d) {
            inDialog = ListsOf(d, IDC_GROUPS_UPPER);
            Click(Shown(d), IDOK);
        });
        EXPECT_EQ(Difference(Join(c.listed).details, inDialog.details), "") << "in the dialog";

        ListBoxes lists;
        EXPECT_EQ(FillListBoxWithKeys(lists.owner, lists.details, lists.shortList, call.chain.First(), ""),
                  QEL_KEYS_LISTED);
        EXPECT_EQ(Difference(Join(c.after).details, Lines(lists.details)), "") << "after: the keys of before";
    }
}

// While the dialog is open a second StartKeyGroups, or FlagKeyMembers, brings up the busy
// prompt (owned by the second start's owner; FlagKeyMembers has none); Cancel gives 26 and
// the open dialog goes on. Retry asks again while the dialog is still there.
TEST_F(GroupDialogTest, BusyWhileOpen)
{
    static const struct {
        const char *name;
        bool flag;  // FlagKeyMembers, else StartKeyGroups
    } cases[] = {{"StartKeyGroups", false}, {"FlagKeyMembers", true}};
    gb::GroupFile file;
    file.Header("Friends").Key(DetailsLine(Alice()));
    WriteGroupFile(file);
    const std::string before = GroupFileBytes();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OwnerWindow owner;
        GroupDialogCall call = Call();
        LONG second = 0;
        bool stillOpen = false;
        GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
            GroupDialogCall again = Call();
            if (c.flag) {
                std::string keyLine = DetailsLine(Alice());
                RecNode key = {};
                key.Data = &keyLine[0];
                key.Size = (LONG)keyLine.size() + 1;
                second = FlagKeyMembers(&key, "rev", 0, &again.options);
            } else {
                second = StartKeyGroups(owner.hwnd, 0, QEL_RING_PUBLIC, again.chain.First(), &again.options, NULL,
                                        again.algorithms.data(), NULL, NULL, NULL);
            }
            stillOpen = IsWindowVisible(Shown(d)) && IsWindow(Hidden(d));
            Click(Shown(d), IDOK);
        }, {IDRETRY, IDCANCEL});
        EXPECT_EQ(second, QEL_GROUPS_BUSY_CANCELLED);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
        EXPECT_EQ(GroupFileBytes(), before) << "no member flagged";
        ASSERT_EQ(run.boxes.size(), 2u) << BoxesSummary(run.boxes);
        for (const SeenBox &box : run.boxes) {
            EXPECT_EQ(box.text, GroupsBusyText);
            EXPECT_EQ(box.caption, "QEL Message");
            EXPECT_EQ(box.style, (UINT)(MB_RETRYCANCEL | MB_ICONERROR));
            EXPECT_EQ(box.owner, c.flag ? (HWND)NULL : owner.hwnd);
        }
    }
}

// StartKeyGroups sets the show-groups bit for every key list after it, and leaves it set:
// a key list filled after the dialog has its groups first, where one filled before (the
// bit cleared by a key selection) had none. (The key selection left the reader on secret
// keys, and the dialog gives that back: no key of the public keyring is listed either time.)
static LONG CALLBACK TakeKey(const char *, const char *)
{
    return 1;
}

TEST_F(GroupDialogTest, ShowGroupsBitStaysSet)
{
    gb::GroupFile file;
    file.Header("Friends").Key(DetailsLine(Alice()));
    WriteGroupFile(file);
    kb::Keyring secret;
    secret.SimpleKey(kb::MakeKey(0xDA7E0004, kb::SECRET_KEY), {"Dave"});
    Chain secretRing;
    secretRing.paths.push_back(rings.Save(secret));
    GroupDialogCall call = Call();
    DWORD algorithms[] = {1, 0};
    // the one secret key is chosen without a dialog; its flags (none) are the key lists' now
    ASSERT_EQ(KeySel(NULL, 0, "t", 1, QEL_RING_SECRET, secretRing.First(), &call.options, NULL, algorithms, NULL, 1,
                     1, TakeKey, 0, QEL_KEYSEL_NO_EXTRA_BUTTON, NULL),
              QEL_KEYSEL_OK);
    ListBoxes before;
    FillListBoxWithKeys(before.owner, before.details, before.shortList, call.chain.First(), "");
    // the key selection left the reader on secret keys: no key of this keyring, and no group
    EXPECT_EQ(Lines(before.shortList), std::vector<std::string>{});

    Run(call, [](ModelessDriver &d) { Click(Shown(d), IDOK); });
    ListBoxes after;
    FillListBoxWithKeys(after.owner, after.details, after.shortList, call.chain.First(), "");
    EXPECT_EQ(Lines(after.shortList), (std::vector<std::string>{gb::ShortGroupLine("Friends")}));
}

// The help key and the right-click help open the context help file with the dialog's table,
// in either form; the Help button opens topic 10 of the settings help file.
TEST_F(GroupDialogTest, Help)
{
    // the help contexts as numbers: the help files' own, checked here apart from resource.h
    static const std::vector<std::pair<DWORD, DWORD>> table = {
        {1006, 97}, {1007, 98}, {1, 99},    {2, 100},   {508, 101}, {1009, 102}, {1016, 103},
        {1015, 104}, {1017, 105}, {1018, 106}, {1012, 107}, {1013, 108}, {1003, 109}, {104, 110}};
    HelpFileNames paths;
    GetHelpFileNames(&paths);
    HelpRecorder help;
    GroupDialogCall call = Call();
    std::vector<HWND> windows, forms;
    Run(call, [&](ModelessDriver &d) {
        for (HWND form : {DetailsForm(d), ShortForm(d)}) {
            HWND control = Item(form, IDC_GROUPS_LOWER);
            windows.push_back(control);
            HELPINFO info = {sizeof info, HELPINFO_WINDOW, IDC_GROUPS_LOWER, control, 0, {0, 0}};
            SendMessageA(form, WM_HELP, 0, (LPARAM)&info);
            SendMessageA(form, WM_CONTEXTMENU, (WPARAM)control, MAKELPARAM(5, 5));
        }
        forms = d.Forms();
        Click(Shown(d), IDC_GROUPS_HELP);
        Click(Shown(d), IDOK);
    });
    ASSERT_EQ(help.calls.size(), 5u);
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(std::string(i < 2 ? "details form" : "short form") + (i % 2 ? ", WM_CONTEXTMENU" : ", WM_HELP"));
        EXPECT_EQ(help.calls[i].window, windows[i / 2]);
        EXPECT_EQ(help.calls[i].command, i % 2 ? (UINT)HELP_CONTEXTMENU : (UINT)HELP_WM_HELP);
        EXPECT_EQ(help.calls[i].file, paths.ContextHelp);
        EXPECT_TRUE(help.calls[i].idsEnded);
        EXPECT_EQ(help.calls[i].ids, table);
    }
    EXPECT_EQ(help.calls[4].window, forms[0]) << "the form whose button it was";
    EXPECT_EQ(help.calls[4].command, (UINT)HELP_CONTEXT);
    EXPECT_EQ(help.calls[4].file, paths.SettingsHelp);
    EXPECT_EQ(help.calls[4].data, 10u);
}

// A click in a header chooses nothing there.
TEST_F(GroupDialogTest, HeadersKeepNothingChosen)
{
    GroupDialogCall call = Call();
    Run(call, [&](ModelessDriver &d) {
        const std::pair<HWND, int> headers[] = {{DetailsForm(d), IDC_GROUPS_DETAILS_HEADER},
                                                {ShortForm(d), IDC_GROUPS_SHORT_HEADER}};
        for (const auto &h : headers) {
            SendDlgItemMessageA(h.first, h.second, LB_SETCURSEL, 0, 0);
            SendMessageA(h.first, WM_COMMAND, MAKEWPARAM(h.second, LBN_SELCHANGE), (LPARAM)Item(h.first, h.second));
            EXPECT_EQ(SendDlgItemMessageA(h.first, h.second, LB_GETCURSEL, 0, 0), LB_ERR) << "header " << h.second;
        }
        Click(Shown(d), IDOK);
    });
}

// ---- the font ----

// One font for both forms, bold when DisplayFontBold asks for it, on every control of both;
// deleted once when the dialog closes, whatever was done meanwhile (a swap, a search).
TEST_F(GroupDialogTest, OneFontForBothFormsDeletedAtClose)
{
    for (LONG bold : {0, 1}) {
        SCOPED_TRACE(bold ? "bold" : "normal");
        DialogFontCheck font;
        ASSERT_TRUE(font.ok());
        GroupDialogCall call = Call();
        call.options.DisplayFontBold = bold;
        Run(call, [&](ModelessDriver &d) {
            for (HWND form : d.Forms())
                font.Look(form);
            Click(Shown(d), IDC_GROUPS_HIDE_DETAILS);
            Type(Shown(d), IDC_GROUPS_SEARCH, "a");
            Click(Shown(d), IDOK);
            Click(Shown(d), IDOK);
        });
        font.ExpectOneFontDeletedAfter(bold ? FW_BOLD : FW_NORMAL, 32);  // every control of both forms
    }
}

// Without settings there is no group folder to list or to save into: no dialog, and the
// next start is not kept out.
TEST_F(GroupDialogTest, NoSettingsNoDialog)
{
    GroupDialogCall call = Call();
    {
        DialogDriver unexpected([](HWND dialog) {
            ADD_FAILURE() << "a dialog came";
            DestroyWindow(dialog);
        });
        EXPECT_EQ(StartKeyGroups(NULL, 0, QEL_RING_PUBLIC, call.chain.First(), NULL, NULL, call.algorithms.data(),
                                 NULL, NULL, NULL),
                  QEL_GROUPS_CLOSED);
        EXPECT_EQ(unexpected.Dialog(), (HWND)NULL);
    }
    GroupDialogRun run = Run(call, [](ModelessDriver &d) { Click(Shown(d), IDOK); });
    EXPECT_EQ(run.steps, 1);
    EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
}
