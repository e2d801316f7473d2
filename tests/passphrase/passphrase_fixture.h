// Runs the pass-phrase exports against their real modal dialogs, in this process, through
// the DLL's import library, and reports what a call did:
//
//   Outcome run = RunExport([](char *buffer, LONG size, LONG *length) {
//       return GetPwdForAccess("Alice", buffer, size, length, 0, 1, NULL);
//   }, [](HWND dialog) {
//       TypeText(GetDlgItem(dialog, IDC_PWD_ENTRY), "secret");
//       Click(dialog, IDOK);
//   });
//   EXPECT_EQ(run.result, QEL_PWD_OK);
//   EXPECT_EQ(BufferProblem(run, "secret"), "");
//
// The caller's buffer is pre-filled with a sentinel and has a few sentinel bytes past the
// size passed, and the length out starts as LengthSentinel, so a test sees exactly what the
// library wrote. The library's DialogBoxParamA calls are recorded (and can be made to fail),
// every message box is answered (OK) and recorded, and what the dialog showed when it came
// up is kept before the steps run.
#ifndef QEL_TEST_PASSPHRASE_FIXTURE_H
#define QEL_TEST_PASSPHRASE_FIXTURE_H

#include <windows.h>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "dialog_driver.h"
#include "dialog_spy.h"
#include "msgbox_watcher.h"
#include "qel_library.h"
#include "qelw2x_32.h"
#include "resources/resource.h"

const char BufferSentinel = '\x5A';
const LONG LengthSentinel = 0x5A5A5A5A;
const size_t BufferSlack = 8;  // sentinel bytes past the size passed

DLGPROC ExportedProc(const char *name);  // the DLL's own address, not the import stub

// The controls whose texts a snapshot keeps, when the dialog has them.
const int TextControls[] = {IDC_PWD_PROMPT1, IDC_PWD_USER_ID, IDC_PWD_PROMPT2, IDC_PWD_FILE_NAME,
                            IDC_PWD_SIGNED_USER_ID, IDC_PWD_ERROR};

// What a dialog shows at one moment.
struct Snapshot {
    std::map<int, std::string> texts;  // the TextControls the dialog has
    std::map<int, char> passwordChar;  // of IDC_PWD_ENTRY and IDC_PWD_ENTRY2, when present
    HWND owner = NULL;                 // GetWindow(dialog, GW_OWNER)
    int focusId = 0;                   // the control with the focus
};
Snapshot TakeSnapshot(HWND dialog);

// The control id of the window with the focus, 0 when none of the dialog's.
int FocusId(HWND dialog);
// EM_CANUNDO of an edit control.
bool CanUndo(HWND dialog, int id);

struct RunOptions {
    LONG size = 64;            // the buffer size passed
    bool failDialog = false;   // DialogBoxParamA answers -1
    std::function<void(size_t index, const SeenBox &box)> whileBoxShown;
};

const LONG ResultNotSet = 0x7777;  // no pass-phrase export answers this

struct Outcome {
    LONG result = ResultNotSet;
    LONG length = LengthSentinel;
    std::vector<char> buffer;           // all of the caller's buffer: size + BufferSlack bytes
    bool dialogRan = false;             // the steps ran inside the dialog
    HWND dialog = NULL;
    std::vector<DialogRequest> requests;
    Snapshot atStart;                   // before the steps
    std::vector<SeenBox> boxes;         // the message boxes shown, in order
};

typedef std::function<LONG(char *buffer, LONG size, LONG *length)> ExportCall;
typedef std::function<void(HWND dialog)> Steps;

Outcome RunExport(const ExportCall &call, const Steps &steps, const RunOptions &options = RunOptions());

// "" when the caller's buffer holds `written` and its terminator followed by sentinels
// only (written NULL: sentinels only); otherwise what differs, for the failure message.
std::string BufferProblem(const Outcome &run, const char *written);
std::string BufferProblem(const Outcome &run, const std::string &written);

// A pass phrase made at run time, so no copy of it sits in any module's data beforehand.
std::string MakePhrase(const char *kind);

// True when the bytes of `text` are somewhere in the library's writable sections.
bool LibraryHolds(const std::string &text, std::string *where = NULL);

// A hidden top-level window to own the dialogs.
class OwnerWindow {
public:
    OwnerWindow();
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow &) = delete;
    OwnerWindow &operator=(const OwnerWindow &) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

// Subclasses edit controls from a script, while the dialog is up:
// - keeps what each held when it was destroyed (after its dialog's WM_DESTROY);
// - makes a text set by WM_SETTEXT undoable, as an edit control that keeps its undo buffer
//   across WM_SETTEXT would: the old text then stays until EM_EMPTYUNDOBUFFER.
class EditWatch {
public:
    struct Seen {
        bool destroyed = false;
        std::string text;
        bool canUndo = false;
    };
    ~EditWatch();
    void Watch(HWND dialog, int id);
    std::map<int, Seen> seen;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    struct Hooked {
        EditWatch *owner;
        int id;
        WNDPROC original;
    };
    static std::map<HWND, Hooked> Edits;
};

// The exports that ask once, with the placeholder texts each one fills.
extern const char UserIdText[], FileNameText[], SignedUserIdText[], Prompt1Text[], Prompt2Text[];
struct SingleEntryExport {
    const char *name;
    int hidden, shown;
    std::vector<std::pair<int, const char *>> texts;  // control, text
    std::function<LONG(char *buffer, LONG size, LONG *length, LONG show, LONG firstTry, HWND owner)> call;
};
const std::vector<SingleEntryExport> &SingleEntryExports();

// The exports that ask twice.
struct DoubleEntryExport {
    const char *name;
    int hidden, shown;
    int placeholder;  // IDC_PWD_USER_ID or IDC_PWD_FILE_NAME
    const char *text;
    std::function<LONG(char *buffer, LONG size, LONG *length, LONG show, LONG minLength,
                       LONG minNonLetters, HWND owner)> call;
};
const std::vector<DoubleEntryExport> &DoubleEntryExports();

// Runs a step from the dialog's own message loop after the current step has returned. A
// step that never runs shows that the dialog ended before.
void Later(HWND dialog, std::function<void()> step);

// Steps: type into the entries (a null text leaves that entry alone) and press a button.
void Type(HWND dialog, int id, const std::string &text);
Steps TypeAndClick(const std::string &first, int button);
Steps TypeTwiceAndClick(const std::string &first, const std::string &second, int button);

#endif
