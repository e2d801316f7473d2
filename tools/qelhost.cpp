// qelhost: a console stand-in for the main program. It loads qelw2x_32.dll by name, calls
// its exports the way the main program does and prints what comes back, so the library can
// be tried from a shell (through Wine) without the real program.
//
//   qelhost list KEYRING [ringmode]     one line per user ID of every key, then the result
//   qelhost count [options] KEYRING...  CountKeys over the chain of keyrings
//   qelhost settings [--install FILE]   GetIniData, then every field of the settings record
//   qelhost analyze FILE...             Analyze and IsTextFile, one line per file
//   qelhost passphrase KIND [options]   a pass-phrase dialog, for a person at a display
//   qelhost random BITS [options]       the random-bits dialog with a demonstration accumulator
//   qelhost select [options] KEYRING... KeySel: the key selection dialog, the keys handed over
//   qelhost groups [options] KEYRING... StartKeyGroups: the group dialog, the groups saved and deleted
//   qelhost groups list FILE            a group file's groups and members
//
// Message boxes the library shows are answered at once (Cancel where there is one, OK
// otherwise) and reported on stderr, except in the dialog commands, where a person answers
// (their --type, --ok and --cancel-after do a person's part in the dialog itself; select
// and groups answer them too when the host does the person's part).
// Exit code: 0 done, 1 the library reported a failure, 2 bad arguments, 3 the DLL or an
// export is missing.
//
// A new command is one function and one row of the Commands table.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "msgbox_answer.h"
#include "qel_dll.h"
#include "dialog_commands.h"
#include "groups_command.h"
#include "host_args.h"
#include "select_command.h"
#include "settings_command.h"

enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, EXIT_NO_DLL = 3 };

static QelDll Dll;

typedef int (*CommandFn)(int argc, char **argv);

struct Command {
    const char *name;
    const char *usage;   // the arguments after the name
    const char *help;    // one line
    CommandFn run;       // argv[0] is the command's name
    bool person;         // a person answers the library's message boxes
};

static const Command *FindCommand(const char *name);
static int Usage(const char *name, FILE *to = stderr);

// What a result code of the keyring exports means, for the last line of a command.
static const char *ResultName(LONG result)
{
    switch (result) {
    case QEL_OK: return "ok";
    case QEL_KEYRING_NOT_OPENED: return "keyring not opened";
    case QEL_END_OF_KEYRING: return "end of keyring";
    case QEL_BAD_LENGTH_FORM: return "bad packet length form";
    case QEL_BAD_LENGTH_BYTES: return "packet length bytes missing";
    case QEL_OUT_OF_MEMORY: return "out of memory";
    case QEL_KEY_WITHOUT_USER_ID: return "key without user ID";
    case QEL_KEYSEL_BUSY_CANCELLED: return "busy, cancelled";
    default: return "unknown";
    }
}

// ---- list ----------------------------------------------------------------------------

static int CmdList(int argc, char **argv)
{
    long ringMode = QEL_RING_BOTH;
    if (argc < 2 || argc > 3 || (argc == 3 && !ParseNumber(argv[2], &ringMode)))
        return Usage(argv[0]);
    if (!HaveExport((void *)Dll.KeySelOpenKeyRing, "KeySelOpenKeyRing") ||
        !HaveExport((void *)Dll.KeySelGetNextKey, "KeySelGetNextKey") ||
        !HaveExport((void *)Dll.KeySelCloseKeyRing, "KeySelCloseKeyRing"))
        return EXIT_NO_DLL;

    LONG result = Dll.KeySelOpenKeyRing(NULL, argv[1], ringMode);
    if (result == QEL_OK) {
        printf("key ID\tbits\tcreated\texpiry\tdays\tusage\tstatus\tuser ID\n");
        do {
            // fresh buffers for every line: expiry and usage are not always written
            char userId[QEL_USER_ID_TEXT_SIZE] = "", keyId[QEL_KEY_ID_TEXT_SIZE] = "";
            char created[QEL_DATE_TEXT_SIZE] = "", expiry[QEL_DATE_TEXT_SIZE] = "";
            char usage[QEL_USAGE_TEXT_SIZE] = "", status[QEL_STATUS_TEXT_SIZE] = "";
            LONG bits = 0, validityDays = 0, algorithmCode = 0;
            result = Dll.KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry,
                                          &validityDays, &algorithmCode, usage, status);
            if (result == QEL_OK)
                printf("%s\t%ld\t%s\t%s\t%ld\t%s\t%s\t%s\n", keyId, (long)bits, created, expiry,
                       (long)validityDays, usage, status, userId);
        } while (result == QEL_OK);
        Dll.KeySelCloseKeyRing(NULL);
    }
    printf("result %ld (%s)\n", (long)result, ResultName(result));
    return result == QEL_END_OF_KEYRING ? EXIT_DONE : EXIT_FAILED;
}

