// The dialog driver and the message-box watcher against the system alone, on dialogs built
// from in-memory templates.
#include <memory>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include "dialog_driver.h"
#include "iat_patch.h"
#include "msgbox_watcher.h"

// ---- dialogs from in-memory templates ----

enum { IDC_TEXT = 200, IDC_MORE = 201 };
enum { TEXT_LIMIT = 8 };
enum { BUTTON_ATOM = 0x80, EDIT_ATOM = 0x81 };  // the system's control classes, by atom
static const char OuterTitle[] = "Driver test";
static const char InnerTitle[] = "Inner";

// A DLGTEMPLATE with its items, in the system font.
class DialogTemplate {
public:
    DialogTemplate(const char *title, DWORD style)
    {
        Dword(style);
        Dword(0);      // extended style
        words_.push_back(0);  // item count, set by Item()
        Rect(0, 0, 160, 60);
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the dialog class
        Text(title);
    }
    // atom: BUTTON_ATOM or EDIT_ATOM
    DialogTemplate &Item(WORD atom, WORD id, DWORD style, const char *text, short x, short y, short cx, short cy)
    {
        if (words_.size() % 2)
            words_.push_back(0);  // items are DWORD-aligned
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Rect(x, y, cx, cy);
        words_.push_back(id);
        words_.push_back(0xFFFF);
        words_.push_back(atom);
        Text(text);
        words_.push_back(0);  // no creation data
        words_[4]++;
        return *this;
    }
    const DLGTEMPLATE *Get() const { return (const DLGTEMPLATE *)words_.data(); }

private:
    void Dword(DWORD v)
    {
        words_.push_back(LOWORD(v));
        words_.push_back(HIWORD(v));
    }
    void Rect(short x, short y, short cx, short cy)
    {
        for (short v : {x, y, cx, cy})
            words_.push_back((WORD)v);
    }
    void Text(const char *s)
    {
        for (; *s; s++)
            words_.push_back((WORD)(unsigned char)*s);
        words_.push_back(0);
    }
    std::vector<WORD> words_;
};

// What the test dialog does besides ending: OK reads the field and ends with 0, Cancel
// ends with 1, More opens the inner dialog.
struct TestDialog {
    bool boxOnInit = false;  // a message box from WM_INITDIALOG
    bool boxOnOk = false;    // a message box before OK ends the dialog
    bool ignoreCancel = false;
    std::string read;        // the field when OK was pressed
    INT_PTR innerResult = -1;
};

static INT_PTR CALLBACK InnerProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, 10);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 11);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

static INT_PTR CALLBACK TestProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TestDialog *state = (TestDialog *)GetWindowLongPtrA(dialog, DWLP_USER);
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state = (TestDialog *)lParam;
        SendDlgItemMessageA(dialog, IDC_TEXT, EM_LIMITTEXT, TEXT_LIMIT, 0);
        if (state->boxOnInit)
            MessageBoxA(dialog, "from WM_INITDIALOG", "Box", MB_OK);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            char text[64] = "";
            GetDlgItemTextA(dialog, IDC_TEXT, text, sizeof text);
            state->read = text;
            if (state->boxOnOk)
                MessageBoxA(dialog, "from OK", "Box", MB_OKCANCEL);
            EndDialog(dialog, 0);
            return TRUE;
        }
        case IDCANCEL:
            if (!state->ignoreCancel)
                EndDialog(dialog, 1);
            return TRUE;
        case IDC_MORE: {
            DialogTemplate inner(InnerTitle, WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME);
            inner.Item(BUTTON_ATOM, IDOK, BS_DEFPUSHBUTTON, "OK", 10, 10, 40, 14);
            state->innerResult = DialogBoxIndirectParamA(NULL, inner.Get(), dialog, InnerProc, 0);
            return TRUE;
        }
        }
        break;
    }
    return FALSE;
}

// Shows the test dialog (a password field, OK, Cancel, More) and returns its result.
static INT_PTR ShowTestDialog(TestDialog &state, DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME)
{
    DialogTemplate dialog(OuterTitle, style);
    dialog.Item(EDIT_ATOM, IDC_TEXT, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 10, 10, 140, 12)
        .Item(BUTTON_ATOM, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 10, 30, 40, 14)
        .Item(BUTTON_ATOM, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 60, 30, 40, 14)
        .Item(BUTTON_ATOM, IDC_MORE, BS_PUSHBUTTON | WS_TABSTOP, "More", 110, 30, 40, 14);
    return DialogBoxIndirectParamA(NULL, dialog.Get(), NULL, TestProc, (LPARAM)&state);
}

