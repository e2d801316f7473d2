#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "dialog_commands.h"

enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, EXIT_NO_DLL = 3 };

// What the pictures and a person trying the dialogs see in the placeholders.
static const char SampleUserId[] = "Alice Example <alice@example.org>";
static const char SampleSignedUserId[] = "Bob Example <bob@example.org>";
static const char SampleFileName[] = "C:\\Documents\\quarterly report.txt";

static bool IsPassphraseKind(const char *kind)
{
    static const char *const Kinds[] = {
        "sign-file", "sign-key", "decrypt", "idea-decrypt", "access", "custom", "keygen", "idea-encrypt",
    };
    for (const char *k : Kinds)
        if (strcmp(k, kind) == 0)
            return true;
    return false;
}

struct DialogOptions {
    LONG show = 0;         // --show: the pass phrase shows in clear
    LONG firstTry = 1;     // --again: the error line is shown
    bool bold = false;     // --bold: SetPWColors first
    long cancelAfter = -1; // --cancel-after MS: Cancel is pressed for the user
    LONG minLength = 8, minNonLetters = 1;
};

// --cancel-after: a thread timer presses Cancel in the library's dialog, the active window.
static void CALLBACK PressCancel(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = GetActiveWindow();
    if (dialog) {
        KillTimer(NULL, id);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

static bool ParseOptions(int argc, char **argv, int first, DialogOptions *options)
{
    for (int i = first; i < argc; i++) {
        const char *option = argv[i];
        char *end;
        if (strcmp(option, "--show") == 0)
            options->show = 1;
        else if (strcmp(option, "--again") == 0)
            options->firstTry = 0;
        else if (strcmp(option, "--bold") == 0)
            options->bold = true;
        else if (strcmp(option, "--cancel-after") == 0 && i + 1 < argc) {
            options->cancelAfter = strtol(argv[++i], &end, 10);
            if (*end || options->cancelAfter < 0)
                return false;
        } else if (strcmp(option, "--min") == 0 && i + 2 < argc) {
            options->minLength = strtol(argv[++i], &end, 10);
            if (*end)
                return false;
            options->minNonLetters = strtol(argv[++i], &end, 10);
            if (*end)
                return false;
        } else
            return false;
    }
    return true;
}

static UINT_PTR StartCancelTimer(const DialogOptions &options)
{
    return options.cancelAfter >= 0 ? SetTimer(NULL, 0, (UINT)options.cancelAfter, PressCancel) : 0;
}

static const char *PassphraseResultName(LONG result)
{
    switch (result) {
    case QEL_PWD_OK: return "ok";
    case QEL_PWD_CANCELLED: return "cancelled";
    case QEL_PWD_TOO_LONG: return "too long for the buffer";
    case QEL_PWD_NO_DIALOG: return "no dialog";
    case QEL_PWD_NO_USER_ID: return "user ID missing";
    case QEL_PWD_NO_BUFFER: return "buffer missing";
    case QEL_PWD_NO_FILE_NAME: return "file name missing";
    case QEL_PWD_NO_SIGNED_USER_ID: return "user ID of the key to be signed missing";
    case QEL_PWD_NO_PROMPT: return "prompts missing";
    default: return "unknown";
    }
}

static LONG AskForKind(const QelDll &dll, const char *kind, const DialogOptions &o, char *buffer,
                       LONG size, LONG *length, bool *haveExport)
{
    *haveExport = true;
    if (strcmp(kind, "sign-file") == 0 && HaveExport((void *)dll.GetPwdForSignFile, "GetPwdForSignFile"))
        return dll.GetPwdForSignFile(SampleUserId, buffer, size, length, SampleFileName, o.show, o.firstTry, NULL);
    if (strcmp(kind, "sign-key") == 0 && HaveExport((void *)dll.GetPwdForSignKey, "GetPwdForSignKey"))
        return dll.GetPwdForSignKey(SampleUserId, buffer, size, length, SampleSignedUserId, o.show, o.firstTry, NULL);
    if (strcmp(kind, "decrypt") == 0 && HaveExport((void *)dll.GetPwdForDecryptFile, "GetPwdForDecryptFile"))
        return dll.GetPwdForDecryptFile(SampleUserId, buffer, size, length, SampleFileName, o.show, o.firstTry, NULL);
    if (strcmp(kind, "idea-decrypt") == 0 && HaveExport((void *)dll.GetIDEADecryptPwd, "GetIDEADecryptPwd"))
        return dll.GetIDEADecryptPwd(buffer, size, length, SampleFileName, o.show, o.firstTry, NULL);
    if (strcmp(kind, "access") == 0 && HaveExport((void *)dll.GetPwdForAccess, "GetPwdForAccess"))
        return dll.GetPwdForAccess(SampleUserId, buffer, size, length, o.show, o.firstTry, NULL);
    if (strcmp(kind, "custom") == 0 && HaveExport((void *)dll.GetPwdForCustom, "GetPwdForCustom"))
        return dll.GetPwdForCustom("Enter the pass phrase of the backup key for User ID:", SampleUserId,
                                   "It unlocks the archive of last year's mail.", buffer, size, length,
                                   o.show, o.firstTry, NULL);
    if (strcmp(kind, "keygen") == 0 && HaveExport((void *)dll.GetPwdForKeyGen, "GetPwdForKeyGen"))
        return dll.GetPwdForKeyGen(SampleUserId, buffer, size, length, o.show, o.minLength, o.minNonLetters, NULL);
    if (strcmp(kind, "idea-encrypt") == 0 && HaveExport((void *)dll.GetIDEAEncryptPwd, "GetIDEAEncryptPwd"))
        return dll.GetIDEAEncryptPwd(buffer, size, length, SampleFileName, o.show, o.minLength, o.minNonLetters, NULL);
    *haveExport = false;
    return 0;
}

int RunPassphraseCommand(const QelDll &dll, int argc, char **argv)
{
    DialogOptions options;
    if (argc < 2 || !IsPassphraseKind(argv[1]) || !ParseOptions(argc, argv, 2, &options))
        return EXIT_USAGE;
    if (options.bold) {
        if (!HaveExport((void *)dll.SetPWColors, "SetPWColors"))
            return EXIT_NO_DLL;
        dll.SetPWColors(0, 0xFFFFFF, 0, 0);
    }
    char buffer[QEL_PWD_MAX_LENGTH + 1];
    LONG length = 0;
    bool haveExport;
    UINT_PTR timer = StartCancelTimer(options);
    LONG result = AskForKind(dll, argv[1], options, buffer, sizeof buffer, &length, &haveExport);
    if (timer)
        KillTimer(NULL, timer);
    if (!haveExport)
        return EXIT_NO_DLL;  // HaveExport said which one
    // the pass phrase itself is never printed: only that one came, and its length
    SecureZeroMemory(buffer, sizeof buffer);
    printf("result %ld (%s), length %ld\n", (long)result, PassphraseResultName(result), (long)length);
    return result == QEL_PWD_OK ? EXIT_DONE : EXIT_FAILED;
}

// ---- random ---------------------------------------------------------------------------

// The demonstration accumulator: an event is worth a few bits unless it repeats the last
// one; every event is printed. A real program would stir the values into its pool.
static LONG DemoBitsNeeded;
static DWORD DemoLastValue = 0xFFFFFFFF;

static LONG CALLBACK DemoAccumulator(DWORD value, DWORD timeStamp, const char *extra, LONG extraLength)
{
    if (value != DemoLastValue)
        DemoBitsNeeded -= extraLength > 0 ? 6 : 3;  // keys carry more than mouse moves
    DemoLastValue = value;
    printf("%s 0x%08lX  time %lu  extra \"%s\" (%ld)  still needed %ld\n",
           extraLength > 0 ? "key  " : "mouse", (unsigned long)value, (unsigned long)timeStamp,
           extra, (long)extraLength, (long)DemoBitsNeeded);
    fflush(stdout);
    return DemoBitsNeeded;
}

int RunRandomCommand(const QelDll &dll, int argc, char **argv)
{
    DialogOptions options;
    char *end;
    if (argc < 2)
        return EXIT_USAGE;
    long bits = strtol(argv[1], &end, 10);
    if (*end || bits <= 0 || !ParseOptions(argc, argv, 2, &options))
        return EXIT_USAGE;
    if (!HaveExport((void *)dll.QELW_Rand_Accum, "QELW_Rand_Accum"))
        return EXIT_NO_DLL;
    if (options.bold && HaveExport((void *)dll.SetPWColors, "SetPWColors"))
        dll.SetPWColors(0, 0xFFFFFF, 0, 0);
    DemoBitsNeeded = bits;
    UINT_PTR timer = StartCancelTimer(options);
    LONG result = dll.QELW_Rand_Accum(bits, DemoAccumulator, NULL);
    if (timer)
        KillTimer(NULL, timer);
    printf("result %ld (%s)\n", (long)result,
           result == QEL_RAND_DONE ? "enough bits" : result == QEL_RAND_CANCELLED ? "cancelled" : "no dialog");
    return result == QEL_RAND_DONE ? EXIT_DONE : EXIT_FAILED;
}