// ---- count ---------------------------------------------------------------------------

static int CmdCount(int argc, char **argv)
{
    long ringMode = QEL_RING_BOTH;
    const char *search = "";
    const char *signer = NULL;
    long skipInvalid = 0, guard = 0;
    std::vector<DWORD> algorithms;
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; i++) {
        const char *option = argv[i];
        bool hasValue = i + 1 < argc;
        if (strcmp(option, "--mode") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], &ringMode))
                return Usage(argv[0]);
        } else if (strcmp(option, "--search") == 0 && hasValue) {
            search = argv[++i];
        } else if (strcmp(option, "--signer") == 0 && hasValue) {
            signer = argv[++i];
        } else if (strcmp(option, "--alg") == 0 && hasValue) {
            if (!ParseAlgorithms(argv[++i], &algorithms))
                return Usage(argv[0]);
        } else if (strcmp(option, "--skip-invalid") == 0) {
            skipInvalid = 1;
        } else if (strcmp(option, "--guard") == 0) {
            guard = 1;
        } else {
            return Usage(argv[0]);
        }
    }
    if (i >= argc)
        return Usage(argv[0]);
    if (!HaveExport((void *)Dll.CountKeys, "CountKeys"))
        return EXIT_NO_DLL;

    // the chain in command-line order
    std::vector<KeyringList> chain;
    ChainKeyrings(argc - i, argv + i, &chain);
    LONG count = Dll.CountKeys(ringMode, &chain[0], search,
                               algorithms.empty() ? NULL : &algorithms[0], signer,
                               skipInvalid, guard);
    printf("%ld\n", (long)count);
    return EXIT_DONE;
}

// ---- settings ------------------------------------------------------------------------

// Puts a settings file in the Windows directory as QELW_32.INI, replacing the one there.
static bool InstallSettingsFile(const char *path)
{
    char target[MAX_PATH];
    UINT n = GetWindowsDirectoryA(target, MAX_PATH - 16);
    if (n == 0 || n >= MAX_PATH - 16)
        return false;
    snprintf(target + n, sizeof target - n, "%sQELW_32.INI", target[n - 1] == '\\' ? "" : "\\");
    SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
    if (!CopyFileA(path, target, FALSE)) {
        fprintf(stderr, "cannot copy %s to %s\n", path, target);
        return false;
    }
    // the profile functions may hold the old file: drop their copy
    WritePrivateProfileStringA(NULL, NULL, NULL, "QELW_32.INI");
    return true;
}

static int CmdSettings(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "--install") == 0) {
        if (!InstallSettingsFile(argv[2]))
            return EXIT_FAILED;
    } else if (argc != 1) {
        return Usage(argv[0]);
    }
    if (!HaveExport((void *)Dll.GetIniData, "GetIniData") ||
        !HaveExport((void *)Dll.StartList, "StartList") ||
        !HaveExport((void *)Dll.NextRec, "NextRec"))
        return EXIT_NO_DLL;
    LONG result = PrintSettings(Dll);
    printf("result %ld (%s)\n", (long)result,
           result == QEL_INI_FILLED ? "filled" : "version refused");
    return result == QEL_INI_FILLED ? EXIT_DONE : EXIT_FAILED;
}

