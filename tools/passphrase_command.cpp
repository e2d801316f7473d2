// qelhost passphrase KIND [options]: one of the library's pass-phrase dialogs with sample
// texts, for a person at a display (and for the pictures, taken under Xvfb): the result and
// the length of what was typed, never the pass phrase itself.
#include <stdio.h>
#include <string.h>
#include <memory>
#include <string>
#include "dialog_driving.h"
#include "dialog_options.h"
#include "host_commands.h"
#include "host_exit.h"

// What the pictures and a person trying the dialogs see in the placeholders.
static const char SampleUserId[] = "Alice Example <alice@example.org>";
// Only the sign-key kind shows this, as the user ID of the key being signed.
static const char SampleSignedUserId[] = "Bob Example <bob@example.org>";
// The sign-file, decrypt, idea-decrypt and idea-encrypt kinds show this name.
static const char SampleFileName[] = "C:\\Documents\\quarterly report.txt";

// Turns a pass-phrase result code into the words on the printed line; any code not listed here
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
    // Matched exactly against the KIND argument by FindPassphraseKind.
    const char *name;
    const char *exportName;
    // Hands back the export's pointer from the loaded record, so RunPassphrase can check it before
    // ask calls it.
    const void *(*exported)(const QelDll &dll);
    // Makes the call with the sample texts; buffer and size are the host's buffer, and length
    // receives what the library reports as typed.
    LONG (*ask)(const QelDll &dll, const DialogOptions &o, char *buffer, LONG size, LONG *length);
};

// The row order is the order of the kinds in KIND's help text. The first six rows pass --show and
// --again (Show, FirstTry); keygen and idea-encrypt pass --min (MinLength, MinNonLetters) in their
// place, so --min affects only those two.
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

// A linear, case-sensitive search for an exact name; an unknown name gives NULL.
static const PassphraseKind *FindPassphraseKind(const char *name)
{
    for (const PassphraseKind &kind : PassphraseKinds)
        if (strcmp(kind.name, name) == 0)
            return &kind;
    return NULL;
}

static int RunPassphrase(const QelDll &dll, const PassphraseKind &kind, const DialogOptions &options)
{
    // A missing export ends the command with EXIT_NO_DLL before any dialog is shown.
    if (!HaveExport(kind.exported(dll), kind.exportName))
        return EXIT_NO_DLL;
    // With --bold, a DLL without SetPWColors refuses the whole command rather than showing the
    // dialog in plain colours.
    if (options.shared.bold) {
        if (!HaveExport((void *)dll.SetPWColors, "SetPWColors"))
            return EXIT_NO_DLL;
        dll.SetPWColors(TextColour, BackgroundColour, 0, 0);
    }
    // One byte more than QEL_PWD_MAX_LENGTH, and sizeof buffer is passed as the size.
    char buffer[QEL_PWD_MAX_LENGTH + 1];
    LONG length = 0;
    // Set up before the call so that --type, --ok and --cancel-after can act once the dialog is
    // up; StopActing ends that after the call returns.
    StartDriving(options);
    LONG result = kind.ask(dll, options, buffer, sizeof buffer, &length);
    StopActing();
    // the pass phrase itself is never printed: only that one came, and its length
    SecureZeroMemory(buffer, sizeof buffer);
    // length is whatever the library wrote; it stays 0 if the library writes nothing.
    printf("result %ld (%s), length %ld\n", (long)result, PassphraseResultName(result), (long)length);
    // Every result but QEL_PWD_OK gives EXIT_FAILED, a cancel included.
    return result == QEL_PWD_OK ? EXIT_DONE : EXIT_FAILED;
}

HostCommand AddPassphraseCommand(CLI::App &host)
{
    // Shared, because the run lambda keeps both the options and the kind name alive after this
    // function returns.
    auto o = std::make_shared<DialogOptions>();
    auto kindName = std::make_shared<std::string>();
    std::string kinds;
    // Joins the names with ", " (for example "sign-file, sign-key, ...") to make KIND's help text.
    for (const PassphraseKind &kind : PassphraseKinds)
        kinds += std::string(kinds.empty() ? "" : ", ") + kind.name;
    CLI::App *app = host.add_subcommand(
        "passphrase", "a pass-phrase dialog with sample texts: the result and the length, never the phrase");
    // The driving explanation goes before the footer the command already has.
    app->footer(std::string("Once the dialog is up the host types TEXT (--type), presses OK (--ok) and presses Cancel "
                            "later (--cancel-after), as asked; without them a person answers.\n\n") +
                app->get_footer());
    // The validator returns an empty string for a known kind and a message otherwise, so an
    // unknown KIND is rejected while the command line is read.
    app->add_option("KIND", *kindName, kinds)
        ->required()
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string &name) { return FindPassphraseKind(name.c_str()) ? "" : name + " is not a kind"; },
            ""));
    app->add_flag("--show", o->show, "the pass phrase shows in clear");
    app->add_flag("--again", o->again, "the line that says the last pass phrase was wrong is shown");
    // Takes exactly two whole numbers: the least length, then the least number of non-letters.
    app->add_option("--min", o->min, "keygen, idea-encrypt: LENGTH NONLETTERS, the least length and number of non-letters (8 1)")
        ->expected(2)
        ->check(WholeNumber)
        ->type_name("N");
    app->add_flag("--ok", o->ok, "once the dialog is up (and after the typing), OK is pressed");
    AddDrivingOptions(app, o.get());
    // The result of FindPassphraseKind is used without a NULL check because the KIND validator has
    // already rejected unknown names.
    return {app,
            [o, kindName](const QelDll &dll) { return RunPassphrase(dll, *FindPassphraseKind(kindName->c_str()), *o); },
            true, true};
}
