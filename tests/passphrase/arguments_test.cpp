// The argument checks of the eight pass-phrase exports: each answers in its own order,
// shows no dialog and leaves the buffer and the length out as they were, but keeps the
// dialog owner it was given.
#include <gtest/gtest.h>
#include "passphrase_fixture.h"

namespace {

// The buffer size every row hands to its export. It is the same in all rows, so a row differs from
// its neighbours only in the argument it leaves null or empty.
const LONG Size = 32;

// One row of the table. name goes to SCOPED_TRACE, call adapts a single export to take the
// fixture's buffer and length plus the row's owner, and expected is the code the earliest failing
// check must return.
struct ArgumentCase {
    const char *name;
    std::function<LONG(char *buffer, LONG *length, HWND owner)> call;  // passes `buffer` or NULL
    LONG expected;
};

// Each row fails the check named and every later one too (buffer null where the check
// comes before the buffer's), so the order is what picks the result.
const ArgumentCase ArgumentCases[] = {
    {"SignFile: user ID null, file name null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForSignFile(NULL, NULL, Size, n, NULL, 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"SignFile: user ID empty, file name empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForSignFile("", b, Size, n, "", 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"SignFile: file name null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForSignFile("u", NULL, Size, n, NULL, 0, 1, o); }, QEL_PWD_NO_FILE_NAME},
    {"SignFile: file name empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForSignFile("u", b, Size, n, "", 1, 1, o); }, QEL_PWD_NO_FILE_NAME},
    {"SignFile: buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForSignFile("u", NULL, Size, n, "f", 0, 1, o); }, QEL_PWD_NO_BUFFER},

    {"SignKey: user ID null, signed user ID null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForSignKey(NULL, NULL, Size, n, NULL, 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"SignKey: user ID empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForSignKey("", b, Size, n, "k", 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"SignKey: signed user ID null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForSignKey("u", NULL, Size, n, NULL, 0, 1, o); }, QEL_PWD_NO_SIGNED_USER_ID},
    {"SignKey: signed user ID empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForSignKey("u", b, Size, n, "", 0, 1, o); }, QEL_PWD_NO_SIGNED_USER_ID},
    {"SignKey: buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForSignKey("u", NULL, Size, n, "k", 0, 1, o); }, QEL_PWD_NO_BUFFER},

    {"DecryptFile: user ID null, file name null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForDecryptFile(NULL, NULL, Size, n, NULL, 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"DecryptFile: user ID empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForDecryptFile("", b, Size, n, "f", 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"DecryptFile: file name null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForDecryptFile("u", NULL, Size, n, NULL, 0, 1, o); }, QEL_PWD_NO_FILE_NAME},
    {"DecryptFile: file name empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForDecryptFile("u", b, Size, n, "", 0, 1, o); }, QEL_PWD_NO_FILE_NAME},
    {"DecryptFile: buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForDecryptFile("u", NULL, Size, n, "f", 0, 1, o); }, QEL_PWD_NO_BUFFER},

    {"IDEADecrypt: file name null, buffer null",
     [](char *, LONG *n, HWND o) { return GetIDEADecryptPwd(NULL, Size, n, NULL, 0, 1, o); }, QEL_PWD_NO_FILE_NAME},
    {"IDEADecrypt: file name empty",
     [](char *b, LONG *n, HWND o) { return GetIDEADecryptPwd(b, Size, n, "", 0, 1, o); }, QEL_PWD_NO_FILE_NAME},
    {"IDEADecrypt: buffer null",
     [](char *, LONG *n, HWND o) { return GetIDEADecryptPwd(NULL, Size, n, "f", 0, 1, o); }, QEL_PWD_NO_BUFFER},

    {"Access: user ID null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForAccess(NULL, NULL, Size, n, 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"Access: user ID empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForAccess("", b, Size, n, 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"Access: buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForAccess("u", NULL, Size, n, 0, 1, o); }, QEL_PWD_NO_BUFFER},

    {"Custom: user ID null, both prompts null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForCustom(NULL, NULL, NULL, NULL, Size, n, 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"Custom: user ID empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForCustom("p1", "", "p2", b, Size, n, 0, 1, o); }, QEL_PWD_NO_USER_ID},
    {"Custom: both prompts null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForCustom(NULL, "u", NULL, NULL, Size, n, 0, 1, o); }, QEL_PWD_NO_PROMPT},
    {"Custom: empty first prompt alone counts as given",
     [](char *, LONG *n, HWND o) { return GetPwdForCustom("", "u", NULL, NULL, Size, n, 0, 1, o); }, QEL_PWD_NO_BUFFER},
    {"Custom: second prompt alone is enough",
     [](char *, LONG *n, HWND o) { return GetPwdForCustom(NULL, "u", "p2", NULL, Size, n, 0, 1, o); }, QEL_PWD_NO_BUFFER},

    {"IDEAEncrypt: file name null, buffer null",
     [](char *, LONG *n, HWND o) { return GetIDEAEncryptPwd(NULL, Size, n, NULL, 0, 8, 1, o); }, QEL_PWD_NO_FILE_NAME},
    {"IDEAEncrypt: file name empty",
     [](char *b, LONG *n, HWND o) { return GetIDEAEncryptPwd(b, Size, n, "", 0, 8, 1, o); }, QEL_PWD_NO_FILE_NAME},
    {"IDEAEncrypt: buffer null",
     [](char *, LONG *n, HWND o) { return GetIDEAEncryptPwd(NULL, Size, n, "f", 0, 8, 1, o); }, QEL_PWD_NO_BUFFER},

    {"KeyGen: user ID null, buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForKeyGen(NULL, NULL, Size, n, 0, 8, 1, o); }, QEL_PWD_NO_USER_ID},
    {"KeyGen: user ID empty",
     [](char *b, LONG *n, HWND o) { return GetPwdForKeyGen("", b, Size, n, 0, 8, 1, o); }, QEL_PWD_NO_USER_ID},
    {"KeyGen: buffer null",
     [](char *, LONG *n, HWND o) { return GetPwdForKeyGen("u", NULL, Size, n, 0, 8, 1, o); }, QEL_PWD_NO_BUFFER},

    // the two-entry runner takes its owner from the call before it; a null buffer is all it
    // refuses
    {"CommonGetPwdTwice: buffer null",
     [](char *, LONG *n, HWND o) {
         // This call is refused for its empty user ID, with a null length out. Because the owner
         // is stored before the checks, it still leaves o as the owner that CommonGetPwdTwice,
         // which takes no owner argument, will use.
         GetPwdForKeyGen("", NULL, Size, NULL, 0, 8, 1, o);
         // The user ID "u" and file name "f" are not empty, so QEL_PWD_NO_BUFFER shows that the
         // null buffer is the runner's only refusal.
         return CommonGetPwdTwice("u", NULL, Size, n, "f", IDD_PWD_KEYGEN);
     }, QEL_PWD_NO_BUFFER},
};

// Each row runs inside RunExport with no dialog action. The row must give its expected code, raise
// no dialog or DialogBoxParamA request, leave the length at LengthSentinel and leave the buffer as
// it was. A second run, of the runner, then shows which owner the row stored.
TEST(PassphraseArgumentsTest, FirstFailingCheckAnswersWithoutDialogOrOutput)
{
    // Two owners, alternated by row. A row that did not store its owner would leave the previous
    // row's owner, which differs from its own, and the check on the runner's request would catch
    // it.
    OwnerWindow owners[2];
    // the owner is stored before the checks: each row passes another owner than the row
    // before it, and the runner then shows whose it took
    LONG ignored;
    // Stores a NULL owner through a call refused for its empty user ID, so that row 0, which
    // passes owners[0], also starts from a different owner.
    EXPECT_EQ(GetPwdForKeyGen("", NULL, 0, &ignored, 0, 0, 0, NULL), QEL_PWD_NO_USER_ID);
    size_t row = 0;
    for (const ArgumentCase &c : ArgumentCases) {
        SCOPED_TRACE(c.name);
        // Rows 0, 2, 4 and so on get owners[0], and rows 1, 3, 5 and so on get owners[1].
        HWND owner = owners[row++ % 2].Get();
        // The fixture's size argument is dropped, so every export sees Size. A NULL action is
        // given because no dialog should appear.
        Outcome run = RunExport([&](char *buffer, LONG, LONG *length) { return c.call(buffer, length, owner); },
                                NULL);
        EXPECT_EQ(run.result, c.expected);
        EXPECT_FALSE(run.dialogRan);
        EXPECT_TRUE(run.requests.empty()) << "DialogBoxParamA was called";
        EXPECT_EQ(run.length, LengthSentinel);
        // An empty string from BufferProblem means the buffer matches what is expected, here the
        // untouched state that NULL asks for.
        EXPECT_EQ(BufferProblem(run, NULL), "");

        // failDialog makes the dialog fail to run. CommonGetPwdTwice then returns without any
        // typing, but its single recorded request still carries the owner it used.
        RunOptions fail;
        fail.failDialog = true;
        Outcome runner = RunExport(
            [](char *b, LONG size, LONG *n) { return CommonGetPwdTwice(NULL, b, size, n, NULL, IDD_PWD_KEYGEN); }, NULL,
            fail);
        ASSERT_EQ(runner.requests.size(), 1u);
        EXPECT_EQ(runner.requests[0].owner, owner) << "the owner was not stored";
    }
}

}  // namespace
