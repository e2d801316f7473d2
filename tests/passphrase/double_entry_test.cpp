// The dialogs that ask for a new pass phrase twice: their templates, the pass-phrase policy
// with its coaching message boxes, and the runner called directly with the state the last
// call left.
#include <gtest/gtest.h>
#include "passphrase_fixture.h"

namespace {

// The coaching text for a phrase below the minimum length. For example, LengthMessage(8) is "Your
// passphrase must contain at least\n8 characters.\nPlease try again."
std::string LengthMessage(LONG n)
{
    return "Your passphrase must contain at least\n" + std::to_string(n) + " characters.\nPlease try again.";
}

// The coaching text for too few characters outside A-Z and a-z, built the same way with n spliced
// in after "at least\n".
std::string NonLetterMessage(LONG n)
{
    return "Your passphrase must contain at least\n" + std::to_string(n) +
           " special characters or numbers.\nPlease try again.";
}

// Shown with the caption "Verify Passphrase" when the first entry passes the policy but the second
// is empty.
const char VerifyText[] = "Please enter the same passphrase again.";
// Shown with the caption "Mismatch" when the two entries differ.
const char MismatchText[] = "Pass Phrases were different. Try again";
// The style every rejected attempt's box must have, checked for each rejected case in
// PolicyAndComparison.
const UINT CoachingStyle = MB_OK | MB_ICONEXCLAMATION;

// For each double-entry export, hidden and shown, one accepted phrase checks the template,
// instance, procedure, owner, placeholder text, masking, focus and the result.
TEST(DoubleEntryTest, TemplateTextsAndAcceptedPhrase)
{
    OwnerWindow owner;
    // Looked up by export name; every request must use this dialog procedure.
    DLGPROC procedure = ExportedProc("GetKeyTwiceDialogBoxProc");
    for (const DoubleEntryExport &e : DoubleEntryExports()) {
        for (LONG show : {0, 1}) {
            SCOPED_TRACE(std::string(e.name) + (show ? ", shown" : ", hidden"));
            // Passes the policy given below (minimum 8, 2 non-letters). It has 15 characters, and
            // its two blanks and the digit make 3 non-letters.
            std::string phrase = "correct horse 7";
            Outcome run = RunExport(
                [&](char *b, LONG size, LONG *n) { return e.call(b, size, n, show, 8, 2, owner.Get()); },
                TypeTwiceAndClick(phrase, phrase, IDOK));
            ASSERT_TRUE(run.dialogRan);
            ASSERT_EQ(run.requests.size(), 1u);
            // show 0 picks the export's hidden template, and any other value its shown one.
            EXPECT_EQ(run.requests[0].templateId, show == 0 ? e.hidden : e.shown);
            EXPECT_EQ(run.requests[0].instance, (HINSTANCE)QelLibrary());
            EXPECT_EQ(run.requests[0].procedure, procedure);
            EXPECT_EQ(run.atStart.owner, owner.Get());
            EXPECT_EQ(run.atStart.texts[e.placeholder], e.text);
            // A blank password character masks the entry when hidden; '\0' means the text is shown
            // as typed.
            EXPECT_EQ(run.atStart.passwordChar[IDC_PWD_ENTRY], show == 0 ? ' ' : '\0');
            EXPECT_EQ(run.atStart.passwordChar[IDC_PWD_ENTRY2], show == 0 ? ' ' : '\0');
            EXPECT_EQ(run.atStart.focusId, IDC_PWD_ENTRY);
            EXPECT_TRUE(run.boxes.empty()) << run.boxes.size() << " message boxes";
            EXPECT_EQ(run.result, QEL_PWD_OK);
            EXPECT_EQ(run.length, (LONG)phrase.size());
            EXPECT_EQ(BufferProblem(run, phrase), "");
        }
    }
}

// One attempt against the policy. A rejected attempt is followed by Cancel; `text` empty:
// accepted.
struct PolicyCase {
    const char *name;
    // The policy passed to the export; a value at or below 0 imposes no minimum.
    LONG minLength, minNonLetters;
    std::string first, second;
    std::string text, caption;  // the message box
    int focusId;                // after the box
    bool emptied;               // both fields emptied after the box
};

// Builds strings longer than any accepted phrase. In the last policy row the entries agree only on
// their first 260 characters, so that row is accepted only if both are cut to QEL_PWD_MAX_LENGTH
// before they are compared.
std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

// The rows fix the check order: length, then non-letters, then an empty second entry, then the
// comparison. Non-letters are every byte outside A-Z and a-z. For example, "@[`{AZaz" has 4, since
// @ and [ sit just outside A-Z and ` and { just outside a-z. A refused policy or mismatch empties
// both fields and focuses the first. An empty second entry keeps both fields and focuses the
// second.
const PolicyCase PolicyCases[] = {
    {"7 characters, minimum 8", 8, 0, "abcdefg", "abcdefg", LengthMessage(8), "Passphrase Coaching", IDC_PWD_ENTRY, true},
    {"8 characters, minimum 8", 8, 0, "abcdefgh", "abcdefgh", "", "", 0, false},
    {"too short and different: length first", 8, 0, "abc", "xyz", LengthMessage(8), "Passphrase Coaching", IDC_PWD_ENTRY, true},
    {"too short, second empty: length first", 8, 0, "abc", "", LengthMessage(8), "Passphrase Coaching", IDC_PWD_ENTRY, true},
    {"one digit, minimum 2", 0, 2, "abcdefgh1", "abcdefgh1", NonLetterMessage(2), "Passphrase Coaching", IDC_PWD_ENTRY, true},
    {"few non-letters and different: policy first", 0, 2, "abcdefgh1", "zzz", NonLetterMessage(2), "Passphrase Coaching", IDC_PWD_ENTRY, true},
    {"two blanks and a digit, minimum 2", 0, 2, "ab cd ef1", "ab cd ef1", "", "", 0, false},
    {"punctuation counts", 0, 3, "a!b?c.", "a!b?c.", "", "", 0, false},
    {"bytes 128-255 count", 0, 3, "ab\xE9\xFC\xA7", "ab\xE9\xFC\xA7", "", "", 0, false},
    {"letter boundaries: @[`{ count, AZaz do not (4 of 4)", 0, 4, "@[`{AZaz", "@[`{AZaz", "", "", 0, false},
    {"letter boundaries: @[`{ count, AZaz do not (4 of 5)", 0, 5, "@[`{AZaz", "@[`{AZaz", NonLetterMessage(5), "Passphrase Coaching", IDC_PWD_ENTRY, true},
    {"length checked before non-letters", 10, 5, "abc", "abc", LengthMessage(10), "Passphrase Coaching", IDC_PWD_ENTRY, true},
    {"second entry empty", 4, 1, "abcd 1", "", VerifyText, "Verify Passphrase", IDC_PWD_ENTRY2, false},
    {"differ in the case of one letter", 0, 0, "Secret 12", "secret 12", MismatchText, "Mismatch", IDC_PWD_ENTRY, true},
    {"second entry longer", 0, 0, "abc", "abcd", MismatchText, "Mismatch", IDC_PWD_ENTRY, true},
    {"first entry empty, second not", 0, 0, "", "abc", MismatchText, "Mismatch", IDC_PWD_ENTRY, true},
    {"both empty, minimums 0", 0, 0, "", "", "", "", 0, false},
    {"minimums below 0 impose nothing", -3, -1, "a", "a", "", "", 0, false},
    {"both entries cut to the longest pass phrase", 0, 0, Repeat('q', 300), Repeat('q', 260) + "different", "", "", 0, false},
};

TEST(DoubleEntryTest, PolicyAndComparison)
{
    for (const DoubleEntryExport &e : DoubleEntryExports()) {
        for (const PolicyCase &c : PolicyCases) {
            SCOPED_TRACE(std::string(e.name) + ": " + c.name);
            bool rejected = !c.text.empty();
            std::string firstDuringBox, secondDuringBox, firstAfter, secondAfter;
            std::string sharedDuringBox;
            int focusAfter = 0;
            bool firstCanUndo = true, secondCanUndo = true, boxShown = false, stillOpen = false;
            RunOptions options;
            // 300 bytes is room for any accepted phrase, since the longest is cut to
            // QEL_PWD_MAX_LENGTH.
            options.size = 300;
            // Set by the dialog action before any typing, so that the box callback can read the
            // fields of the dialog under the box.
            HWND dialogSeen = NULL;
            // Runs while the message box is up. It takes both fields and what LibraryHolds finds
            // of the first entry in the library.
            options.whileBoxShown = [&](size_t, const SeenBox &) {
                boxShown = true;
                firstDuringBox = ControlText(dialogSeen, IDC_PWD_ENTRY);
                secondDuringBox = ControlText(dialogSeen, IDC_PWD_ENTRY2);
                LibraryHolds(c.first, &sharedDuringBox);
            };
            Outcome run = RunExport(
                [&](char *b, LONG size, LONG *n) { return e.call(b, size, n, 0, c.minLength, c.minNonLetters, NULL); },
                [&](HWND dialog) {
                    dialogSeen = dialog;
                    TypeTwiceAndClick(c.first, c.second, IDOK)(dialog);
                    // Read after the OK click has returned, that is, once any box has been
                    // dismissed.
                    focusAfter = FocusId(dialog);
                    firstAfter = ControlText(dialog, IDC_PWD_ENTRY);
                    secondAfter = ControlText(dialog, IDC_PWD_ENTRY2);
                    firstCanUndo = CanUndo(dialog, IDC_PWD_ENTRY);
                    secondCanUndo = CanUndo(dialog, IDC_PWD_ENTRY2);
                    // a refused attempt leaves the dialog running: the next step comes
                    if (boxShown)
                        Later(dialog, [&stillOpen, dialog] {
                            stillOpen = true;
                            Click(dialog, IDCANCEL);
                        });
                },
                options);
            ASSERT_TRUE(run.dialogRan);
            if (!rejected) {
                EXPECT_TRUE(run.boxes.empty()) << BoxesSummary(run.boxes);
                // The first entry cut to QEL_PWD_MAX_LENGTH; for every row but the 300-character
                // one this is c.first whole.
                std::string accepted = c.first.substr(0, QEL_PWD_MAX_LENGTH);
                EXPECT_EQ(run.result, QEL_PWD_OK);
                EXPECT_EQ(run.length, (LONG)accepted.size());
                EXPECT_EQ(BufferProblem(run, accepted), "");
                // emptied before the dialog went
                EXPECT_EQ(firstAfter, "");
                EXPECT_EQ(secondAfter, "");
                // Not undoable: the emptied fields cannot give back the typed phrase through the
                // edit's undo.
                EXPECT_FALSE(firstCanUndo);
                EXPECT_FALSE(secondCanUndo);
                continue;
            }
            ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
            const SeenBox &box = run.boxes[0];
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.caption, c.caption);
            EXPECT_EQ(box.style, CoachingStyle);
            // The box is owned by the dialog itself, not by the caller's owner.
            EXPECT_EQ(box.owner, run.dialog);
            EXPECT_TRUE(stillOpen) << "a rejected attempt closed the dialog";
            EXPECT_EQ(focusAfter, c.focusId);
            // the box comes before the fields are emptied, and the library's copy is gone
            // before the box
            EXPECT_EQ(firstDuringBox, c.first);
            EXPECT_EQ(secondDuringBox, c.second);
            EXPECT_EQ(sharedDuringBox, "") << "the first entry was in the library while the box was up";
            EXPECT_EQ(firstAfter, c.emptied ? "" : c.first);
            EXPECT_EQ(secondAfter, c.emptied ? "" : c.second);
            if (c.emptied) {
                EXPECT_FALSE(firstCanUndo);
                EXPECT_FALSE(secondCanUndo);
            }
            // then Cancel
            EXPECT_EQ(run.result, QEL_PWD_CANCELLED);
            // After Cancel the length is 0 and the buffer must hold nothing.
            EXPECT_EQ(run.length, 0);
            EXPECT_EQ(BufferProblem(run, ""), "");
        }
    }
}

