/*
 * main_program.c - a main program's first steps with qelw2x_32.dll, as a tutorial.
 *
 * What a main program does with the library, in the order it does it:
 *   1. GetIniData: the version handshake, then the settings (QELW_32.INI in the Windows
 *      folder) read into the program's own records;
 *   2. a walk over the public keyring the settings name: KeySelOpenKeyRing, then
 *      KeySelGetNextKey until the end, then KeySelCloseKeyRing;
 *   3. Analyze: what the file to be signed holds;
 *   4. KeySel on the secret keyring: the key to sign with (the user's own, found by the
 *      MyName setting; when it is the only usable key that matches, KeySel takes it
 *      without a dialog);
 *   5. GetPwdForSignFile: the pass phrase of that key, asked in the library's dialog;
 *   6. PutIniData: the settings written back.
 * The signing itself is the program's own engine's business, not the library's.
 * Every result is checked and printed with the name qelw2x_32.h gives it.
 *
 *   main_program FILE                 the pass-phrase dialog waits for its user
 *   main_program --answer TEXT FILE   a run with nobody at the screen: the program types
 *                                     TEXT into the dialog itself (see the end of the file)
 *
 * CMakeLists.txt beside this file builds it with the release package's CMake package;
 * docs/adopting.md shows the pkg-config and Visual C++ command lines.
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"

static void AnswerDialogs(const char *text);
static void StopAnswering(void);

/* ---- Naming results ---------------------------------------------------------------------
 * Each family of exports has its own result codes, and one value means different things in
 * different families: a result is named from the table of the export that gave it. */
typedef struct CodeName {
    LONG code;
    const char *name;
} CodeName;
#define NAMED(code) { code, #code }
#define END_OF_NAMES { 0, NULL }

static const CodeName SettingsResults[] = {
    NAMED(QEL_INI_FILLED), NAMED(QEL_INI_VERSION_MISMATCH), END_OF_NAMES
};
static const CodeName KeyringResults[] = {
    NAMED(QEL_OK), NAMED(QEL_KEYRING_NOT_OPENED), NAMED(QEL_END_OF_KEYRING),
    NAMED(QEL_BAD_LENGTH_FORM), NAMED(QEL_BAD_LENGTH_BYTES), NAMED(QEL_OUT_OF_MEMORY),
    NAMED(QEL_KEY_WITHOUT_USER_ID), NAMED(QEL_KEYSEL_BUSY_CANCELLED), END_OF_NAMES
};
static const CodeName AnalyzeResults[] = {
    NAMED(QEL_ANALYZE_NOTHING), NAMED(QEL_ANALYZE_ENCRYPTED), NAMED(QEL_ANALYZE_SIGNED),
    NAMED(QEL_ANALYZE_KEY), NAMED(QEL_ANALYZE_CANNOT_READ), END_OF_NAMES
};
static const CodeName KeySelResults[] = {
    NAMED(QEL_KEYSEL_OK), NAMED(QEL_KEYSEL_BAD_RING_MODE), NAMED(QEL_KEYSEL_BAD_ALGORITHM),
    NAMED(QEL_KEYSEL_NO_KEYRING_PATH), NAMED(QEL_KEYSEL_CANCELLED), NAMED(QEL_KEYSEL_NO_KEY),
    NAMED(QEL_KEYSEL_MISSING_ARGUMENT), NAMED(QEL_KEYSEL_IDEA_CHOSEN),
    NAMED(QEL_KEYSEL_BUSY_CANCELLED), NAMED(QEL_KEYSEL_NO_DIALOG), END_OF_NAMES
};
static const CodeName PassPhraseResults[] = {
    NAMED(QEL_PWD_OK), NAMED(QEL_PWD_CANCELLED), NAMED(QEL_PWD_TOO_LONG), NAMED(QEL_PWD_NO_DIALOG),
    NAMED(QEL_PWD_NO_USER_ID), NAMED(QEL_PWD_NO_BUFFER), NAMED(QEL_PWD_NO_FILE_NAME),
    NAMED(QEL_PWD_NO_SIGNED_USER_ID), NAMED(QEL_PWD_NO_PROMPT), END_OF_NAMES
};

