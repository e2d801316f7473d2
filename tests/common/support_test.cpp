// The shared test helpers against the system alone: the dialog driver on dialogs built from
// in-memory templates, the help recorder on this program's own WinHelpA calls, and the scan
// of writable sections on this program's own static buffers.
#include <stdio.h>
#include <memory>
#include <gtest/gtest.h>
#include "dialog_driver.h"
#include "help_recorder.h"
#include "iat_patch.h"
#include "msgbox_watcher.h"
#include "secret_scan.h"

// ---- dialogs from in-memory templates ----

enum { IDC_TEXT = 200, IDC_MORE = 201 };
// The edit field's cap on text, sent as EM_LIMITTEXT and used to cut the expected text.
enum { TEXT_LIMIT = 8 };
static const char OuterTitle[] = "Driver test";
static const char InnerTitle[] = "Inner";

// A DLGTEMPLATE with its items, in the system font.
class DialogTemplate {
public:
    // Lays the DLGTEMPLATE header out as 16-bit words: style and extended style as two words each,
    // the item count at word 4, the x, y, cx, cy box, zero words for no menu and the default
    // dialog class, then the title.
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
    // atom: 0x80 button, 0x81 edit
    DialogTemplate &Item(WORD atom, WORD id, DWORD style, const char *text, short x, short y, short cx, short cy)
    {
        if (words_.size() % 2)
            words_.push_back(0);  // items are DWORD-aligned
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Rect(x, y, cx, cy);
        words_.push_back(id);
        // 0xFFFF says the next word is a predefined class atom rather than a class name string.
        words_.push_back(0xFFFF);
        words_.push_back(atom);
        Text(text);
        words_.push_back(0);  // no creation data
        // Bumps the item count in the header; it is word 4 because the two style DWORDs take words
        // 0 to 3.
        words_[4]++;
        return *this;
    }
    // The pointer points into the vector, so it stays valid only while this object lives and no
    // further Item call makes the vector grow.
    const DLGTEMPLATE *Get() const { return (const DLGTEMPLATE *)words_.data(); }

private:
    void Dword(DWORD v)
    {
        // Low word first, the in-memory order of a little-endian DWORD.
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
        // Widens each byte to one UTF-16 unit, so bytes 0x80 to 0xFF become the code points of the
        // same value; the zero word after them ends the string.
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
    // Stays -1 unless More was pressed.
    INT_PTR innerResult = -1;
};

// Ends with 10 on OK and 11 on Cancel, values distinct from the outer dialog's 0 and 1.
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
    // Messages that come before WM_INITDIALOG see a null pointer here; only WM_COMMAND uses it,
    // and that arrives later.
    TestDialog *state = (TestDialog *)GetWindowLongPtrA(dialog, DWLP_USER);
    switch (msg) {
    case WM_INITDIALOG:
        // lParam is the TestDialog given to DialogBoxIndirectParamA; storing it in DWLP_USER hands
        // it to every later message.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state = (TestDialog *)lParam;
        // Caps the field at TEXT_LIMIT characters, so anything typed beyond them is dropped.
        SendDlgItemMessageA(dialog, IDC_TEXT, EM_LIMITTEXT, TEXT_LIMIT, 0);
        if (state->boxOnInit)
            MessageBoxA(dialog, "from WM_INITDIALOG", "Box", MB_OK);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            // The field holds at most TEXT_LIMIT characters, well inside the 64-byte buffer.
            char text[64] = "";
            GetDlgItemTextA(dialog, IDC_TEXT, text, sizeof text);
            state->read = text;
            // The box's answer is ignored: the dialog ends with 0 whichever button closes the box.
            if (state->boxOnOk)
                MessageBoxA(dialog, "from OK", "Box", MB_OKCANCEL);
            EndDialog(dialog, 0);
            return TRUE;
        }
        case IDCANCEL:
            // With ignoreCancel set, Cancel is handled but the dialog stays open.
            if (!state->ignoreCancel)
                EndDialog(dialog, 1);
            return TRUE;
        case IDC_MORE: {
            // The inner template lives in this stack frame; the modal call returns only after the
            // inner dialog has ended, so the template outlives its use.
            DialogTemplate inner(InnerTitle, WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME);
            inner.Item(0x80, IDOK, BS_DEFPUSHBUTTON, "OK", 10, 10, 40, 14);
            // The outer dialog owns the inner one, so the outer dialog is disabled while the inner
            // one runs.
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
    // Builds the password field and the OK, Cancel and More buttons; each Item call returns the
    // template, so the calls chain.
    DialogTemplate dialog(OuterTitle, style);
    dialog.Item(0x81, IDC_TEXT, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 10, 10, 140, 12)
        .Item(0x80, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 10, 30, 40, 14)
        .Item(0x80, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 60, 30, 40, 14)
        .Item(0x80, IDC_MORE, BS_PUSHBUTTON | WS_TABSTOP, "More", 110, 30, 40, 14);
    // Passes state as the init parameter and returns what EndDialog was given: 0 for OK, 1 for
    // Cancel.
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

// The over-long row types 12 characters and expects the first eight; the Cancel row expects
// nothing read, since OK never ran.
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
        // The script runs with the dialog inside its modal loop and records what it saw in locals
        // captured by reference, which are checked once the dialog has returned.
        DialogDriver driver([&](HWND dialog) {
            shownAndActive = IsWindowVisible(dialog) && GetActiveWindow() == dialog;
            TypeText(GetDlgItem(dialog, IDC_TEXT), c.type);
            fieldBeforeClick = ControlText(dialog, IDC_TEXT);
            password = PasswordChar(dialog, IDC_TEXT);
            // A control id that does not exist reads as an empty string, replacing the "unset"
            // start value.
            missing = ControlText(dialog, 999);
            Click(dialog, c.button);
        });
        TestDialog state;
        DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | (c.visible ? WS_VISIBLE : 0);
        EXPECT_EQ(ShowTestDialog(state, style), c.result);
        EXPECT_TRUE(driver.Ran());
        EXPECT_TRUE(driver.Dialog() != NULL);
        // By the time the modal call returns, the dialog window the driver saw has been destroyed.
        EXPECT_FALSE(IsWindow(driver.Dialog()));
        EXPECT_EQ(driver.Title(), OuterTitle);
        EXPECT_FALSE(driver.WatchdogFired());
        EXPECT_TRUE(shownAndActive);
        // The field holds only the first TEXT_LIMIT characters typed.
        EXPECT_EQ(fieldBeforeClick, std::string(c.type).substr(0, TEXT_LIMIT));
        // ES_PASSWORD makes the field show typed characters as '*'.
        EXPECT_EQ(password, '*');
        EXPECT_EQ(missing, "");
        EXPECT_EQ(state.read, c.read);
    }
}

