// The random-bits dialog through the DLL: what it shows at the start, the events its edit
// field and its own window turn into accumulator calls, the answers that end it, Cancel,
// the owner, context help and the result when the dialog cannot be made. Every dialog is
// the real modal one, driven from inside its loop.
#include <limits.h>
#include <gtest/gtest.h>
#include "dialog_driver.h"
#include "dialog_spy.h"
#include "help_recorder.h"
#include "rand_support.h"
#include "resources/resource.h"

// Passes NULL as the owner unless one is given, which is the case for most tests.
static LONG RunDialog(LONG bitsNeeded, QelRandAccumulator accumulator, HWND owner = NULL)
{
    return QELW_Rand_Accum(bitsNeeded, accumulator, owner);
}

// ---- the start ----

TEST(RandomStart, ShowsBitsNeededWithTheFocusOnABlankedEdit)
{
    static const struct {
        LONG needed;
        const char *shown;
    } cases[] = {
        {512, "512"},
        {1, "1"},
        {0, "0"},
        {-5, "-5"},  // signed
        {LONG_MAX, "2147483647"},
        {LONG_MIN, "-2147483648"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("bits needed " + std::to_string(c.needed));
        AccumulatorLog log;
        std::string shown;
        // Starts at 0, so a read that never happened cannot pass as the expected space.
        char passwordChar = 0;
        HWND focus = NULL, edit = NULL;
        DialogDriver driver([&](HWND dlg) {
            shown = ControlText(dlg, IDC_RAND_COUNT);
            // The entry masks its text with a space.
            passwordChar = PasswordChar(dlg, IDC_RAND_ENTRY);
            focus = GetFocus();
            edit = GetDlgItem(dlg, IDC_RAND_ENTRY);
            Click(dlg, IDCANCEL);
        });
        // Cancel was clicked inside the dialog, so every row ends as cancelled. The LONG_MIN and
        // -5 rows show that the count is printed as a signed decimal.
        EXPECT_EQ(RunDialog(c.needed, Accumulate), QEL_RAND_CANCELLED);
        ASSERT_TRUE(driver.Ran());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(passwordChar, ' ');
        EXPECT_TRUE(edit && focus == edit) << "the focus is not on the edit";
        // Opening the dialog and cancelling it must make no accumulator call at all.
        EXPECT_TRUE(log.events.empty()) << "the accumulator was called with no event";
    }
}

TEST(RandomStart, TemplateTextsAndWindowProcedures)
{
    static const struct {
        int id;
        const char *text;
    } texts[] = {
        {IDC_RAND_NEEDED_TEXT, "random bits are needed."},
        {IDC_RAND_LEFT_END, "0%"},
        {IDC_RAND_RIGHT_END, "100%"},
        {IDC_RAND_EXPLAIN1, "These random bits will be derived from your keystrokes and mouse movements.  "},
        {IDC_RAND_EXPLAIN2, "Enter random text on your keyboard and/or move the mouse around within this dialog box."},
        {IDC_RAND_BAR, ""},
        {IDC_RAND_ENTRY, ""},
        {IDCANCEL, "Cancel"},
    };
    // Each procedure is looked up by its export name in the loaded DLL; all three must exist
    // before any handle is compared.
    FARPROC dlgProc = GetProcAddress(QelLibrary(), "RandomBitsDlgProc");
    FARPROC subClass = GetProcAddress(QelLibrary(), "SubClassProc");
    FARPROC mice = GetProcAddress(QelLibrary(), "MiceProc");
    ASSERT_TRUE(dlgProc && subClass && mice);

    DialogDriver driver([&](HWND dlg) {
        for (const auto &t : texts)
            EXPECT_EQ(ControlText(dlg, t.id), t.text) << "control " << t.id;
        EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
        EXPECT_EQ(GetWindowLongPtrA(dlg, DWLP_DLGPROC), (LONG_PTR)dlgProc);
        // The entry is subclassed with SubClassProc, so the entry's messages pass through that
        // export first.
        EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, IDC_RAND_ENTRY), GWL_WNDPROC), (LONG)subClass);
        // The dialog window's own procedure is MiceProc, while DWLP_DLGPROC keeps
        // RandomBitsDlgProc.
        EXPECT_EQ(GetWindowLongA(dlg, GWL_WNDPROC), (LONG)mice);
        Click(dlg, IDCANCEL);
    });
    // No accumulator is needed, since only Cancel is clicked.
    EXPECT_EQ(RunDialog(512, NULL), QEL_RAND_CANCELLED);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(driver.Title(), "Random Bits Needed");
}

// ---- key presses ----