// Policy minimum 6 with 1 non-letter. "ab1" is 3 characters, too short. "abcdefg" has no
// non-letter. The third pair differs. Only the fourth, 7 characters with the digit 1, is accepted,
// after three boxes.
TEST(DoubleEntryTest, AcceptedAfterRejectedAttempts)
{
    Outcome run = RunExport(
        [](char *b, LONG size, LONG *n) { return GetPwdForKeyGen(UserIdText, b, size, n, 0, 6, 1, NULL); },
        [](HWND dialog) {
            TypeTwiceAndClick("ab1", "ab1", IDOK)(dialog);              // too short
            TypeTwiceAndClick("abcdefg", "abcdefg", IDOK)(dialog);      // no non-letter
            TypeTwiceAndClick("abcdef1", "abcdef2", IDOK)(dialog);      // different
            TypeTwiceAndClick("abcdef1", "abcdef1", IDOK)(dialog);
        });
    ASSERT_EQ(run.boxes.size(), 3u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].text, LengthMessage(6));
    EXPECT_EQ(run.boxes[1].text, NonLetterMessage(1));
    EXPECT_EQ(run.boxes[2].text, MismatchText);
    EXPECT_EQ(run.result, QEL_PWD_OK);
    EXPECT_EQ(run.length, 7);
    EXPECT_EQ(BufferProblem(run, "abcdef1"), "");
}

