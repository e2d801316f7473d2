#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "dialog_commands.h"
#include "dialog_driving.h"

enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, EXIT_NO_DLL = 3 };

// What the pictures and a person trying the dialogs see in the placeholders.
static const char SampleUserId[] = "Alice Example <alice@example.org>";
static const char SampleSignedUserId[] = "Bob Example <bob@example.org>";
static const char SampleFileName[] = "C:\\Documents\\quarterly report.txt";

// What a main program passes to SetPWColors: black on white (the library reads neither).
static const COLORREF TextColour = RGB(0, 0, 0);
static const COLORREF BackgroundColour = RGB(255, 255, 255);

struct DialogOptions {
    LONG show = 0;              // --show: the pass phrase shows in clear
    LONG firstTry = 1;          // --again: the error line is shown
    bool bold = false;          // --bold: SetPWColors first
    const char *type = NULL;    // --type TEXT: typed into the focused entry once the dialog is up
    bool ok = false;            // --ok: OK is pressed after the typing
    long cancelAfter = -1;      // --cancel-after MS: Cancel is pressed MS after the dialog is up
    LONG minLength = 8, minNonLetters = 1;
};

// What the host does in the library's dialog for the person, once it is up, in this order:
// type, press OK, press Cancel later.
static const DialogOptions *Driving;

static void ActForPerson(HWND dialog)
{
    const DialogOptions &o = *Driving;
    if (o.type)
        TypeText(dialog, o.type);
    if (o.ok && StillUp(dialog))
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    if (o.cancelAfter >= 0)
        PressCancelLater(dialog, o.cancelAfter);
}

static void StartDriving(const DialogOptions &options)
{
    Driving = &options;
    if (options.type || options.ok || options.cancelAfter >= 0)
        ActWhenDialogUp(ActForPerson);
}