TEST(RandomKeys, EveryKeyDownIsOneEvent)
{
    static const struct {
        WPARAM vk;
        // keyData is the key's lParam. The expected text is this value written as an unsigned
        // decimal; for example, 0x001E0001 gives "1966081", and 0xC01E0001 gives "3223191553"
        // rather than a negative number.
        DWORD keyData;
        // The tick count returned while the key is pressed. The expected timeStamp is this tick
        // divided by QEL_RAND_TICK_MS, rounded down, so QEL_RAND_TICK_MS*1000+53 gives 1000.
        DWORD tick;
        const char *text;
        DWORD timeStamp;
    } cases[] = {
        {'A', 0x001E0001, 0, "1966081", 0},
        {'A', 0x401E0001, QEL_RAND_TICK_MS - 1, "1075707905", 0},  // an auto-repeat: the key was down before
        {VK_SHIFT, 0x002A0001, QEL_RAND_TICK_MS, "2752513", 1},
        {VK_F1, 0x003B0001, QEL_RAND_TICK_MS * 1000 + 53, "3866625", 1000},
        {'Z', 0xC01E0001, 0x80000000, "3223191553", 39768215},  // both unsigned
        {VK_SPACE, 0, 0xFFFFFFFF, "0", 79536431},
        {VK_RETURN, 0xFFFFFFFF, 12345, "4294967295", 228},
    };
    AccumulatorLog log;
    // Holds the tick count at whatever Set last gave, so each time stamp is predictable.
    FixedTick tick(0);
    ASSERT_TRUE(tick.ok());
    DialogDriver driver([&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, IDC_RAND_ENTRY);
        for (const auto &c : cases) {
            tick.Set(c.tick);
            PressKey(edit, c.vk, (LPARAM)c.keyData);
        }
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(RunDialog(512, Accumulate), QEL_RAND_CANCELLED);
    ASSERT_EQ(log.events.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < log.events.size(); i++) {
        SCOPED_TRACE("key " + std::to_string(i));
        const RandEvent &e = log.events[i];
        // The value the accumulator gets for a key is its virtual-key code.
        EXPECT_EQ(e.value, (DWORD)cases[i].vk);
        EXPECT_EQ(e.timeStamp, cases[i].timeStamp);
        // Asserted, because the extra text is read right after.
        ASSERT_FALSE(e.extraNull);
        EXPECT_TRUE(e.extraEnded) << "the key data text has no NUL within 11 characters";
        EXPECT_EQ(e.extra, cases[i].text);
        EXPECT_EQ(e.extraLength, (LONG)strlen(cases[i].text));
    }
}

// The edit still gets every key: WM_CHAR types, WM_KEYDOWN moves the caret and deletes. Only
// the key-down messages of the edit reach the accumulator.
TEST(RandomKeys, KeysReachTheEditAndOnlyKeyDownsCount)
{
    AccumulatorLog log;
    std::string typed, afterKeys;
    // 99 is a start value that EM_GETSEL must overwrite for the check to pass.
    DWORD caretAfterHome = 99;
    DialogDriver driver([&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, IDC_RAND_ENTRY);
        TypeText(edit, "abc");
        typed = EditText(dlg);
        // A system key-down, a key-up and a system character to the entry, and a key-down sent to
        // the dialog, must all leave the log empty. TypeText before them added no events either.
        SendMessageA(edit, WM_SYSKEYDOWN, VK_MENU, 0x20380001);
        SendMessageA(edit, WM_KEYUP, 'C', 0xC02E0001);
        SendMessageA(edit, WM_SYSCHAR, 'x', 0x20000001);
        SendMessageA(dlg, WM_KEYDOWN, 'D', 0x00200001);  // to the dialog, not the edit
        EXPECT_TRUE(log.events.empty()) << "a message other than the edit's WM_KEYDOWN counted";
        PressKey(edit, VK_HOME, 0x01470001);
        // The selection start goes into caretAfterHome; 0 shows that Home moved the caret to the
        // front.
        SendMessageA(edit, EM_GETSEL, (WPARAM)&caretAfterHome, 0);
        PressKey(edit, VK_DELETE, 0x01530001);
        afterKeys = EditText(dlg);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(RunDialog(512, Accumulate), QEL_RAND_CANCELLED);
    EXPECT_EQ(typed, "abc");
    EXPECT_EQ(caretAfterHome, 0u) << "VK_HOME did not reach the edit";
    // Delete at the front removes the 'a', so "abc" becomes "bc".
    EXPECT_EQ(afterKeys, "bc") << "VK_DELETE did not reach the edit";
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].value, (DWORD)VK_HOME);
    EXPECT_EQ(log.events[1].value, (DWORD)VK_DELETE);
}

