/*
 * Implements the fixture declared in passphrase_fixture.h: RunExport hands the export a
 * sentinel-filled buffer and builds a MessageBoxWatcher, a DialogSpy and a DialogDriver before the
 * call, so they are active while the export's modal dialog runs and can be read once it returns.
 * The driver's callback snapshots the dialog and then runs the test's steps inside it. EditWatch
 * subclasses edit controls through a static HWND map that Proc shares with every watcher. Later
 * queues steps on zero-delay timers, and the export tables bind the placeholder texts into each
 * call.
 */
#include <stdio.h>
#include <string.h>
#include <gtest/gtest.h>
#include "passphrase_fixture.h"
#include "secret_scan.h"

DLGPROC ExportedProc(const char *name)
{
    // GetProcAddress yields a FARPROC; going through void* converts it to DLGPROC.
    return (DLGPROC)(void *)GetProcAddress(QelLibrary(), name);
}

// ---- looking at a dialog ----

int FocusId(HWND dialog)
{
    HWND focus = GetFocus();
    // Only a focused window whose direct parent is the dialog counts, so focus elsewhere, or none,
    // gives 0.
    return focus && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
}

bool CanUndo(HWND dialog, int id)
{
    return SendDlgItemMessageA(dialog, id, EM_CANUNDO, 0, 0) != 0;
}

Snapshot TakeSnapshot(HWND dialog)
{
    Snapshot s;
    // Controls missing from the template are skipped, so the keys of texts and passwordChar show
    // which controls the dialog has.
    for (int id : TextControls)
        if (GetDlgItem(dialog, id))
            s.texts[id] = ControlText(dialog, id);
    for (int id : {IDC_PWD_ENTRY, IDC_PWD_ENTRY2})
        if (GetDlgItem(dialog, id))
            s.passwordChar[id] = PasswordChar(dialog, id);
    s.owner = GetWindow(dialog, GW_OWNER);
    s.focusId = FocusId(dialog);
    return s;
}

// ---- running an export ----

Outcome RunExport(const ExportCall &call, const Steps &steps, const RunOptions &options)
{
    Outcome run;
    // The buffer is size plus BufferSlack bytes, all sentinel: size 64 gives 72 bytes, and a zero
    // or negative size gives just the 8 slack bytes.
    size_t capacity = (options.size > 0 ? (size_t)options.size : 0) + BufferSlack;
    run.buffer.assign(capacity, BufferSentinel);

    MessageBoxWatcher boxes;
    boxes.whileShown = options.whileBoxShown;
    DialogSpy spy(options.failDialog);
    DialogDriver driver([&](HWND dialog) {
        // The snapshot is taken before the steps run, so atStart holds what the dialog showed when
        // it came up.
        run.atStart = TakeSnapshot(dialog);
        if (steps)
            steps(dialog);
    });
    // This blocks until the dialog ends; run.length starts as LengthSentinel, so an untouched
    // length stays visible.
    run.result = call(run.buffer.data(), options.size, &run.length);
    run.dialogRan = driver.Ran();
    run.dialog = driver.Dialog();
    run.requests = spy.requests;
    run.boxes = boxes.boxes;
    return run;
}

static std::string Byte(char c)
{
    char text[16];
    unsigned char b = (unsigned char)c;
    // Printable ASCII is shown quoted and anything else in hex: 'a' shows as 'a', a zero byte as
    // 0x00.
    snprintf(text, sizeof text, b >= 32 && b < 127 ? "'%c'" : "0x%02X", b);
    return text;
}

std::string BufferProblem(const Outcome &run, const char *written)
{
    // The expected image is all sentinels with written and its terminator over the front. For "ab"
    // in 72 bytes, bytes 0..2 are 'a', 'b', 0 and bytes 3..71 are sentinels; "" expects only byte
    // 0 to be zero.
    std::vector<char> expected(run.buffer.size(), BufferSentinel);
    if (written) {
        size_t n = strlen(written) + 1;
        // The text and its terminator must fit in the whole buffer, slack included, or memcpy
        // would overrun expected.
        if (n > expected.size())
            return "the expected text is longer than the buffer";
        memcpy(expected.data(), written, n);
    }
    // Only the first differing byte is reported.
    for (size_t i = 0; i < expected.size(); i++)
        if (run.buffer[i] != expected[i])
            return "byte " + std::to_string(i) + " of " + std::to_string(expected.size()) + ": expected " +
                   Byte(expected[i]) + ", got " + Byte(run.buffer[i]);
    return "";
}

std::string BufferProblem(const Outcome &run, const std::string &written)
{
    return BufferProblem(run, written.c_str());
}

std::string MakePhrase(const char *kind)
{
    // The static counter makes phrases made in the same tick differ, and the tick count makes runs
    // differ.
    static unsigned counter;
    char text[64];
    snprintf(text, sizeof text, "%s-%08lx-%u", kind, (unsigned long)GetTickCount() ^ 0x5EC2E7u, ++counter);
    return text;
}

