// No copy of a typed pass phrase stays behind: not in the library's static data after any
// call, whatever way the dialog ended, and not in the edit controls (nor their undo
// buffers) by the time the dialog goes. The edits are watched by an EditWatch, whose
// undo buffer outlives WM_SETTEXT, so emptying a field takes EM_EMPTYUNDOBUFFER too.
#include <gtest/gtest.h>
#include "passphrase_fixture.h"

namespace {

// How a dialog ends; the phrase is typed into every entry first.
enum Ending {
    Ok, Cancel, CloseBox, MismatchThenCancel, TooShortThenCancel, SecondEmptyThenCancel,
    Destroyed,  // DestroyWindow, as when the owner goes
    Quit,       // WM_QUIT reaches the dialog's loop
};

struct SecretCase {
    const char *name;
    bool twice;   // two-entry dialog
    LONG show;
    Ending ending;
    LONG size;
    LONG result;
};

const SecretCase SecretCases[] = {
    {"one entry, OK", false, 0, Ok, 64, QEL_PWD_OK},
    {"one entry shown, OK", false, 1, Ok, 64, QEL_PWD_OK},
    {"one entry, Cancel", false, 0, Cancel, 64, QEL_PWD_CANCELLED},
    {"one entry, close box", false, 0, CloseBox, 64, QEL_PWD_CANCELLED},
    {"one entry, too long for the buffer", false, 0, Ok, 4, QEL_PWD_TOO_LONG},
    {"one entry, dialog destroyed", false, 0, Destroyed, 64, QEL_PWD_CANCELLED},
    {"one entry, quit message", false, 0, Quit, 64, QEL_PWD_CANCELLED},
    {"two entries, OK", true, 0, Ok, 64, QEL_PWD_OK},
    {"two entries shown, OK", true, 1, Ok, 64, QEL_PWD_OK},
    {"two entries, Cancel", true, 0, Cancel, 64, QEL_PWD_CANCELLED},
    {"two entries, different, then Cancel", true, 0, MismatchThenCancel, 64, QEL_PWD_CANCELLED},
    {"two entries, too short, then Cancel", true, 0, TooShortThenCancel, 64, QEL_PWD_CANCELLED},
    {"two entries, second empty, then Cancel", true, 1, SecondEmptyThenCancel, 64, QEL_PWD_CANCELLED},
    {"two entries, too long for the buffer", true, 0, Ok, 4, QEL_PWD_TOO_LONG},
    {"two entries, dialog destroyed", true, 0, Destroyed, 64, QEL_PWD_CANCELLED},
    {"two entries, quit message", true, 1, Quit, 64, QEL_PWD_CANCELLED},
};

TEST(PassphraseSecretsTest, NothingLeftInTheLibraryOrTheFields)
{
    for (const SecretCase &c : SecretCases) {
        SCOPED_TRACE(c.name);
        std::string phrase = MakePhrase("secret"), where;
        // the too-short attempt is refused for its length alone
        LONG minLength = c.ending == TooShortThenCancel ? 100 : 0;
        std::vector<int> entries = {IDC_PWD_ENTRY};
        if (c.twice)
            entries.push_back(IDC_PWD_ENTRY2);

        EditWatch watch;
        std::vector<std::string> heldAfterAttempt;  // where the library held the phrase
        std::map<int, std::string> textAfterClick;
        std::map<int, bool> undoAfterClick;
        bool openAfterClick = false;
        RunOptions options;
        options.size = c.size;
        options.whileBoxShown = [&](size_t, const SeenBox &) {
            if (LibraryHolds(phrase, &where))
                heldAfterAttempt.push_back("while the box was up: " + where);
        };
        Outcome run = RunExport(
            [&](char *b, LONG size, LONG *n) {
                return c.twice ? GetPwdForKeyGen(UserIdText, b, size, n, c.show, minLength, 0, NULL)
                               : GetPwdForAccess(UserIdText, b, size, n, c.show, 1, NULL);
            },
            [&](HWND dialog) {
                for (int id : entries) {
                    watch.Watch(dialog, id);
                    if (!(id == IDC_PWD_ENTRY2 && c.ending == SecondEmptyThenCancel))
                        Type(dialog, id, phrase);
                }
                if (c.ending == MismatchThenCancel)
                    Type(dialog, IDC_PWD_ENTRY2, "x");
                switch (c.ending) {
                case MismatchThenCancel:
                case TooShortThenCancel:
                case SecondEmptyThenCancel:
                    Click(dialog, IDOK);
                    if (LibraryHolds(phrase, &where))
                        heldAfterAttempt.push_back("after the refused attempt: " + where);
                    Click(dialog, IDCANCEL);
                    break;
                case Ok:
                    Click(dialog, IDOK);
                    break;
                case Cancel:
                    Click(dialog, IDCANCEL);
                    break;
                case CloseBox:
                    SendMessageA(dialog, WM_CLOSE, 0, 0);
                    break;
                case Destroyed:
                    DestroyWindow(dialog);
                    return;
                case Quit:
                    PostQuitMessage(3);
                    return;
                }
                openAfterClick = IsWindow(dialog) != 0;
                for (int id : entries) {
                    textAfterClick[id] = ControlText(dialog, id);
                    undoAfterClick[id] = CanUndo(dialog, id);
                }
            },
            options);
        MSG quit;
        bool quitLeft = PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;  // not for later dialogs
        EXPECT_EQ(quitLeft, c.ending == Quit) << "the quit message was not passed on";
        ASSERT_TRUE(run.dialogRan);
        EXPECT_EQ(run.result, c.result);
        if (c.result == QEL_PWD_CANCELLED) {
            EXPECT_EQ(run.length, 0);
            EXPECT_EQ(BufferProblem(run, ""), "");
        }
        EXPECT_FALSE(LibraryHolds(phrase, &where)) << "the library still holds the phrase at " << where;
        EXPECT_TRUE(heldAfterAttempt.empty()) << heldAfterAttempt[0];

        // emptied by the button's own handling, while the dialog was still there (the close
        // box posts its Cancel, so only the destruction shows what it did)
        if (c.ending != Destroyed && c.ending != Quit && c.ending != CloseBox) {
            EXPECT_TRUE(openAfterClick);
            for (int id : entries) {
                EXPECT_EQ(textAfterClick[id], "") << "control " << id << " after the click";
                EXPECT_FALSE(undoAfterClick[id]) << "control " << id << " can undo after the click";
            }
        }
        // and empty when the dialog was destroyed
        for (int id : entries) {
            const EditWatch::Seen &seen = watch.seen[id];
            EXPECT_TRUE(seen.destroyed) << "control " << id;
            EXPECT_EQ(seen.text, "") << "control " << id << " when destroyed";
            EXPECT_FALSE(seen.canUndo) << "control " << id << " can undo when destroyed";
        }
    }
}

// Leaves a pass phrase in the library's shared buffer, as a dialog run outside the exports
// would: the exported dialog procedure on a modeless dialog, OK pressed.
bool LeaveInSharedBuffer(const std::string &phrase)
{
    HWND dialog = CreateDialogParamA(QelLibrary(), MAKEINTRESOURCEA(IDD_PWD_ACCESS), NULL,
                                     ExportedProc("CommonDialogBoxProc"), 0);
    if (!dialog)
        return false;
    Type(dialog, IDC_PWD_ENTRY, phrase);
    Click(dialog, IDOK);
    DestroyWindow(dialog);
    return LibraryHolds(phrase);
}

struct FailureCase {
    const char *name;
    ExportCall call;
};

const FailureCase FailureCases[] = {
    {"GetPwdForSignFile", [](char *b, LONG s, LONG *n) { return GetPwdForSignFile(UserIdText, b, s, n, FileNameText, 0, 1, NULL); }},
    {"GetPwdForSignKey", [](char *b, LONG s, LONG *n) { return GetPwdForSignKey(UserIdText, b, s, n, SignedUserIdText, 1, 1, NULL); }},
    {"GetPwdForDecryptFile", [](char *b, LONG s, LONG *n) { return GetPwdForDecryptFile(UserIdText, b, s, n, FileNameText, 0, 0, NULL); }},
    {"GetIDEADecryptPwd", [](char *b, LONG s, LONG *n) { return GetIDEADecryptPwd(b, s, n, FileNameText, 0, 1, NULL); }},
    {"GetPwdForAccess", [](char *b, LONG s, LONG *n) { return GetPwdForAccess(UserIdText, b, s, n, 0, 1, NULL); }},
    {"GetPwdForCustom", [](char *b, LONG s, LONG *n) { return GetPwdForCustom(Prompt1Text, UserIdText, NULL, b, s, n, 0, 1, NULL); }},
    {"GetIDEAEncryptPwd", [](char *b, LONG s, LONG *n) { return GetIDEAEncryptPwd(b, s, n, FileNameText, 0, 8, 1, NULL); }},
    {"GetPwdForKeyGen", [](char *b, LONG s, LONG *n) { return GetPwdForKeyGen(UserIdText, b, s, n, 1, 8, 1, NULL); }},
    {"CommonGetPwdTwice", [](char *b, LONG s, LONG *n) { return CommonGetPwdTwice(UserIdText, b, s, n, NULL, IDD_PWD_KEYGEN); }},
};

// The shared buffer is cleared before each dialog starts, so a dialog that cannot be made
// hands over the empty string, never a phrase left from before.
TEST(PassphraseSecretsTest, FailedDialogHandsOverNothingLeftBefore)
{
    for (const FailureCase &c : FailureCases) {
        SCOPED_TRACE(c.name);
        std::string phrase = MakePhrase("left"), where;
        ASSERT_TRUE(LeaveInSharedBuffer(phrase)) << "could not leave a phrase in the library";
        RunOptions options;
        options.failDialog = true;
        Outcome run = RunExport(c.call, NULL, options);
        EXPECT_EQ(run.requests.size(), 1u);
        EXPECT_FALSE(run.dialogRan);
        EXPECT_EQ(run.result, QEL_PWD_NO_DIALOG);
        EXPECT_EQ(run.length, 0);
        EXPECT_EQ(BufferProblem(run, ""), "");
        EXPECT_FALSE(LibraryHolds(phrase, &where)) << "the library still holds the phrase at " << where;
    }
}

}  // namespace