// ---- mouse moves ----

TEST(RandomMouse, MovesOverTheDialogCountOthersDoNot)
{
    static const struct {
        WORD x, y;
    } moves[] = {{3, 4}, {0, 0}, {0x1234, 0x5678}, {0xFFFF, 0}, {0, 0xFFFF}};
    AccumulatorLog log;
    // 20 past a multiple of the tick still rounds down, so every move gets time stamp 77.
    FixedTick tick(QEL_RAND_TICK_MS * 77 + 20);
    ASSERT_TRUE(tick.ok());
    DialogDriver driver([&](HWND dlg) {
        // Moves sent to the entry and to the Cancel button must not count; only moves sent to the
        // dialog itself do.
        MoveMouse(GetDlgItem(dlg, IDC_RAND_ENTRY), 5, 5);
        MoveMouse(GetDlgItem(dlg, IDCANCEL), 5, 5);
        EXPECT_TRUE(log.events.empty()) << "a move over the edit or the Cancel button counted";
        for (const auto &m : moves)
            MoveMouse(dlg, m.x, m.y);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(RunDialog(512, Accumulate), QEL_RAND_CANCELLED);
    ASSERT_EQ(log.events.size(), sizeof moves / sizeof moves[0]);
    for (size_t i = 0; i < log.events.size(); i++) {
        SCOPED_TRACE("move " + std::to_string(i));
        const RandEvent &e = log.events[i];
        // x goes in the low word and y in the high word; for example, {0x1234, 0x5678} gives
        // 0x56781234.
        EXPECT_EQ(e.value, (DWORD)moves[i].x | (DWORD)moves[i].y << 16);
        EXPECT_EQ(e.timeStamp, 77u);
        // A mouse event carries an extra text that is not null but empty, with length 0.
        EXPECT_FALSE(e.extraNull);
        EXPECT_TRUE(e.extraEnded);
        EXPECT_EQ(e.extra, "");
        EXPECT_EQ(e.extraLength, 0);
    }
}

// ---- answers ----

// The count follows the answers; the last one ends the dialog, and the count shows it before
// the dialog closes (read after the event, while the ended dialog's windows are still there).
TEST(RandomAnswers, CountFollowsTheAnswersAndTheLastEndsTheDialog)
{
    static const struct {
        const char *name;
        std::vector<LONG> answers;
        bool keys;  // the events are key presses, else mouse moves
        LONG result;
        // The count text expected after the last event.
        const char *lastShown;
    } cases[] = {
        {"moves, down to 0", {448, 384, 1, 0}, false, QEL_RAND_DONE, "0"},
        {"keys, down to 0", {448, 384, 1, 0}, true, QEL_RAND_DONE, "0"},
        {"moves, below 0", {448, -7}, false, QEL_RAND_DONE, "-7"},
        {"keys, far below 0", {LONG_MIN}, true, QEL_RAND_DONE, "-2147483648"},
        {"keys, up again then cancelled", {448, 600, 512}, true, QEL_RAND_CANCELLED, "512"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The accumulator returns these answers one per event, in order.
        AccumulatorLog log(c.answers);
        std::vector<std::string> shown;
        bool openAfterLast = false;
        DialogDriver driver([&](HWND dlg) {
            // Gives the log the dialog, so each event records the count shown while the
            // accumulator runs.
            log.dialog = dlg;
            HWND edit = GetDlgItem(dlg, IDC_RAND_ENTRY);
            for (size_t i = 0; i < c.answers.size(); i++) {
                if (c.keys)
                    PressKey(edit, 'K', 0x00250001);
                else
                    MoveMouse(dlg, 10 + (int)i, 20);
                // Read after each event, while the windows of an ended dialog still exist.
                shown.push_back(ControlText(dlg, IDC_RAND_COUNT));
            }
            openAfterLast = IsWindowVisible(dlg) != FALSE;  // EndDialog hides it at once
            if (c.result == QEL_RAND_CANCELLED)
                Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(RunDialog(512, Accumulate), c.result);
        ASSERT_EQ(log.events.size(), c.answers.size());
        ASSERT_EQ(shown.size(), c.answers.size());
        for (size_t i = 0; i < c.answers.size(); i++) {
            EXPECT_EQ(shown[i], std::to_string(c.answers[i])) << "after event " << i;
            // what the accumulator saw in the count while it ran: the answer before
            std::string before = i == 0 ? "512" : std::to_string(c.answers[i - 1]);
            EXPECT_EQ(log.events[i].countShown, before) << "during event " << i;
        }
        EXPECT_EQ(shown.back(), c.lastShown);
        EXPECT_EQ(openAfterLast, c.result == QEL_RAND_CANCELLED) << "the last answer did not do what it should";
    }
}

// A key press answered with 0 ends the dialog and still reaches the edit.
TEST(RandomAnswers, TheEndingKeyStillReachesTheEdit)
{
    // TypeText adds no events, so Home is answered 100 and Delete 0.
    AccumulatorLog log({100, 0});
    std::string afterEnd;
    DialogDriver driver([&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, IDC_RAND_ENTRY);
        TypeText(edit, "xyz");
        PressKey(edit, VK_HOME, 0x01470001);
        PressKey(edit, VK_DELETE, 0x01530001);  // answered with 0
        // Read after the ending event, while the edit window still exists.
        afterEnd = EditText(dlg);
    });
    EXPECT_EQ(RunDialog(512, Accumulate), QEL_RAND_DONE);
    ASSERT_EQ(log.events.size(), 2u);
    // "xyz" with Home then Delete gives "yz", so the key that ended the dialog was still handled
    // by the edit.
    EXPECT_EQ(afterEnd, "yz");
}

// Without an accumulator the events are not reported and the dialog waits for Cancel.
TEST(RandomAnswers, NoAccumulatorWaitsForCancel)
{
    std::string shown;
    bool open = false;
    DialogDriver driver([&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, IDC_RAND_ENTRY);
        MoveMouse(dlg, 5, 6);
        PressKey(edit, 'Q', 0x00100001);
        TypeText(edit, "q");
        shown = ControlText(dlg, IDC_RAND_COUNT);
        open = IsWindowVisible(dlg) != FALSE;
        Click(dlg, IDCANCEL);
    });
    // With no accumulator the count keeps showing the 64 needed, and the dialog stays visible
    // until Cancel.
    EXPECT_EQ(RunDialog(64, NULL), QEL_RAND_CANCELLED);
    EXPECT_EQ(shown, "64");
    EXPECT_TRUE(open);
}

// ---- Cancel ----

TEST(RandomCancel, GivesOneAtAnyTimeAndReleasesTheCapture)
{
    static const struct {
        const char *name;
        int moves, keys;
    } cases[] = {
        {"before any event", 0, 0},
        {"after moves", 3, 0},
        {"after moves and keys", 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All five answers are positive, and at most four events happen, so no event ends the
        // dialog.
        AccumulatorLog log({500, 400, 300, 200, 100});
        // Starts as a non-null handle, so a capture that is never read back cannot pass as
        // released.
        HWND captureBefore = NULL, captureAfter = (HWND)1;
        DialogDriver driver([&](HWND dlg) {
            for (int i = 0; i < c.moves; i++)
                MoveMouse(dlg, i, i);
            for (int i = 0; i < c.keys; i++)
                PressKey(GetDlgItem(dlg, IDC_RAND_ENTRY), 'A' + i, 1);
            // The test takes the capture itself, so it can check that Cancel gives it up.
            SetCapture(dlg);
            captureBefore = GetCapture();
            Click(dlg, IDCANCEL);
            captureAfter = GetCapture();
        });
        EXPECT_EQ(RunDialog(512, Accumulate), QEL_RAND_CANCELLED);
        // Every event sent before Cancel reached the accumulator, however many there were.
        EXPECT_EQ(log.events.size(), (size_t)(c.moves + c.keys));
        EXPECT_EQ(captureBefore, driver.Dialog()) << "the test could not set the capture";
        EXPECT_EQ(captureAfter, (HWND)NULL) << "Cancel kept the mouse capture";
    }
}

// A dialog that goes without Cancel and without the accumulator's say-so (destroyed, as when
// its owner goes) reads as cancelled: the platform answers 0 for it, the code for "enough".
TEST(RandomCancel, ADestroyedDialogIsNotDone)
{
    // The single answer of 500 keeps the dialog open, so the destruction is what ends it.
    AccumulatorLog log({500});
    DialogDriver driver([&](HWND dlg) {
        MoveMouse(dlg, 1, 1);
        DestroyWindow(dlg);
    });
    EXPECT_EQ(RunDialog(512, Accumulate), QEL_RAND_CANCELLED);
    EXPECT_EQ(log.events.size(), 1u);
}

// ---- the owner ----

TEST(RandomOwner, TheDialogIsOwnedByTheWindowPassed)
{
    // A visible pop-up window to serve as the owner. It is destroyed after both runs.
    HWND window = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(window);
    for (HWND owner : {window, (HWND)NULL}) {
        SCOPED_TRACE(owner ? "a window" : "no window");
        // Starts as a non-null handle, so the NULL-owner run must really read back NULL.
        HWND seen = (HWND)1;
        DialogDriver driver([&](HWND dlg) {
            seen = GetWindow(dlg, GW_OWNER);
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(RunDialog(512, NULL, owner), QEL_RAND_CANCELLED);
        EXPECT_EQ(seen, owner);
    }
    DestroyWindow(window);
}

// ---- context help ----

TEST(RandomHelp, HelpAndContextMenuOpenTheContextHelpFile)
{
    static const int controls[] = {IDC_RAND_COUNT, IDC_RAND_ENTRY, IDC_RAND_BAR, IDCANCEL};
    // the help contexts as numbers: they are the context-help file's, checked here
    // independently of resource.h
    static const std::vector<std::pair<DWORD, DWORD>> table = {
        {IDC_RAND_COUNT, 124}, {IDC_RAND_ENTRY, 125}, {IDC_RAND_BAR, 126}, {IDCANCEL, 127}};
    // Fills in the help file paths that the calls must name.
    HelpFileNames paths;
    GetHelpFileNames(&paths);
    // Records the help calls made while it exists.
    HelpRecorder help;
    std::vector<HWND> windows;
    DialogDriver driver([&](HWND dlg) {
        for (int id : controls) {
            HWND control = GetDlgItem(dlg, id);
            windows.push_back(control);
            // The fields are, in order: size, context type, control id, control handle, context id
            // and mouse position.
            HELPINFO info = {sizeof info, HELPINFO_WINDOW, id, control, 0, {0, 0}};
            SendMessageA(dlg, WM_HELP, 0, (LPARAM)&info);
            // WM_CONTEXTMENU carries the control's handle as wParam.
            SendMessageA(dlg, WM_CONTEXTMENU, (WPARAM)control, MAKELPARAM(10, 10));
        }
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(RunDialog(512, NULL), QEL_RAND_CANCELLED);
    // Each control gets WM_HELP and then WM_CONTEXTMENU, so call i belongs to control i/2. Even
    // calls are HELP_WM_HELP and odd calls are HELP_CONTEXTMENU.
    ASSERT_EQ(help.calls.size(), 2 * windows.size());
    for (size_t i = 0; i < help.calls.size(); i++) {
        const HelpCall &call = help.calls[i];
        SCOPED_TRACE("control " + std::to_string(controls[i / 2]) + (i % 2 ? ", WM_CONTEXTMENU" : ", WM_HELP"));
        EXPECT_EQ(call.window, windows[i / 2]);
        EXPECT_EQ(call.command, i % 2 ? (UINT)HELP_CONTEXTMENU : (UINT)HELP_WM_HELP);
        EXPECT_EQ(call.file, paths.ContextHelp);
        EXPECT_TRUE(call.idsEnded);
        EXPECT_EQ(call.ids, table);
    }
    // The context-help path must end in qelw32ctx.hlp, whatever folder comes before it.
    std::string file = paths.ContextHelp, name = "qelw32ctx.hlp";
    EXPECT_TRUE(file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0)
        << file;
}

// ---- no dialog ----

TEST(RandomNoDialog, MinusOneWhenTheDialogCannotBeMade)
{
    HWND owner = (HWND)0x1234;  // never used as a window: the spy makes none
    std::vector<DialogRequest> requests;
    {
        AccumulatorLog log;
        // The spy records each dialog request and makes no dialog, so the export can only report
        // that none was made.
        DialogSpy spy(true);
        EXPECT_EQ(RunDialog(512, Accumulate, owner), QEL_RAND_NO_DIALOG);
        EXPECT_TRUE(log.events.empty());
        // Copied out, because the spy goes out of scope at the end of the block.
        requests = spy.requests;
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].instance, (HINSTANCE)QelLibrary());
    EXPECT_EQ(requests[0].templateId, IDD_RANDOM_BITS);
    EXPECT_EQ(requests[0].owner, owner);
    // Even on this path, the request names RandomBitsDlgProc as its procedure, the DLL as its
    // instance and the caller's owner.
    EXPECT_EQ((void *)requests[0].procedure, (void *)GetProcAddress(QelLibrary(), "RandomBitsDlgProc"));

    // the import is back: the real dialog comes again
    DialogDriver driver([](HWND dlg) { Click(dlg, IDCANCEL); });
    EXPECT_EQ(RunDialog(512, NULL), QEL_RAND_CANCELLED);
    EXPECT_TRUE(driver.Ran());
}