TEST(DialogDriverTest, ADriverGoneBeforeAnyDialogLeavesNoTrace)
{
    bool firstRan = false;
    {
        // This driver is destroyed before any dialog exists, so it must never run, and the next
        // driver takes the dialog alone.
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

// A box from WM_INITDIALOG comes before the script runs, so the watcher has already seen one box;
// a box on OK comes only after the script clicks.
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
        // 99 marks a script that never ran.
        size_t boxesWhenScriptRan = 99;
        auto script = [&](HWND dialog) {
            boxesWhenScriptRan = watcher->boxes.size();
            TypeText(GetDlgItem(dialog, IDC_TEXT), "pw");
            Click(dialog, IDOK);
        };
        // Creates the driver before or after the watcher as the row says, to check that the two
        // hooks work in either order.
        if (c.driverFirst)
            driver.reset(new DialogDriver(script));
        watcher.reset(new MessageBoxWatcher());
        if (!c.driverFirst)
            driver.reset(new DialogDriver(script));

        TestDialog state;
        state.boxOnInit = c.boxOnInit;
        // Exactly one of the two boxes is shown in each row, so the watcher must see exactly one.
        state.boxOnOk = !c.boxOnInit;
        EXPECT_EQ(ShowTestDialog(state), 0);
        EXPECT_TRUE(driver->Ran());
        EXPECT_EQ(driver->Title(), OuterTitle);
        EXPECT_EQ(boxesWhenScriptRan, c.boxesWhenScriptRan);
        ASSERT_EQ(watcher->boxes.size(), 1u) << watcher->Summary();
        // The box belongs to the dialog the driver saw.
        EXPECT_EQ(watcher->boxes[0].owner, driver->Dialog());
        EXPECT_EQ(state.read, "pw");
    }
}