TEST(DoubleEntryTest, AcceptedPhraseTooLongForTheBuffer)
{
    for (const DoubleEntryExport &e : DoubleEntryExports()) {
        SCOPED_TRACE(e.name);
        RunOptions options;
        // An 8-byte buffer against an 8-character phrase: the export answers QEL_PWD_TOO_LONG,
        // still reports length 8, and the buffer must match what BufferProblem expects for NULL.
        options.size = 8;
        Outcome run = RunExport(
            [&](char *b, LONG size, LONG *n) { return e.call(b, size, n, 1, 0, 0, NULL); },
            TypeTwiceAndClick("abcdefgh", "abcdefgh", IDOK), options);
        EXPECT_EQ(run.result, QEL_PWD_TOO_LONG);
        EXPECT_EQ(run.length, 8);
        EXPECT_EQ(BufferProblem(run, NULL), "");
    }
}

// A NULL length out: only the result and the buffer are checked.
TEST(DoubleEntryTest, NullLengthOutIsNotWritten)
{
    RunOptions options;
    options.size = 16;
    Outcome run = RunExport(
        [](char *b, LONG size, LONG *) { return GetPwdForKeyGen(UserIdText, b, size, NULL, 0, 0, 0, NULL); },
        TypeTwiceAndClick("letmein", "letmein", IDOK), options);
    EXPECT_EQ(run.result, QEL_PWD_OK);
    EXPECT_EQ(BufferProblem(run, "letmein"), "");
}

