// The dialogs that ask for a pass phrase once: the template each export picks for the show
// flag, the texts it fills, the error line, and how the typed pass phrase reaches the
// caller's buffer for every size of that buffer.
#include <gtest/gtest.h>
#include "passphrase_fixture.h"

namespace {

// The exact text the error line must hold whenever the first-try flag is anything but 1; every
// variant with firstTry 0 or 2 compares against it character for character.
const char InvalidLine[] = "Invalid Passphrase. Please check Caps Lock and try again.";

// Show flag, first-try flag and owner: every export runs with each row.
struct Variant {
    const char *name;
    // A show value of 0 expects the hidden template and a space as the entry's password character;
    // any other value, such as 1 or 7, expects the shown template and no password character.
    LONG show;
    // Only 1 leaves the error line empty; both 0 and 2 expect InvalidLine, so values other than 0
    // and 1 are covered too.
    LONG firstTry;
    // When false the export gets NULL as its owner, and both the dialog request and the running
    // dialog must then show no owner.
    bool owned;
};
// The three rows together reach both templates, both error-line outcomes, and both an owner and no
// owner, for every export.
const Variant Variants[] = {
    {"hidden, first try, owned", 0, 1, true},
    {"shown, repeated try (0), no owner", 1, 0, false},
    {"shown (7), repeated try (2), owned", 7, 2, true},
};

TEST(SingleEntryTest, TemplateTextsErrorLineAndTypedPhrase)
{
    OwnerWindow owner;
    // Looked up once, because every export must hand this same procedure to its dialog request.
    DLGPROC procedure = ExportedProc("CommonDialogBoxProc");
    for (const SingleEntryExport &e : SingleEntryExports()) {
        for (const Variant &v : Variants) {
            SCOPED_TRACE(std::string(e.name) + ", " + v.name);
            HWND ownerWindow = v.owned ? owner.Get() : NULL;
            std::string phrase = "Open sesame 42!", typedSeen;
            // The first lambda fits each export to RunExport's buffer, size and length-out shape
            // and adds the row's show, first-try and owner values; the second lambda runs inside
            // the open dialog.
            Outcome run = RunExport(
                [&](char *b, LONG size, LONG *n) { return e.call(b, size, n, v.show, v.firstTry, ownerWindow); },
                [&](HWND dialog) {
                    Type(dialog, IDC_PWD_ENTRY, phrase);
                    // Read back right after typing. A failure here points at typing into the
                    // entry, while a later length or buffer failure points at how the phrase
                    // reached the caller.
                    typedSeen = ControlText(dialog, IDC_PWD_ENTRY);
                    Click(dialog, IDOK);
                });
            ASSERT_TRUE(run.dialogRan);
            // Exactly one request means the export opened the dialog once for one entry.
            ASSERT_EQ(run.requests.size(), 1u);
            EXPECT_EQ(run.requests[0].templateId, v.show == 0 ? e.hidden : e.shown);
            EXPECT_EQ(run.requests[0].instance, (HINSTANCE)QelLibrary());
            EXPECT_EQ(run.requests[0].procedure, procedure);
            EXPECT_EQ(run.requests[0].owner, ownerWindow);
            EXPECT_EQ(run.atStart.owner, ownerWindow);

            for (const auto &t : e.texts)
                EXPECT_EQ(run.atStart.texts[t.first], t.second) << "control " << t.first;
            // The error line is checked for presence before its text is compared, so a missing
            // error line is reported as missing rather than as a wrong text.
            ASSERT_EQ(run.atStart.texts.count(IDC_PWD_ERROR), 1u) << "no error line";
            EXPECT_EQ(run.atStart.texts[IDC_PWD_ERROR], v.firstTry == 1 ? "" : InvalidLine);
            EXPECT_EQ(run.atStart.passwordChar[IDC_PWD_ENTRY], v.show == 0 ? ' ' : '\0');
            EXPECT_EQ(run.atStart.focusId, IDC_PWD_ENTRY);
            EXPECT_EQ(typedSeen, phrase);

            EXPECT_EQ(run.result, QEL_PWD_OK);
            // "Open sesame 42!" has 15 characters, so the length out must be 15.
            EXPECT_EQ(run.length, (LONG)phrase.size());
            // An empty answer from BufferProblem means the caller's buffer holds exactly the typed
            // phrase.
            EXPECT_EQ(BufferProblem(run, phrase), "");
            EXPECT_TRUE(run.boxes.empty()) << run.boxes.size() << " message boxes";
        }
    }
}

// The custom prompts: a null one keeps the template's text, an empty one replaces it.
struct PromptCase {
    // A label that SCOPED_TRACE adds to any failure in this row.
    const char *name;
    // The prompts passed to the export; NULL means none is given.
    const char *prompt1, *prompt2;
    // The texts expected on screen. "Prompt1" and "Prompt2" are what the template shows when no
    // prompt is given.
    const char *shown1, *shown2;
};
const PromptCase PromptCases[] = {
    {"both prompts", "First?", "Second.", "First?", "Second."},
    {"first prompt only", "First?", NULL, "First?", "Prompt2"},
    {"second prompt only", NULL, "Second.", "Prompt1", "Second."},
    {"empty first prompt", "", "Second.", "", "Second."},
    {"several lines", "one\ntwo\nthree", NULL, "one\ntwo\nthree", "Prompt2"},
};

TEST(SingleEntryTest, CustomPromptsReplaceOnlyWhatIsGiven)
{
    for (const PromptCase &c : PromptCases) {
        SCOPED_TRACE(c.name);
        Outcome run = RunExport(
            [&](char *b, LONG size, LONG *n) {
                // A show value of 0, a first-try value of 1 and no owner: the hidden template with
                // an empty error line.
                return GetPwdForCustom(c.prompt1, UserIdText, c.prompt2, b, size, n, 0, 1, NULL);
            },
            TypeAndClick("", IDCANCEL));
        ASSERT_TRUE(run.dialogRan);
        EXPECT_EQ(run.atStart.texts[IDC_PWD_PROMPT1], c.shown1);
        EXPECT_EQ(run.atStart.texts[IDC_PWD_PROMPT2], c.shown2);
        // The user id text appears whatever is passed as prompts.
        EXPECT_EQ(run.atStart.texts[IDC_PWD_USER_ID], UserIdText);
        EXPECT_EQ(run.result, QEL_PWD_CANCELLED);
    }
}

// The caller's buffer size against what was typed; written NULL: the buffer is untouched.
struct SizeCase {
    const char *name;
    LONG size;
    size_t typed;  // characters typed, from Alphabet below
    // The button clicked after typing.
    int button;
    // The expected result and length out. On a too-long result the length out is the typed length,
    // or 0 when the size is 0 or less.
    LONG result;
    LONG length;
    size_t written;  // characters expected in the buffer, or NotWritten
};
// The largest size_t value, which no typed count reaches, marks rows whose buffer must stay as it
// was.
const size_t NotWritten = (size_t)-1;
const LONG Longest = QEL_PWD_MAX_LENGTH;  // the longest pass phrase the entry takes
// A phrase fits only when the size is at least one more than its length: 9 characters fit in size
// 10 but 10 do not. A size of 0 or less gives QEL_PWD_TOO_LONG whichever button is pressed. Cancel
// with room writes an empty string. Input past Longest is cut, so 300 characters into size 400
// give Longest, while the same input into size Longest is too long.
const SizeCase SizeCases[] = {
    {"9 characters, size 10", 10, 9, IDOK, QEL_PWD_OK, 9, 9},
    {"10 characters, size 10", 10, 10, IDOK, QEL_PWD_TOO_LONG, 10, NotWritten},
    {"nothing typed, size 1", 1, 0, IDOK, QEL_PWD_OK, 0, 0},
    {"1 character, size 1", 1, 1, IDOK, QEL_PWD_TOO_LONG, 1, NotWritten},
    {"size 0, Cancel", 0, 5, IDCANCEL, QEL_PWD_TOO_LONG, 0, NotWritten},
    {"size 0, OK with nothing typed", 0, 0, IDOK, QEL_PWD_TOO_LONG, 0, NotWritten},
    {"negative size, Cancel", -5, 0, IDCANCEL, QEL_PWD_TOO_LONG, 0, NotWritten},
    {"Cancel after typing", 64, 12, IDCANCEL, QEL_PWD_CANCELLED, 0, 0},
    {"OK with nothing typed", 64, 0, IDOK, QEL_PWD_OK, 0, 0},
    {"the longest, size one more", Longest + 1, Longest, IDOK, QEL_PWD_OK, Longest, Longest},
    {"300 characters are cut to the longest", 400, 300, IDOK, QEL_PWD_OK, Longest, Longest},
    {"300 characters, size of the longest", Longest, 300, IDOK, QEL_PWD_TOO_LONG, Longest, NotWritten},
};

// Builds n characters by cycling through the 39-character alphabet; sizeof minus 1 leaves out the
// terminating NUL. For example, Typed(40) ends with 'a'. Because Typed(k) is a prefix of Typed(n)
// for k ≤ n, a cut phrase can be compared as Typed(Longest).
std::string Typed(size_t n)
{
    static const char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789 .-";
    std::string text;
    for (size_t i = 0; i < n; i++)
        text += Alphabet[i % (sizeof Alphabet - 1)];
    return text;
}

TEST(SingleEntryTest, BufferSizes)
{
    for (const SizeCase &c : SizeCases) {
        SCOPED_TRACE(c.name);
        // options.size is the buffer size RunExport passes to the export, so sizes of 0 and below
        // can be tried.
        RunOptions options;
        options.size = c.size;
        Outcome run = RunExport(
            [](char *b, LONG size, LONG *n) { return GetPwdForAccess(UserIdText, b, size, n, 0, 1, NULL); },
            TypeAndClick(Typed(c.typed), c.button), options);
        ASSERT_TRUE(run.dialogRan);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.length, c.length);
        if (c.written == NotWritten)
            EXPECT_EQ(BufferProblem(run, NULL), "");
        else
            EXPECT_EQ(BufferProblem(run, Typed(c.written)), "");
    }
}

