/*
 * Puts the library's pass-phrase dialogs and its random-bits dialog behind two commands, with
 * sample texts in the placeholders. Each passphrase KIND is a row of PassphraseKinds that pairs an
 * export with a call to it. RunPassphrase checks that export, sets colours for --bold, arms the
 * driving with StartDriving, calls the export, then calls StopActing and wipes the buffer. It
 * prints only the result and the length. The file-static Driving pointer carries the options into
 * ActForPerson, so StartDriving must come before the export and the options must live until
 * StopActing. RunRandom keeps the same order around QELW_Rand_Accum, with DemoAccumulator counting
 * down the bits.
 */
#include <stdio.h>
#include <string.h>
#include <memory>
#include "dialog_commands.h"
#include "dialog_driving.h"
#include "host_exit.h"

// What the pictures and a person trying the dialogs see in the placeholders.
static const char SampleUserId[] = "Alice Example <alice@example.org>";
static const char SampleSignedUserId[] = "Bob Example <bob@example.org>";
static const char SampleFileName[] = "C:\\Documents\\quarterly report.txt";

// What a main program passes to SetPWColors: black on white (the library reads neither).
static const COLORREF TextColour = RGB(0, 0, 0);
static const COLORREF BackgroundColour = RGB(255, 255, 255);

// Filled while parsing; the accessors turn the flags into the 1 or 0 the exports take. FirstTry is
// inverted: --again gives 0.
struct DialogOptions {
    bool show = false;             // --show: the pass phrase shows in clear
    bool again = false;            // --again: the error line is shown
    bool ok = false;               // --ok: OK is pressed after the typing
    std::vector<std::string> min;  // --min LENGTH NONLETTERS, checked WholeNumber
    SharedOptions shared;          // --bold, --type, --cancel-after

    // a new pass phrase's least length and least number of characters other than letters
    static const LONG DefaultMinLength = 8, DefaultMinNonLetters = 1;

    LONG Show() const { return show ? 1 : 0; }
    LONG FirstTry() const { return again ? 0 : 1; }
    // --min is expected(2), so when it is given, min holds two strings: "--min 10 2" gives a
    // length of 10 and 2 non-letters, and without --min the result is 8 and 1.
    LONG MinLength() const { return min.empty() ? DefaultMinLength : NumberOf(min[0]); }
    LONG MinNonLetters() const { return min.empty() ? DefaultMinNonLetters : NumberOf(min[1]); }
};

// What the host does in the library's dialog for the person, once it is up, in this order:
// type, press OK, press Cancel later.
static const DialogOptions *Driving;

// Runs once, from inside the dialog's own modal loop. The typing comes first so that OK submits
// the typed text. OK is posted only if the dialog is still up after the typing. Cancel is armed
// last, so its delay counts from after the typing and OK.
static void ActForPerson(HWND dialog)
{
    const DialogOptions &o = *Driving;
    if (o.shared.type.given)
        TypeKeys(dialog, o.shared.type.Get());
    if (o.ok && StillUp(dialog))
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    if (o.shared.cancelAfter >= 0)
        PressCancelLater(dialog, o.shared.cancelAfter);
}

// Driving keeps the caller's options by address, so they must outlive the export call. Without
// --type, --ok or --cancel-after no driver is armed and a person answers; StopActing still runs
// afterwards and then only clears the Cancel state.
static void StartDriving(const DialogOptions &options)
{
    Driving = &options;
    if (options.shared.type.given || options.ok || options.shared.cancelAfter >= 0)
        ActWhenDialogUp(ActForPerson);
}

// The options both commands share: --bold, --type, --cancel-after.
static void AddDrivingOptions(CLI::App *command, DialogOptions *o)
{
    AddSharedOptions(command, &o->shared, SHARED_BOLD | SHARED_TYPE | SHARED_CANCEL_AFTER,
                     "once the dialog is up (and after the typing), Cancel is pressed MS later");
}

// Maps a pass-phrase export's result to printable words; any value outside the listed constants
// prints as "unknown".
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
    // Returns the export's pointer as void* so that HaveExport can check it before ask calls it.
    const void *(*exported)(const QelDll &dll);
    // Calls the export with the sample texts and returns its result; buffer, size and length are
    // passed straight through.
    LONG (*ask)(const QelDll &dll, const DialogOptions &o, char *buffer, LONG size, LONG *length);
};