// Each row has a driver of its own, made after the previous one is gone.
struct DriveCase {
    const char *name;
    bool visible;  // WS_VISIBLE in the template, or shown by the modal loop
    const char *type;
    int button;
    INT_PTR result;
    const char *read;  // what OK read from the field
};

static const DriveCase DriveCases[] = {
    {"typed, OK", true, "secret", IDOK, 0, "secret"},
    {"template not visible", false, "secret", IDOK, 0, "secret"},
    {"typed past the field's limit", true, "abcdefghijkl", IDOK, 0, "abcdefgh"},
    {"nothing typed, OK", true, "", IDOK, 0, ""},
    {"typed, Cancel", true, "secret", IDCANCEL, 1, ""},
};

TEST(DialogDriverTest, TypesAndClicksInsideTheModalLoop)
{
    for (const DriveCase &c : DriveCases) {
        SCOPED_TRACE(c.name);
        std::string fieldBeforeClick, missing = "unset";
        char password = 0;
        bool shownAndActive = false;
        DialogDriver driver([&](HWND dialog) {
            shownAndActive = IsWindowVisible(dialog) && GetActiveWindow() == dialog;
            TypeText(GetDlgItem(dialog, IDC_TEXT), c.type);
            fieldBeforeClick = ControlText(dialog, IDC_TEXT);
            password = PasswordChar(dialog, IDC_TEXT);
            missing = ControlText(dialog, 999);
            Click(dialog, c.button);
        });
        TestDialog state;
        DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | (c.visible ? WS_VISIBLE : 0);
        EXPECT_EQ(ShowTestDialog(state, style), c.result);
        EXPECT_TRUE(driver.Ran());
        EXPECT_TRUE(driver.Dialog() != NULL);
        EXPECT_FALSE(IsWindow(driver.Dialog()));
        EXPECT_EQ(driver.Title(), OuterTitle);
        EXPECT_FALSE(driver.WatchdogFired());
        EXPECT_TRUE(shownAndActive);
        EXPECT_EQ(fieldBeforeClick, std::string(c.type).substr(0, TEXT_LIMIT));
        EXPECT_EQ(password, '*');
        EXPECT_EQ(missing, "");
        EXPECT_EQ(state.read, c.read);
    }
}

TEST(DialogDriverTest, ADriverGoneBeforeAnyDialogLeavesNoTrace)
{
    bool firstRan = false;
    {
        DialogDriver first([&](HWND) { firstRan = true; });
        EXPECT_FALSE(first.Ran());
        EXPECT_TRUE(first.Dialog() == NULL);
    }
    DialogDriver second([](HWND dialog) { Click(dialog, IDOK); });
    TestDialog state;
    EXPECT_EQ(ShowTestDialog(state), 0);
    EXPECT_TRUE(second.Ran());
    EXPECT_FALSE(firstRan);
}

// Message boxes from the dialog go to the watcher, whichever of the two hooks came first.
struct BoxCase {
    const char *name;
    bool boxOnInit;
    bool driverFirst;
    size_t boxesWhenScriptRan;
};

static const BoxCase BoxCases[] = {
    {"box on OK, watcher made first", false, false, 0},
    {"box on OK, driver made first", false, true, 0},
    {"box from WM_INITDIALOG", true, false, 1},
    {"box from WM_INITDIALOG, driver made first", true, true, 1},
};