// A null length out is left alone on every path.
TEST(SingleEntryTest, NullLengthOutIsNotWritten)
{
    // Here written is NULL for a buffer that must stay as it was and "" for a buffer that must
    // hold an empty string.
    struct Case {
        const char *name;
        LONG size;
        int button;
        LONG result;
        const char *written;
    } cases[] = {
        {"OK", 16, IDOK, QEL_PWD_OK, "letmein"},
        {"too long", 4, IDOK, QEL_PWD_TOO_LONG, NULL},
        {"Cancel", 16, IDCANCEL, QEL_PWD_CANCELLED, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.size = c.size;
        Outcome run = RunExport(
            [](char *b, LONG size, LONG *) { return GetPwdForAccess(UserIdText, b, size, NULL, 0, 1, NULL); },
            TypeAndClick("letmein", c.button), options);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(BufferProblem(run, c.written), "");
    }
}

// The dialog font lives as long as the dialog: still there after OK or Cancel (EndDialog
// leaves the window up until the modal loop ends), gone when the dialog is destroyed.
TEST(SingleEntryTest, DialogFontIsDeletedWithTheDialog)
{
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
        HFONT font = NULL, templateFont = NULL;
        DWORD typeAfterClick = 0;
        Outcome run = RunExport(
            [](char *b, LONG size, LONG *n) { return GetPwdForAccess(UserIdText, b, size, n, 0, 1, NULL); },
            [&](HWND dialog) {
                // The entry's font is read while the dialog is still up, before any button is
                // pressed.
                font = (HFONT)SendDlgItemMessageA(dialog, IDC_PWD_ENTRY, WM_GETFONT, 0, 0);
                // The dialog's own font comes from the template. The entry's font must differ from
                // it, so it has to be one the code made.
                templateFont = (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0);
                Click(dialog, button);
                // Read after the click but still inside the dialog's loop, while its windows
                // exist; the handle must still be a font at that point.
                typeAfterClick = GetObjectType(font);
            });
        ASSERT_TRUE(run.dialogRan);
        ASSERT_TRUE(font != NULL);
        EXPECT_NE(font, templateFont) << "the controls kept the template's font";
        EXPECT_EQ(typeAfterClick, (DWORD)OBJ_FONT) << "deleted before the dialog was destroyed";
        // After the call returns, the same handle no longer names a GDI object.
        EXPECT_EQ(GetObjectType(font), 0u) << "still there after the call";
    }
}

}  // namespace