// ---- analyze -------------------------------------------------------------------------

static const char *AnalyzeName(LONG result)
{
    switch (result) {
    case QEL_ANALYZE_NOTHING: return "nothing recognised";
    case QEL_ANALYZE_ENCRYPTED: return "encrypted message";
    case QEL_ANALYZE_SIGNED: return "signed message";
    case QEL_ANALYZE_KEY: return "key";
    case QEL_ANALYZE_CANNOT_READ: return "cannot read";
    default: return "unknown";
    }
}

static int CmdAnalyze(int argc, char **argv)
{
    if (argc < 2)
        return Usage(argv[0]);
    if (!HaveExport((void *)Dll.Analyze, "Analyze") || !HaveExport((void *)Dll.IsTextFile, "IsTextFile"))
        return EXIT_NO_DLL;
    for (int i = 1; i < argc; i++) {
        LONG kind = Dll.Analyze(argv[i]);
        LONG text = Dll.IsTextFile(argv[i]);
        printf("%s\t%ld (%s)\t%ld (%s)\n", argv[i], (long)kind, AnalyzeName(kind), (long)text,
               text ? "text" : "not text");
    }
    return EXIT_DONE;
}

// ---- help ----------------------------------------------------------------------------

// ---- passphrase, random ----------------------------------------------------------------

static int CmdPassphrase(int argc, char **argv)
{
    int status = RunPassphraseCommand(Dll, argc, argv);
    return status == EXIT_USAGE ? Usage(argv[0]) : status;
}

static int CmdRandom(int argc, char **argv)
{
    int status = RunRandomCommand(Dll, argc, argv);
    return status == EXIT_USAGE ? Usage(argv[0]) : status;
}

static int CmdSelect(int argc, char **argv)
{
    int status = RunSelectCommand(Dll, argc, argv);
    return status == EXIT_USAGE ? Usage(argv[0]) : status;
}

static int CmdGroups(int argc, char **argv)
{
    int status = RunGroupsCommand(Dll, argc, argv);
    return status == EXIT_USAGE ? Usage(argv[0]) : status;
}

static int CmdHelp(int argc, char **argv)
{
    if (argc == 1 || (argc == 2 && FindCommand(argv[1]))) {
        Usage(argc == 2 ? argv[1] : NULL, stdout);
        return EXIT_DONE;
    }
    return Usage(NULL);
}