/* Prints "call: result NAME". */
static void Report(const char *call, const CodeName *names, LONG result)
{
    const char *name = "(not a result of this call)";
    for (; names->name != NULL; names++)
        if (names->code == result) {
            name = names->name;
            break;
        }
    printf("%s: %ld %s\n", call, (long)result, name);
}

/* ---- 1. The settings ----------------------------------------------------------------------
 * The program's own records, which GetIniData fills: the library points into them (the
 * keyring chains into the three lists, the texts into IniStrings) and KeySel keeps a pointer
 * to frontEnd, so they live as long as the program does. */
static EngineOptions engine;
static FrontEndOptions frontEnd;
static IniStrings strings;
static RecList pubRings, secRings, notaries;

static int ReadSettings(void)
{
    LONG result;

    StartList(&pubRings, 1024);     /* GetIniData appends a keyring path to each list */
    StartList(&secRings, 1024);
    StartList(&notaries, 1024);
    /* The handshake: a library that does not know this version text tells the user and
     * fills nothing, and the program should end. */
    result = GetIniData(GetModuleHandleA(NULL), NULL, QEL_VERSION_TEXT, &engine, &frontEnd,
                        &pubRings, &secRings, &notaries, &strings);
    Report("GetIniData", SettingsResults, result);
    return result == QEL_INI_FILLED;
}

/* ---- 2. A walk over the public keyring -------------------------------------------------
 * One call of KeySelGetNextKey per user ID, into the program's buffers of the sizes the
 * header names. The enumeration holds the library's key reader until it is closed. */
static int ListPublicKeys(void)
{
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE];
    char created[QEL_DATE_TEXT_SIZE], expiry[QEL_DATE_TEXT_SIZE];
    char usage[QEL_USAGE_TEXT_SIZE] = "", status[QEL_STATUS_TEXT_SIZE];
    LONG bits, validityDays, algorithm, result;

    result = KeySelOpenKeyRing(NULL, engine.PubRingHead.Data, QEL_RING_PUBLIC);
    Report("KeySelOpenKeyRing", KeyringResults, result);
    if (result != QEL_OK)
        return 0;                   /* the user has been told why */
    while ((result = KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry,
                                      &validityDays, &algorithm, usage, status)) == QEL_OK)
        printf("  %s %4ld %s %-2s %-3s %s\n", keyId, (long)bits, created, usage, status, userId);
    KeySelCloseKeyRing(NULL);       /* 1, always */
    Report("KeySelGetNextKey", KeyringResults, result);
    /* the end of the keyring, or a damaged one (no message: the program tells its user) */
    return result == QEL_END_OF_KEYRING;
}

/* ---- 3. What the file holds ------------------------------------------------------------- */
static int AnalyzeFile(const char *path)
{
    LONG result = Analyze(path);
    Report("Analyze", AnalyzeResults, result);
    return result != QEL_ANALYZE_CANNOT_READ;   /* anything else can be signed */
}

/* ---- 4. The key to sign with -------------------------------------------------------------
 * KeySel hands each chosen key to a callback of the program. The texts are the library's,
 * valid until the callback returns: the program copies what it keeps. */
static char signerKeyId[QEL_KEY_ID_TEXT_SIZE];
static char signerUserId[QEL_USER_ID_TEXT_SIZE];

static LONG CALLBACK KeepSigner(const char *keyId, const char *userId)
{
    lstrcpynA(signerKeyId, keyId, sizeof signerKeyId);
    lstrcpynA(signerUserId, userId, sizeof signerUserId);
    return 0;                       /* one key signs: no further key, please */
}

static int ChooseSigningKey(void)
{
    static const DWORD signingAlgorithms[] = { 1, 3, 0 };   /* the key algorithms this
                                                               program signs with */
    LONG result = KeySel(NULL, 0, "Choose the key to sign with", 0 /* one key */,
                         QEL_RING_SECRET, &engine.SecRingHead, &frontEnd,
                         engine.MyName /* the user's own keys */, signingAlgorithms,
                         NULL /* signed by anyone */, 0 /* no IDEA button */,
                         frontEnd.ShowKeyDetails, KeepSigner, 0 /* no flags */,
                         QEL_KEYSEL_NO_EXTRA_BUTTON, NULL /* no after-callback */);
    Report("KeySel", KeySelResults, result);
    if (result != QEL_KEYSEL_OK)
        return 0;
    printf("  signing key %s %s\n", signerKeyId, signerUserId);
    return 1;
}