// The order of the rows is the order the KIND help lists them in. keygen and idea-encrypt pass the
// least length and non-letter count where the others pass FirstTry, and every call ends with NULL.
static const PassphraseKind PassphraseKinds[] = {
    {"sign-file", "GetPwdForSignFile", [](const QelDll &d) { return (const void *)d.GetPwdForSignFile; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForSignFile(SampleUserId, b, s, n, SampleFileName, o.Show(), o.FirstTry(), NULL);
     }},
    {"sign-key", "GetPwdForSignKey", [](const QelDll &d) { return (const void *)d.GetPwdForSignKey; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForSignKey(SampleUserId, b, s, n, SampleSignedUserId, o.Show(), o.FirstTry(), NULL);
     }},
    {"decrypt", "GetPwdForDecryptFile", [](const QelDll &d) { return (const void *)d.GetPwdForDecryptFile; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForDecryptFile(SampleUserId, b, s, n, SampleFileName, o.Show(), o.FirstTry(), NULL);
     }},
    {"idea-decrypt", "GetIDEADecryptPwd", [](const QelDll &d) { return (const void *)d.GetIDEADecryptPwd; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetIDEADecryptPwd(b, s, n, SampleFileName, o.Show(), o.FirstTry(), NULL);
     }},
    {"access", "GetPwdForAccess", [](const QelDll &d) { return (const void *)d.GetPwdForAccess; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForAccess(SampleUserId, b, s, n, o.Show(), o.FirstTry(), NULL);
     }},
    {"custom", "GetPwdForCustom", [](const QelDll &d) { return (const void *)d.GetPwdForCustom; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForCustom("Enter the pass phrase of the backup key for User ID:", SampleUserId,
                                  "It unlocks the archive of last year's mail.", b, s, n, o.Show(),
                                  o.FirstTry(), NULL);
     }},
    {"keygen", "GetPwdForKeyGen", [](const QelDll &d) { return (const void *)d.GetPwdForKeyGen; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetPwdForKeyGen(SampleUserId, b, s, n, o.Show(), o.MinLength(), o.MinNonLetters(), NULL);
     }},
    {"idea-encrypt", "GetIDEAEncryptPwd", [](const QelDll &d) { return (const void *)d.GetIDEAEncryptPwd; },
     [](const QelDll &d, const DialogOptions &o, char *b, LONG s, LONG *n) {
         return d.GetIDEAEncryptPwd(b, s, n, SampleFileName, o.Show(), o.MinLength(), o.MinNonLetters(), NULL);
     }},
};

// Linear search by exact name; gives NULL for an unknown name. Both the KIND validator and the run
// lambda use it.
static const PassphraseKind *FindPassphraseKind(const char *name)
{
    for (const PassphraseKind &kind : PassphraseKinds)
        if (strcmp(kind.name, name) == 0)
            return &kind;
    return NULL;
}

static int RunPassphrase(const QelDll &dll, const PassphraseKind &kind, const DialogOptions &options)
{
    if (!HaveExport(kind.exported(dll), kind.exportName))
        return EXIT_NO_DLL;
    // With --bold, a library without SetPWColors fails the whole command with EXIT_NO_DLL.
    if (options.shared.bold) {
        if (!HaveExport((void *)dll.SetPWColors, "SetPWColors"))
            return EXIT_NO_DLL;
        dll.SetPWColors(TextColour, BackgroundColour, 0, 0);
    }
    // One byte more than the longest pass phrase; the size passed to the export is the size of
    // this whole array.
    char buffer[QEL_PWD_MAX_LENGTH + 1];
    LONG length = 0;
    StartDriving(options);
    LONG result = kind.ask(dll, options, buffer, sizeof buffer, &length);
    // The driver and any pending Cancel are let go before the buffer is wiped and anything is
    // printed.
    StopActing();
    // the pass phrase itself is never printed: only that one came, and its length
    SecureZeroMemory(buffer, sizeof buffer);
    printf("result %ld (%s), length %ld\n", (long)result, PassphraseResultName(result), (long)length);
    // A cancel, a missing text or any other result that is not QEL_PWD_OK gives EXIT_FAILED.
    return result == QEL_PWD_OK ? EXIT_DONE : EXIT_FAILED;
}