bool LibraryHolds(const std::string &text, std::string *where)
{
    return FindInWritableSections(QelLibrary(), text.data(), text.size(), where);
}

// ---- owner window ----

OwnerWindow::OwnerWindow()
{
    const int width = 200, height = 100;  // never shown: any size does
    window_ = CreateWindowExA(0, "STATIC", "Pass-phrase test owner", WS_OVERLAPPEDWINDOW, 0, 0, width, height,
                              NULL, NULL, GetModuleHandleA(NULL), NULL);
}

OwnerWindow::~OwnerWindow()
{
    // Creation may have failed, giving NULL, or the window may already be gone; IsWindow is false
    // in both cases.
    if (IsWindow(window_))
        DestroyWindow(window_);
}

// ---- watched edits ----

std::map<HWND, EditWatch::Hooked> EditWatch::Edits;

EditWatch::~EditWatch()
{
    // Only this watcher's entries are removed, because Edits is shared. Live edits get their
    // original procedure back, so Proc is never called for a watcher that no longer exists.
    for (auto it = Edits.begin(); it != Edits.end();) {
        if (it->second.owner == this) {
            if (IsWindow(it->first))
                SetWindowLongPtrA(it->first, GWLP_WNDPROC, (LONG_PTR)it->second.original);
            it = Edits.erase(it);
        } else {
            ++it;
        }
    }
}

void EditWatch::Watch(HWND dialog, int id)
{
    HWND edit = GetDlgItem(dialog, id);
    if (!edit) {
        ADD_FAILURE() << "no control " << id << " to watch";
        return;
    }
    // Watching again resets what was seen for that id.
    seen[id] = Seen();
    // SetWindowLongPtrA returns the previous procedure, which Proc forwards to and restores.
    Edits[edit] = {this, id, (WNDPROC)SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)&Proc)};
}

LRESULT CALLBACK EditWatch::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Edits.find(window);
    if (it == Edits.end())
        return DefWindowProcA(window, message, wParam, lParam);
    // This is a copy, because erasing the entry below would leave a reference dangling.
    Hooked hooked = it->second;
    switch (message) {
    case WM_SETTEXT:
        // the whole text replaced as typing over a selection would: undoable
        CallWindowProcA(hooked.original, window, EM_SETSEL, 0, -1);
        CallWindowProcA(hooked.original, window, EM_REPLACESEL, TRUE, lParam ? lParam : (LPARAM)"");
        return TRUE;
    case WM_DESTROY: {
        Seen &seen = hooked.owner->seen[hooked.id];
        seen.destroyed = true;
        char text[512] = "";
        // At most 511 characters and the terminator are kept; a longer text is cut.
        CallWindowProcA(hooked.original, window, WM_GETTEXT, sizeof text, (LPARAM)text);
        seen.text = text;
        seen.canUndo = CallWindowProcA(hooked.original, window, EM_CANUNDO, 0, 0) != 0;
        // The edit is unhooked before WM_DESTROY is forwarded, so the original procedure finishes
        // the destruction without Proc.
        SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)hooked.original);
        Edits.erase(it);
        break;
    }
    }
    return CallWindowProcA(hooked.original, window, message, wParam, lParam);
}

// ---- the exports ----

const char UserIdText[] = "Alice Example <alice@example.org>";
const char FileNameText[] = "C:\\Documents\\quarterly report.txt";
const char SignedUserIdText[] = "Bob Example <bob@example.org>\nsecond line";
const char Prompt1Text[] = "Unlock the backup archive";
const char Prompt2Text[] = "It was made on the old machine.";

const std::vector<SingleEntryExport> &SingleEntryExports()
{
    // Built once, on first use. Each lambda fixes its placeholder texts, so tests vary only the
    // buffer, size, show flag, first-try flag and owner.
    static const std::vector<SingleEntryExport> exports = {
        {"GetPwdForSignFile", IDD_PWD_SIGN_FILE, IDD_PWD_SIGN_FILE_SHOWN,
         {{IDC_PWD_FILE_NAME, FileNameText}, {IDC_PWD_USER_ID, UserIdText}},
         [](char *b, LONG size, LONG *n, LONG show, LONG first, HWND owner) {
             return GetPwdForSignFile(UserIdText, b, size, n, FileNameText, show, first, owner);
         }},
        {"GetPwdForSignKey", IDD_PWD_SIGN_KEY, IDD_PWD_SIGN_KEY_SHOWN,
         {{IDC_PWD_SIGNED_USER_ID, SignedUserIdText}, {IDC_PWD_USER_ID, UserIdText}},
         [](char *b, LONG size, LONG *n, LONG show, LONG first, HWND owner) {
             return GetPwdForSignKey(UserIdText, b, size, n, SignedUserIdText, show, first, owner);
         }},
        {"GetPwdForDecryptFile", IDD_PWD_DECRYPT, IDD_PWD_DECRYPT_SHOWN,
         {{IDC_PWD_FILE_NAME, FileNameText}, {IDC_PWD_USER_ID, UserIdText}},
         [](char *b, LONG size, LONG *n, LONG show, LONG first, HWND owner) {
             return GetPwdForDecryptFile(UserIdText, b, size, n, FileNameText, show, first, owner);
         }},
        {"GetIDEADecryptPwd", IDD_PWD_IDEA_DECRYPT, IDD_PWD_IDEA_DECRYPT_SHOWN,
         {{IDC_PWD_FILE_NAME, FileNameText}},
         [](char *b, LONG size, LONG *n, LONG show, LONG first, HWND owner) {
             return GetIDEADecryptPwd(b, size, n, FileNameText, show, first, owner);
         }},
        {"GetPwdForAccess", IDD_PWD_ACCESS, IDD_PWD_ACCESS_SHOWN,
         {{IDC_PWD_USER_ID, UserIdText}},
         [](char *b, LONG size, LONG *n, LONG show, LONG first, HWND owner) {
             return GetPwdForAccess(UserIdText, b, size, n, show, first, owner);
         }},
        {"GetPwdForCustom", IDD_PWD_CUSTOM, IDD_PWD_CUSTOM_SHOWN,
         {{IDC_PWD_PROMPT1, Prompt1Text}, {IDC_PWD_USER_ID, UserIdText}, {IDC_PWD_PROMPT2, Prompt2Text}},
         [](char *b, LONG size, LONG *n, LONG show, LONG first, HWND owner) {
             return GetPwdForCustom(Prompt1Text, UserIdText, Prompt2Text, b, size, n, show, first, owner);
         }},
    };
    return exports;
}