TEST(DialogDriverTest, LeavesMessageBoxesToTheWatcher)
{
    for (const BoxCase &c : BoxCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MessageBoxWatcher> watcher;
        std::unique_ptr<DialogDriver> driver;
        size_t boxesWhenScriptRan = 99;
        auto script = [&](HWND dialog) {
            boxesWhenScriptRan = watcher->boxes.size();
            TypeText(GetDlgItem(dialog, IDC_TEXT), "pw");
            Click(dialog, IDOK);
        };
        if (c.driverFirst)
            driver.reset(new DialogDriver(script));
        watcher.reset(new MessageBoxWatcher());
        if (!c.driverFirst)
            driver.reset(new DialogDriver(script));

        TestDialog state;
        state.boxOnInit = c.boxOnInit;
        state.boxOnOk = !c.boxOnInit;
        EXPECT_EQ(ShowTestDialog(state), 0);
        EXPECT_TRUE(driver->Ran());
        EXPECT_EQ(driver->Title(), OuterTitle);
        EXPECT_EQ(boxesWhenScriptRan, c.boxesWhenScriptRan);
        ASSERT_EQ(watcher->boxes.size(), 1u) << watcher->Summary();
        EXPECT_EQ(watcher->boxes[0].owner, driver->Dialog());
        EXPECT_EQ(state.read, "pw");
    }
}

TEST(DialogDriverTest, ADriverInTheScriptTakesTheDialogTheScriptOpens)
{
    std::string innerTitle;
    bool innerRan = false;
    DialogDriver outer([&](HWND dialog) {
        DialogDriver inner([&](HWND sub) { Click(sub, IDOK); });
        Click(dialog, IDC_MORE);  // returns when the inner dialog has ended
        innerRan = inner.Ran();
        innerTitle = inner.Title();
        Click(dialog, IDCANCEL);
    });
    TestDialog state;
    EXPECT_EQ(ShowTestDialog(state), 1);
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(innerTitle, InnerTitle);
    EXPECT_EQ(state.innerResult, 10);
    EXPECT_EQ(outer.Title(), OuterTitle);
}

// A script that leaves its dialog open: the watchdog cancels it, and ends it itself when
// the dialog ignores Cancel.
TEST(DialogDriverTest, WatchdogEndsADialogLeftOpen)
{
    struct {
        bool ignoreCancel;
        INT_PTR result;
    } cases[] = {{false, 1}, {true, IDCANCEL}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ignoreCancel ? "dialog ignores Cancel" : "dialog honours Cancel");
        DialogDriver driver([](HWND dialog) { TypeText(GetDlgItem(dialog, IDC_TEXT), "open"); }, 50);
        driver.watchdogFails = false;
        TestDialog state;
        state.ignoreCancel = c.ignoreCancel;
        EXPECT_EQ(ShowTestDialog(state), c.result);
        EXPECT_TRUE(driver.Ran());
        EXPECT_TRUE(driver.WatchdogFired());
    }
}

// OK pressed a while after a script that left its dialog open, past a watchdog's 50 ms.
enum { LATE_OK_TIMER = 1, LATE_OK_MS = 200 };

static void CALLBACK PressOkLate(HWND dialog, UINT, UINT_PTR id, DWORD)
{
    KillTimer(dialog, id);
    Click(dialog, IDOK);
}

// In a test program the watchdog's report is a failure of the running test, naming the
// dialog; with NoWatchdog (a person carries on, as in the host) nothing fires and the dialog
// stays until it is closed some other way.
TEST(DialogDriverTest, WatchdogReportFailsTheTestAndNoWatchdogLeavesTheDialog)
{
    EXPECT_NONFATAL_FAILURE(
        {
            DialogDriver driver([](HWND) {}, 50);
            TestDialog state;
            ShowTestDialog(state);
        },
        "dialog \"Driver test\" still open 50 ms");

    DialogDriver driver([](HWND dialog) { SetTimer(dialog, LATE_OK_TIMER, LATE_OK_MS, PressOkLate); }, NoWatchdog);
    TestDialog state;
    EXPECT_EQ(ShowTestDialog(state), 0) << "closed by OK " << LATE_OK_MS << " ms after the script";
    EXPECT_FALSE(driver.WatchdogFired());
}

// ---- the message-box watcher's import ----

// While alive the watcher routes this program's MessageBoxA import to its recorder; it puts
// the entry back when it goes.
TEST(MessageBoxWatcherTest, PutsTheImportBack)
{
    HMODULE self = GetModuleHandleA(NULL);
    void *before = ImportEntry(self, "USER32.dll", "MessageBoxA");
    ASSERT_NE(before, nullptr) << "this program does not import MessageBoxA";
    {
        MessageBoxWatcher watcher;
        EXPECT_NE(ImportEntry(self, "USER32.dll", "MessageBoxA"), before);
    }
    EXPECT_EQ(ImportEntry(self, "USER32.dll", "MessageBoxA"), before);
}