TEST(DialogDriverTest, ADriverInTheScriptTakesTheDialogTheScriptOpens)
{
    std::string innerTitle;
    bool innerRan = false;
    DialogDriver outer([&](HWND dialog) {
        // The inner driver is made inside the script, before More opens the second dialog, and
        // takes that dialog rather than the outer one.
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
    // The inner script clicked OK, which ends the inner dialog with 10.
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
        // The watchdog is expected to fire in this test, so it is cleared from counting as a
        // failure.
        driver.watchdogFails = false;
        TestDialog state;
        state.ignoreCancel = c.ignoreCancel;
        EXPECT_EQ(ShowTestDialog(state), c.result);
        EXPECT_TRUE(driver.Ran());
        EXPECT_TRUE(driver.WatchdogFired());
    }
}

// ---- the help recorder ----

// This program's own WinHelpA import entry (the import is what the recorder replaces).
static void *WinHelpEntry()
{
    // Swaps NULL into the import and at once writes the returned entry back, so the slot ends as
    // it was and its entry has been read.
    HMODULE self = GetModuleHandleA(NULL);
    void *entry = PatchImport(self, "USER32.dll", "WinHelpA", NULL);
    PatchImport(self, "USER32.dll", "WinHelpA", entry);
    return entry;
}

struct HelpCase {
    const char *name;
    const char *file;
    UINT command;
    std::vector<DWORD> table;  // passed as data when not empty
    ULONG_PTR data;            // otherwise
    std::vector<std::pair<DWORD, DWORD>> ids;
    bool idsEnded;
};

// A help-ID table of `pairs` pairs (i, 1000 + i), with or without the 0,0 after them.
static std::vector<DWORD> Table(size_t pairs, bool ended)
{
    std::vector<DWORD> table;
    for (size_t i = 1; i <= pairs; i++)
        table.insert(table.end(), {(DWORD)i, (DWORD)(1000 + i)});
    if (ended)
        table.insert(table.end(), {0, 0});
    return table;
}

static std::vector<std::pair<DWORD, DWORD>> Ids(size_t pairs)
{
    std::vector<std::pair<DWORD, DWORD>> ids;
    for (size_t i = 1; i <= pairs; i++)
        ids.push_back({(DWORD)i, (DWORD)(1000 + i)});
    return ids;
}

TEST(HelpRecorderTest, RecordsThisProgramsCalls)
{
    // Read together, these rows show the recorder reading at most MaxHelpIds pairs, the closing
    // 0,0 included: MaxHelpIds - 1 pairs plus the end fit and are marked ended, while MaxHelpIds
    // pairs push the end past the bound, giving MaxHelpIds ids and idsEnded false.
    const size_t max = HelpRecorder::MaxHelpIds;
    const HelpCase cases[] = {
        {"HELP_WM_HELP", "x.hlp", HELP_WM_HELP, {100, 1001, 200, 1002, 0, 0}, 0, {{100, 1001}, {200, 1002}}, true},
        {"HELP_CONTEXTMENU", "y.hlp", HELP_CONTEXTMENU, {300, 3001, 0, 0}, 0, {{300, 3001}}, true},
        {"empty table", "x.hlp", HELP_WM_HELP, {0, 0}, 0, {}, true},
        {"a zero help id is not the end", "x.hlp", HELP_WM_HELP, {100, 0, 0, 0}, 0, {{100, 0}}, true},
        {"longest table read whole", "x.hlp", HELP_WM_HELP, Table(max - 1, true), 0, Ids(max - 1), true},
        {"end past the bound", "x.hlp", HELP_WM_HELP, Table(max, true), 0, Ids(max), false},
        {"table with no end", "x.hlp", HELP_CONTEXTMENU, Table(max + 6, false), 0, Ids(max), false},
        {"HELP_CONTEXT keeps its number", "x.hlp", HELP_CONTEXT, {}, 42, {}, false},
        {"HELP_QUIT without a file", NULL, HELP_QUIT, {}, 0, {}, false},
    };
    void *before = WinHelpEntry();
    {
        HelpRecorder help;
        // While the recorder lives, the import entry differs from the one before.
        EXPECT_NE(WinHelpEntry(), before);
        HWND window = GetDesktopWindow();
        for (const HelpCase &c : cases) {
            SCOPED_TRACE(c.name);
            // A table's address goes as the data; rows without a table send their own number,
            // which the recorder must keep unchanged.
            ULONG_PTR data = c.table.empty() ? c.data : (ULONG_PTR)c.table.data();
            help.calls.clear();
            // The recorder answers with TRUE and records exactly one call.
            EXPECT_TRUE(WinHelpA(window, c.file, c.command, data));
            ASSERT_EQ(help.calls.size(), 1u);
            const HelpCall &call = help.calls[0];
            EXPECT_EQ(call.window, window);
            // A null file is recorded as an empty string.
            EXPECT_EQ(call.file, c.file ? c.file : "");
            EXPECT_EQ(call.command, c.command);
            EXPECT_EQ(call.data, data);
            EXPECT_EQ(call.ids, c.ids);
            EXPECT_EQ(call.idsEnded, c.idsEnded);
        }
    }
    // Destroying the recorder puts the original entry back.
    EXPECT_EQ(WinHelpEntry(), before);
}

// ---- the scan of writable sections ----

static unsigned char Zeroed[64];                      // .bss
static unsigned char Initialised[64] = {1, 2, 3, 4};  // .data
static const unsigned char ReadOnly[16] = {0xF1, 0x3C, 0x88, 0x5A, 0x09, 0xE7, 0x61, 0xD2,
                                           0x4B, 0xA0, 0x17, 0xCE, 0x35, 0x9F, 0x72, 0x0D};

// "section+0xoffset" of an address in this program, read from its headers.
static std::string Locate(const void *address)
{
    // Walks the headers of the loaded image: from the DOS header to the NT headers, then through
    // the section table.
    const BYTE *base = (const BYTE *)GetModuleHandleA(NULL);
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(base + ((const IMAGE_DOS_HEADER *)base)->e_lfanew);
    const IMAGE_SECTION_HEADER *s = IMAGE_FIRST_SECTION(nt);
    // Section headers give addresses relative to the image base, so the address is turned into
    // that offset first.
    DWORD rva = (DWORD)((const BYTE *)address - base);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; i++, s++)
        if (rva >= s->VirtualAddress && rva < s->VirtualAddress + s->Misc.VirtualSize) {
            char out[32];
            // A full section name fills its 8 bytes with no terminator, hence %.8s.
            snprintf(out, sizeof out, "%.8s+0x%lx", (const char *)s->Name, (unsigned long)(rva - s->VirtualAddress));
            return out;
        }
    // An address in no section gives "?".
    return "?";
}