const std::vector<DoubleEntryExport> &DoubleEntryExports()
{
    // Here the export's own arguments are the minimum length and the minimum count of non-letters.
    static const std::vector<DoubleEntryExport> exports = {
        {"GetPwdForKeyGen", IDD_PWD_KEYGEN, IDD_PWD_KEYGEN_SHOWN, IDC_PWD_USER_ID, UserIdText,
         [](char *b, LONG size, LONG *n, LONG show, LONG minLength, LONG minNonLetters, HWND owner) {
             return GetPwdForKeyGen(UserIdText, b, size, n, show, minLength, minNonLetters, owner);
         }},
        {"GetIDEAEncryptPwd", IDD_PWD_IDEA_ENCRYPT, IDD_PWD_IDEA_ENCRYPT_SHOWN, IDC_PWD_FILE_NAME, FileNameText,
         [](char *b, LONG size, LONG *n, LONG show, LONG minLength, LONG minNonLetters, HWND owner) {
             return GetIDEAEncryptPwd(b, size, n, FileNameText, show, minLength, minNonLetters, owner);
         }},
    };
    return exports;
}

// ---- steps ----

// Timer ids of the later steps count up from here, clear of the dialog driver's.
const UINT_PTR FirstLaterTimer = 0x7A00;

struct LaterStep {
    HWND dialog;
    std::function<void()> step;
};
// Keyed by timer id; RunLater looks each step up by the id its timer fires with.
static std::map<UINT_PTR, LaterStep> LaterSteps;

static void CALLBACK RunLater(HWND window, UINT, UINT_PTR id, DWORD)
{
    // Killing the timer first makes the zero-delay timer fire only once.
    KillTimer(window, id);
    auto it = LaterSteps.find(id);
    if (it == LaterSteps.end())
        return;
    // The step is moved out and its entry erased before it runs, so a step that calls Later, which
    // may erase entries, cannot disturb this entry.
    std::function<void()> step = std::move(it->second.step);
    LaterSteps.erase(it);
    step();
}

void Later(HWND dialog, std::function<void()> step)
{
    static UINT_PTR nextId = FirstLaterTimer;
    // a step that never ran belonged to a dialog that is gone, and its timer with it
    for (auto it = LaterSteps.begin(); it != LaterSteps.end();)
        it = IsWindow(it->second.dialog) ? std::next(it) : LaterSteps.erase(it);
    // Pre-increment, so the first id is FirstLaterTimer + 1.
    UINT_PTR id = ++nextId;
    LaterSteps[id] = {dialog, std::move(step)};
    // A zero elapse fires once the dialog's message loop retrieves WM_TIMER, after the current
    // step has returned.
    SetTimer(dialog, id, 0, RunLater);
}

void Type(HWND dialog, int id, const std::string &text)
{
    HWND edit = GetDlgItem(dialog, id);
    if (!edit) {
        ADD_FAILURE() << "no edit control " << id;
        return;
    }
    TypeText(edit, text.c_str());
}

Steps TypeAndClick(const std::string &first, int button)
{
    // Capturing by value lets the returned steps own their strings after the arguments are gone.
    return [=](HWND dialog) {
        Type(dialog, IDC_PWD_ENTRY, first);
        Click(dialog, button);
    };
}

Steps TypeTwiceAndClick(const std::string &first, const std::string &second, int button)
{
    return [=](HWND dialog) {
        Type(dialog, IDC_PWD_ENTRY, first);
        Type(dialog, IDC_PWD_ENTRY2, second);
        Click(dialog, button);
    };
}