// The options of both commands; --show, --again, --min and --ok only with a pass phrase.
static bool ParseOptions(int argc, char **argv, int first, bool passphrase, DialogOptions *options)
{
    for (int i = first; i < argc; i++) {
        const char *option = argv[i];
        char *end;
        if (strcmp(option, "--bold") == 0)
            options->bold = true;
        else if (strcmp(option, "--type") == 0 && i + 1 < argc)
            options->type = argv[++i];
        else if (strcmp(option, "--cancel-after") == 0 && i + 1 < argc) {
            options->cancelAfter = strtol(argv[++i], &end, 10);
            if (*end || options->cancelAfter < 0)
                return false;
        } else if (!passphrase)
            return false;
        else if (strcmp(option, "--show") == 0)
            options->show = 1;
        else if (strcmp(option, "--again") == 0)
            options->firstTry = 0;
        else if (strcmp(option, "--ok") == 0)
            options->ok = true;
        else if (strcmp(option, "--min") == 0 && i + 2 < argc) {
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

// One row per KIND: the export it calls, and the call with the sample texts.
struct PassphraseKind {
    const char *name;
    const char *exportName;
    const void *(*exported)(const QelDll &dll);
    LONG (*ask)(const QelDll &dll, const DialogOptions &o, char *buffer, LONG size, LONG *length);
};

static const PassphraseKind PassphraseKinds[] = {
    {"sign-file", "GetPwdForSignFile", [](const QelDll &d) { return (const void *)d.GetPwdForSignFile; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForSignFile(SampleUserId, b, s, n, SampleFileName, o.show, o.firstTry, NULL);
     }},
    {"sign-key", "GetPwdForSignKey", [](const QelDll &d) { return (const void *)d.GetPwdForSignKey; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForSignKey(SampleUserId, b, s, n, SampleSignedUserId, o.show, o.firstTry, NULL);
     }},
    {"decrypt", "GetPwdForDecryptFile", [](const QelDll &d) { return (const void *)d.GetPwdForDecryptFile; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForDecryptFile(SampleUserId, b, s, n, SampleFileName, o.show, o.firstTry, NULL);
     }},
    {"idea-decrypt", "GetIDEADecryptPwd", [](const QelDll &d) { return (const void *)d.GetIDEADecryptPwd; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetIDEADecryptPwd(b, s, n, SampleFileName, o.show, o.firstTry, NULL);
     }},
    {"access", "GetPwdForAccess", [](const QelDll &d) { return (const void *)d.GetPwdForAccess; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForAccess(SampleUserId, b, s, n, o.show, o.firstTry, NULL);
     }},
    {"custom", "GetPwdForCustom", [](const QelDll &d) { return (const void *)d.GetPwdForCustom; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForCustom("Enter the pass phrase of the backup key for User ID:", SampleUserId,
                                  "It unlocks the archive of last year's mail.", b, s, n, o.show,
                                  o.firstTry, NULL);
     }},
    {"keygen", "GetPwdForKeyGen", [](const QelDll &d) { return (const void *)d.GetPwdForKeyGen; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForKeyGen(SampleUserId, b, s, n, o.show, o.minLength, o.minNonLetters, NULL);
     }},
    {"idea-encrypt", "GetIDEAEncryptPwd", [](const QelDll &d) { return (const void *)d.GetIDEAEncryptPwd; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetIDEAEncryptPwd(b, s, n, SampleFileName, o.show, o.minLength, o.minNonLetters, NULL);
     }},
};

static const PassphraseKind *FindPassphraseKind(const char *name)
{
    for (const PassphraseKind &kind : PassphraseKinds)
        if (strcmp(kind.name, name) == 0)
            return &kind;
    return NULL;
}

int RunPassphraseCommand(const QelDll &dll, int argc, char **argv)
{
    DialogOptions options;
    const PassphraseKind *kind = argc >= 2 ? FindPassphraseKind(argv[1]) : NULL;
    if (!kind || !ParseOptions(argc, argv, 2, true, &options))
        return EXIT_USAGE;
    if (!HaveExport(kind->exported(dll), kind->exportName))
        return EXIT_NO_DLL;
    if (options.bold) {
        if (!HaveExport((void *)dll.SetPWColors, "SetPWColors"))
            return EXIT_NO_DLL;
        dll.SetPWColors(TextColour, BackgroundColour, 0, 0);
    }
    char buffer[QEL_PWD_MAX_LENGTH + 1];
    LONG length = 0;
    StartDriving(options);
    LONG result = kind->ask(dll, options, buffer, sizeof buffer, &length);
    StopActing();
    // the pass phrase itself is never printed: only that one came, and its length
    SecureZeroMemory(buffer, sizeof buffer);
    printf("result %ld (%s), length %ld\n", (long)result, PassphraseResultName(result), (long)length);
    return result == QEL_PWD_OK ? EXIT_DONE : EXIT_FAILED;
}

// ---- random ---------------------------------------------------------------------------

// The demonstration accumulator: an event is worth a few bits unless it repeats the last
// one; every event is printed. A real program would stir the values into its pool.
enum { KeyBits = 6, MoveBits = 3 };  // keys carry more than mouse moves
static LONG DemoBitsNeeded;
static DWORD DemoLastValue = 0xFFFFFFFF;  // before the first event: unlikely to repeat

static LONG CALLBACK DemoAccumulator(DWORD value, DWORD timeStamp, const char *extra, LONG extraLength)
{
    if (value != DemoLastValue)
        DemoBitsNeeded -= extraLength > 0 ? KeyBits : MoveBits;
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
    if (*end || bits <= 0 || !ParseOptions(argc, argv, 2, false, &options))
        return EXIT_USAGE;
    if (!HaveExport((void *)dll.QELW_Rand_Accum, "QELW_Rand_Accum"))
        return EXIT_NO_DLL;
    if (options.bold && HaveExport((void *)dll.SetPWColors, "SetPWColors"))
        dll.SetPWColors(TextColour, BackgroundColour, 0, 0);
    DemoBitsNeeded = bits;
    StartDriving(options);
    LONG result = dll.QELW_Rand_Accum(bits, DemoAccumulator, NULL);
    StopActing();
    printf("result %ld (%s)\n", (long)result,
           result == QEL_RAND_DONE ? "enough bits" : result == QEL_RAND_CANCELLED ? "cancelled" : "no dialog");
    return result == QEL_RAND_DONE ? EXIT_DONE : EXIT_FAILED;
}