HostCommand AddPassphraseCommand(CLI::App &host)
{
    auto o = std::make_shared<DialogOptions>();
    auto kindName = std::make_shared<std::string>();
    // Builds the KIND help text as "sign-file, sign-key, ...", with the separator added only after
    // the first name.
    std::string kinds;
    for (const PassphraseKind &kind : PassphraseKinds)
        kinds += std::string(kinds.empty() ? "" : ", ") + kind.name;
    CLI::App *app = host.add_subcommand(
        "passphrase", "a pass-phrase dialog with sample texts: the result and the length, never the phrase");
    app->footer(std::string("Once the dialog is up the host types TEXT (--type), presses OK (--ok) and presses Cancel "
                            "later (--cancel-after), as asked; without them a person answers.\n\n") +
                app->get_footer());
    // The validator returns an empty string to accept a name, and a message to reject it, so only
    // names in the table get through parsing.
    app->add_option("KIND", *kindName, kinds)
        ->required()
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string &name) { return FindPassphraseKind(name.c_str()) ? "" : name + " is not a kind"; },
            ""));
    app->add_flag("--show", o->show, "the pass phrase shows in clear");
    app->add_flag("--again", o->again, "the line that says the last pass phrase was wrong is shown");
    app->add_option("--min", o->min, "keygen, idea-encrypt: LENGTH NONLETTERS, the least length and number of non-letters (8 1)")
        ->expected(2)
        ->check(WholeNumber)
        ->type_name("N");
    app->add_flag("--ok", o->ok, "once the dialog is up (and after the typing), OK is pressed");
    AddDrivingOptions(app, o.get());
    // The lambda dereferences the lookup without a NULL check: the KIND validator has already
    // rejected every name the table lacks.
    return {app,
            [o, kindName](const QelDll &dll) { return RunPassphrase(dll, *FindPassphraseKind(kindName->c_str()), *o); },
            true, true};
}

// ---- random ---------------------------------------------------------------------------

// The demonstration accumulator: an event is worth a few bits unless it repeats the last
// one; every event is printed. A real program would stir the values into its pool.
enum { KeyBits = 6, MoveBits = 3 };  // keys carry more than mouse moves
// Set by RunRandom before each call and counted down by DemoAccumulator.
static LONG DemoBitsNeeded;
static DWORD DemoLastValue = 0xFFFFFFFF;  // before the first event: unlikely to repeat

// Returns the bits still needed. An event with extra text counts as a key and is worth KeyBits;
// any other event counts as a mouse move and is worth MoveBits. The value can pass below zero: for
// BITS 12, a key, a move and a key leave 12 - 6 - 3 - 6 = -3.
static LONG CALLBACK DemoAccumulator(DWORD value, DWORD timeStamp, const char *extra, LONG extraLength)
{
    if (value != DemoLastValue)
        DemoBitsNeeded -= extraLength > 0 ? KeyBits : MoveBits;
    // Updated on every event, repeats included, so only an event equal to the one just before it
    // counts for nothing.
    DemoLastValue = value;
    printf("%s 0x%08lX  time %lu  extra \"%s\" (%ld)  still needed %ld\n",
           extraLength > 0 ? "key  " : "mouse", (unsigned long)value, (unsigned long)timeStamp,
           extra, (long)extraLength, (long)DemoBitsNeeded);
    // Each event shows at once, even when stdout is a pipe or a file.
    fflush(stdout);
    return DemoBitsNeeded;
}

static int RunRandom(const QelDll &dll, long bits, const DialogOptions &options)
{
    if (!HaveExport((void *)dll.QELW_Rand_Accum, "QELW_Rand_Accum"))
        return EXIT_NO_DLL;
    // Here a missing SetPWColors is passed over, and the dialog runs in its own colours.
    if (options.shared.bold && HaveExport((void *)dll.SetPWColors, "SetPWColors"))
        dll.SetPWColors(TextColour, BackgroundColour, 0, 0);
    // Must be set before the export, because the accumulator reads and lowers it from the first
    // event on.
    DemoBitsNeeded = bits;
    StartDriving(options);
    LONG result = dll.QELW_Rand_Accum(bits, DemoAccumulator, NULL);
    StopActing();
    // Any result other than QEL_RAND_DONE or QEL_RAND_CANCELLED prints as "no dialog".
    printf("result %ld (%s)\n", (long)result,
           result == QEL_RAND_DONE ? "enough bits" : result == QEL_RAND_CANCELLED ? "cancelled" : "no dialog");
    return result == QEL_RAND_DONE ? EXIT_DONE : EXIT_FAILED;
}

HostCommand AddRandomCommand(CLI::App &host)
{
    auto o = std::make_shared<DialogOptions>();
    // BITS is kept as text, checked by PositiveNumber at parse time, and converted only when the
    // command runs.
    auto bits = std::make_shared<std::string>();
    CLI::App *app = host.add_subcommand(
        "random", "the random-bits dialog with a demonstration accumulator that prints every event");
    app->footer(std::string("The accumulator takes a key press for 6 bits, a mouse move for 3 and a repeat of the last "
                            "event for none; the dialog ends when BITS have come.\n\n") +
                app->get_footer());
    app->add_option("BITS", *bits, "the bits the accumulator wants")
        ->required()
        ->check(PositiveNumber)
        ->type_name("N");
    AddDrivingOptions(app, o.get());
    return {app, [o, bits](const QelDll &dll) { return RunRandom(dll, NumberOf(*bits), *o); }, true, true};
}