TEST(WritableSectionScanTest, FindsBytesInStaticBuffersUntilCleared)
{
    // made at run time, on the stack, so no copy of it sits in the program
    unsigned char pattern[12];
    // Tick count and process id vary between runs, so the pattern differs each time.
    DWORD seed = GetTickCount() ^ GetCurrentProcessId();
    for (size_t i = 0; i < sizeof pattern; i++)
        pattern[i] = (unsigned char)(0x80 | ((seed >> (i % 4)) + 37 * i));
    HMODULE self = GetModuleHandleA(NULL);
    std::string where;

    // Before any copy the pattern exists only on the stack, so the scan must find nothing.
    EXPECT_FALSE(FindInWritableSections(self, pattern, sizeof pattern, &where)) << where;

    struct {
        const char *name;
        unsigned char *buffer;
        size_t at;
        const char *section;
    } cases[] = {
        {".bss", Zeroed, 5, ".bss"},
        {".data", Initialised, 40, ".data"},
        {"end of a buffer", Zeroed, sizeof Zeroed - sizeof pattern, ".bss"},
    };
    // Each case copies the pattern in, expects the scan to find it and name its section and
    // offset, then clears it and expects nothing; the end case puts it at offset 52 of the 64-byte
    // Zeroed, so the match ends on the buffer's last byte.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        memcpy(c.buffer + c.at, pattern, sizeof pattern);
        where.clear();
        EXPECT_TRUE(FindInWritableSections(self, pattern, sizeof pattern, &where));
        // The reported place must be the same "section+0xoffset" text that Locate reads from the
        // headers.
        EXPECT_EQ(where, Locate(c.buffer + c.at));
        EXPECT_EQ(where.compare(0, strlen(c.section) + 1, std::string(c.section) + "+"), 0) << where;
        // A null place is accepted and gives the same result.
        EXPECT_TRUE(FindInWritableSections(self, pattern, sizeof pattern, NULL));
        // SecureZeroMemory keeps the compiler from dropping a store to bytes it sees no later read
        // of.
        SecureZeroMemory(c.buffer + c.at, sizeof pattern);
        EXPECT_FALSE(FindInWritableSections(self, pattern, sizeof pattern, &where)) << where;
    }

    // read-only data is not searched; nothing is found for no bytes
    EXPECT_FALSE(FindInWritableSections(self, ReadOnly, sizeof ReadOnly, &where)) << where;
    EXPECT_FALSE(FindInWritableSections(self, pattern, 0, &where));
    // A null module gives no match.
    EXPECT_FALSE(FindInWritableSections(NULL, pattern, sizeof pattern, &where));
}