// CommonGetPwdTwice called directly: owner, show flag and policy come from the calls before
// it. Each row makes its calls, then runs CommonGetPwdTwice with IDD_PWD_KEYGEN_SHOWN (plain edits)
// and checks what it showed and enforced.
TEST(DoubleEntryTest, RunnerCalledDirectlyUsesTheStateLeftBehind)
{
    OwnerWindow first, second;
    struct Case {
        const char *name;
        std::function<void()> before;  // the calls that leave the state
        HWND owner;
        char passwordChar;   // of both edits
        LONG minLength;      // the policy in force: a shorter entry is refused
    };
    // Runs an export and cancels it with nothing typed, leaving behind the owner, show flag and
    // policy it stored.
    auto cancel = [](const ExportCall &call) { RunExport(call, TypeAndClick("", IDCANCEL)); };
    const Case cases[] = {
        {"after GetPwdForKeyGen, hidden, minimum 8",
         [&] { cancel([&](char *b, LONG s, LONG *n) { return GetPwdForKeyGen(UserIdText, b, s, n, 0, 8, 0, first.Get()); }); },
         first.Get(), ' ', 8},
        {"after GetIDEAEncryptPwd, shown, minimum 5",
         [&] { cancel([&](char *b, LONG s, LONG *n) { return GetIDEAEncryptPwd(b, s, n, FileNameText, 1, 5, 0, second.Get()); }); },
         second.Get(), '\0', 5},
        {"a refused GetPwdForKeyGen keeps the policy and the show flag, takes the owner",
         [&] {
             cancel([&](char *b, LONG s, LONG *n) { return GetPwdForKeyGen(UserIdText, b, s, n, 0, 6, 0, first.Get()); });
             LONG length;
             // Refused with show 1, minimum 20 and owner second. The expected row shows that only
             // the owner is taken: masking stays ' ' and the minimum stays 6.
             EXPECT_EQ(GetPwdForKeyGen("", NULL, 16, &length, 1, 20, 0, second.Get()), QEL_PWD_NO_USER_ID);
         },
         second.Get(), ' ', 6},
        {"a refused GetPwdForSignFile stores its show flag",
         [&] {
             cancel([&](char *b, LONG s, LONG *n) { return GetPwdForKeyGen(UserIdText, b, s, n, 0, 4, 0, first.Get()); });
             LONG length;
             // Refused too, yet the expected '\0' shows its show flag 1 was stored, and its NULL
             // owner as well.
             EXPECT_EQ(GetPwdForSignFile("", NULL, 16, &length, "f", 1, 1, NULL), QEL_PWD_NO_USER_ID);
         },
         NULL, '\0', 4},
        {"a refused GetPwdForAccess does not store its show flag",
         [&] {
             cancel([&](char *b, LONG s, LONG *n) { return GetPwdForKeyGen(UserIdText, b, s, n, 0, 4, 0, first.Get()); });
             LONG length;
             // Refused with show 1, but masking stays ' ': this export stores its owner (NULL)
             // before its checks and its show flag only after them.
             EXPECT_EQ(GetPwdForAccess("", NULL, 16, &length, 1, 1, NULL), QEL_PWD_NO_USER_ID);
         },
         NULL, ' ', 4},
        {"a single-entry dialog in between changes the show flag only",
         [&] {
             cancel([&](char *b, LONG s, LONG *n) { return GetPwdForKeyGen(UserIdText, b, s, n, 0, 7, 0, first.Get()); });
             // A shown single-entry dialog run to the end replaces the show flag and owner but not
             // the minimum of 7 from the call before it.
             cancel([&](char *b, LONG s, LONG *n) { return GetPwdForAccess(UserIdText, b, s, n, 1, 1, second.Get()); });
         },
         second.Get(), '\0', 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // One character short of the minimum, then exactly enough. For minimum 8 these are 7 x's
        // (refused with one length box) and 8 y's (accepted). All minimums here are positive, so
        // the cast cannot wrap.
        std::string tooShort = Repeat('x', (size_t)c.minLength - 1), enough = Repeat('y', (size_t)c.minLength);
        Outcome run = RunExport(
            [](char *b, LONG size, LONG *n) {
                // The template is always IDD_PWD_KEYGEN_SHOWN, yet the masking checked below
                // follows the stored show flag, not the template's name.
                return CommonGetPwdTwice("user text", b, size, n, "file text", IDD_PWD_KEYGEN_SHOWN);
            },
            [&](HWND dialog) {
                TypeTwiceAndClick(tooShort, tooShort, IDOK)(dialog);
                TypeTwiceAndClick(enough, enough, IDOK)(dialog);
            });
        ASSERT_TRUE(run.dialogRan);
        ASSERT_EQ(run.requests.size(), 1u);
        EXPECT_EQ(run.requests[0].templateId, IDD_PWD_KEYGEN_SHOWN);
        EXPECT_EQ(run.requests[0].procedure, ExportedProc("GetKeyTwiceDialogBoxProc"));
        EXPECT_EQ(run.atStart.owner, c.owner);
        EXPECT_EQ(run.atStart.texts[IDC_PWD_USER_ID], "user text");
        EXPECT_EQ(run.atStart.passwordChar[IDC_PWD_ENTRY], c.passwordChar);
        EXPECT_EQ(run.atStart.passwordChar[IDC_PWD_ENTRY2], c.passwordChar);
        ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
        EXPECT_EQ(run.boxes[0].text, LengthMessage(c.minLength));
        EXPECT_EQ(run.result, QEL_PWD_OK);
        EXPECT_EQ(BufferProblem(run, enough), "");
    }
}

}  // namespace