static const Command Commands[] = {
    {"list", "KEYRING [ringmode]",
     "every user ID of every key, walked with KeySelGetNextKey (ringmode: 1 public, 2 secret, 0 both)",
     CmdList, false},
    {"count", "[--mode N] [--search TEXT] [--signer 0xKEYID] [--skip-invalid] [--alg 1,2] [--guard] KEYRING...",
     "CountKeys over the keyrings, in order", CmdCount, false},
    {"settings", "[--install SETTINGS.INI]",
     "GetIniData as the main program calls it at start, and every field of the settings records",
     CmdSettings, false},
    {"analyze", "FILE...", "what Analyze finds in each file, and whether IsTextFile takes it for text",
     CmdAnalyze, false},
    {"passphrase", "KIND [--show] [--again] [--bold] [--min LENGTH NONLETTERS] [--type TEXT] [--ok] [--cancel-after MS]",
     "a pass-phrase dialog with sample texts; prints the result and the length, never the pass phrase "
     "(KIND: sign-file, sign-key, decrypt, idea-decrypt, access, custom, keygen, idea-encrypt). "
     "Once the dialog is up, --type types TEXT into the focused entry, --ok then presses OK and "
     "--cancel-after presses Cancel MS later",
     CmdPassphrase, true},
    {"random", "BITS [--bold] [--type TEXT] [--cancel-after MS]",
     "the random-bits dialog; a demonstration accumulator prints every event. Once the dialog is "
     "up, --type types TEXT (one key press each) and --cancel-after presses Cancel MS later",
     CmdRandom, true},
    {"select",
     "[--secret] [--filter TEXT] [--alg 1,2] [--signer 0xKEYID] [--show-expired] [--show-disabled] "
     "[--show-revoked] [--show-groups] [--fingerprint] [--button define-groups|copy|check|define-groups-off] "
     "[--idea-button] [--short] [--bold] [--group-dir DIR] [--stop-after N] "
     "[--type TEXT | --search TEXT] [--print] [--pick 0,2] [--ok | --idea | --extra] [--cancel-after MS] KEYRING...",
     "KeySel on the keyrings, in order: the recipients (public keys, several; --secret: the key to sign "
     "with, one), with the settings GetIniData reads and the group file in DIR (else the settings' "
     "GroupDefDir, else the first keyring's folder); prints each key the result callback receives "
     "(the callback answers 0 to the Nth with --stop-after), each after-callback call in fingerprint "
     "mode, and the result. Once the dialog is up, --type types TEXT into the search field (--search "
     "then presses Search), --print prints the shown list's lines, --pick chooses lines by index, "
     "--ok, --idea or --extra presses that button and --cancel-after presses Cancel MS later",
     CmdSelect, true},
    {"groups",
     "[--secret] [--filter TEXT] [--alg 1,2] [--signer 0xKEYID] [--bold] [--group-dir DIR] [--answer yes|no] "
     "[--cancel-after MS] [STEP...] KEYRING... | list FILE",
     "StartKeyGroups on the keyrings, in order: the group definition dialog, with the settings GetIniData "
     "reads and the group file in DIR (else the settings' GroupDefDir, else the first keyring's folder); "
     "prints each group the on-saved and on-deleted callbacks receive, and the result. Once a form is up "
     "the host does the STEPs in the order given: --search TEXT (typed and run), --pick 0,2 and "
     "--pick-lower 0 (lines of the shown form's upper and lower list), --name NAME (typed into Group "
     "Name), --add, --remove, --save, --clear, --edit, --delete (those buttons), --details or --short "
     "(that form shown), --print (both lists of the shown form), --close; it answers the save question "
     "with --answer (no unless told) and presses Cancel (Escape) MS after the steps with --cancel-after. "
     "list FILE prints a group file's groups and members, and where a damaged file goes wrong",
     CmdGroups, true},
    {"help", "[COMMAND]", "this text", CmdHelp, false},
};

static const Command *FindCommand(const char *name)
{
    for (const Command &c : Commands)
        if (strcmp(c.name, name) == 0)
            return &c;
    return NULL;
}

// The usage of one command, or of all when name is null or unknown; returns EXIT_USAGE.
static int Usage(const char *name, FILE *to)
{
    const Command *only = name ? FindCommand(name) : NULL;
    fputs("usage:\n", to);
    for (const Command &c : Commands)
        if (!only || only == &c)
            fprintf(to, "  qelhost %s %s\n      %s\n", c.name, c.usage, c.help);
    fflush(to);
    return EXIT_USAGE;
}

int main(int argc, char **argv)
{
    // plain \n line ends when the output goes to a Linux shell through Wine
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    const Command *command = argc >= 2 ? FindCommand(argv[1]) : NULL;
    if (!command) {
        Usage(NULL);
        return EXIT_USAGE;
    }
    if (command->run != CmdHelp) {
        if (!LoadQelDll(&Dll))
            return EXIT_NO_DLL;
        if (!command->person)
            StartAnsweringMessageBoxes("qelhost: ");
    }
    int status = command->run(argc - 1, argv + 1);
    StopAnsweringMessageBoxes();
    fflush(stdout);
    fflush(stderr);
    return status;
}