/* ---- 5. Its pass phrase ------------------------------------------------------------------
 * The buffer is the program's, with room for the longest pass phrase a dialog takes; the
 * program clears it as soon as it is done with it. A pass phrase the engine finds wrong is
 * asked for again with a first-try flag of 0, which shows "Invalid Passphrase". */
static int AskPassPhrase(const char *file)
{
    char phrase[QEL_PWD_MAX_LENGTH + 1];
    LONG length = 0;
    LONG result = GetPwdForSignFile(signerUserId, phrase, sizeof phrase, &length, file,
                                    0 /* typed characters show as blanks */, 1 /* first try */,
                                    NULL /* no owner window */);
    Report("GetPwdForSignFile", PassPhraseResults, result);
    if (result == QEL_PWD_OK)
        printf("  a pass phrase of %ld characters: the engine would sign now\n", (long)length);
    SecureZeroMemory(phrase, sizeof phrase);
    return result == QEL_PWD_OK;
}

/* ---- 6. The settings written back, the lists freed ------------------------------------- */
static int SaveSettings(void)
{
    LONG written = PutIniData(NULL, &engine, &frontEnd, &pubRings, &secRings, &notaries, &strings);
    int ok = written == RecCount(&notaries);   /* PutIniData gives the Notary entries written */
    printf("PutIniData: %ld Notary entries written\n", (long)written);
    FreeList(&pubRings);
    FreeList(&secRings);
    FreeList(&notaries);
    return ok;
}

int main(int argc, char **argv)
{
    const char *file;
    int ok;

    if (argc == 4 && strcmp(argv[1], "--answer") == 0) {
        AnswerDialogs(argv[2]);
        file = argv[3];
    } else if (argc == 2) {
        file = argv[1];
    } else {
        printf("usage: main_program [--answer PASSPHRASE] FILE\n");
        return 2;
    }
    printf("built with qelw2x_32.h %s\n", QELW2X_VERSION_STRING);
    ok = ReadSettings() && ListPublicKeys() && AnalyzeFile(file) && ChooseSigningKey()
         && AskPassPhrase(file);
    ok = SaveSettings() && ok;
    StopAnswering();
    return ok ? 0 : 1;
}

/* ---- Unattended runs only (--answer) -----------------------------------------------------
 * A real main program leaves its dialogs to its user. With nobody at the screen (the
 * release package's test runs this program under Wine) it answers the pass-phrase dialog
 * itself, as a user would: a CBT hook on this thread sees the dialog become active, and a
 * timer on the dialog then fires inside the dialog's own message loop, types the answer into
 * the entry that has the focus, one character at a time, and presses OK. */
static const char *answer;
static HHOOK dialogWatch;

static void CALLBACK TypeAnswer(HWND dialog, UINT message, UINT_PTR timer, DWORD time)
{
    HWND entry = GetFocus();
    const char *c;

    (void)message, (void)time;
    KillTimer(dialog, timer);
    for (c = answer; *c != '\0'; c++)
        SendMessageA(entry, WM_CHAR, (WPARAM)(unsigned char)*c, 1);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
}

static LRESULT CALLBACK WatchForDialog(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE)
        SetTimer((HWND)wParam, 1, USER_TIMER_MINIMUM, TypeAnswer);
    return CallNextHookEx(dialogWatch, code, wParam, lParam);
}

static void AnswerDialogs(const char *text)
{
    answer = text;
    dialogWatch = SetWindowsHookExA(WH_CBT, WatchForDialog, NULL, GetCurrentThreadId());
}

static void StopAnswering(void)
{
    if (dialogWatch != NULL)
        UnhookWindowsHookEx(dialogWatch);
}
