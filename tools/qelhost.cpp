// qelhost: a console stand-in for the main program. It loads qelw2x_32.dll by name, calls
// its exports the way the main program does and prints what comes back, so the library can
// be tried from a shell (through Wine) without the real program.
//
//   qelhost list KEYRING [RINGMODE]     one line per user ID of every key, then the result
//   qelhost count [options] KEYRING...  CountKeys over the chain of keyrings
//   qelhost settings [--install FILE]   GetIniData, then every field of the settings record
//   qelhost analyze FILE...             Analyze and IsTextFile, one line per file
//   qelhost passphrase KIND [options]   a pass-phrase dialog, for a person at a display
//   qelhost random BITS [options]       the random-bits dialog with a demonstration accumulator
//   qelhost select [options] KEYRING... KeySel: the key selection dialog, the keys handed over
//   qelhost groups [options] KEYRING... StartKeyGroups: the group dialog, the groups saved and deleted
//   qelhost groups list FILE            a group file's groups and members
//   qelhost help [COMMAND]              the commands, or one command's options (as COMMAND --help)
//
// Message boxes the library shows are answered at once (Cancel where there is one, OK
// otherwise) and reported on stderr, except in the dialog commands, where a person answers
// (their --type, --ok and --cancel-after do a person's part in the dialog itself; select
// and groups answer them too when the host does the person's part).
// Exit codes: host_exit.h. A bad command line names the command and what was wrong, with
// that command's usage, on stderr.
//
// A new command is one function that adds its subcommand and one line of main's list.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <memory>
#include <vector>
#include "dialog_commands.h"
#include "groups_command.h"
#include "host_args.h"
#include "host_cli.h"
#include "host_exit.h"
#include "msgbox_answer.h"
#include "qel_dll.h"
#include "select_command.h"
#include "settings_command.h"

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

struct ListOptions {
    std::string keyring;
    std::string ringMode;  // checked WholeNumber; empty: both rings
};

static int RunList(const QelDll &dll, const ListOptions &o)
{
    long ringMode = o.ringMode.empty() ? QEL_RING_BOTH : NumberOf(o.ringMode);
    if (!HaveExport((void *)dll.KeySelOpenKeyRing, "KeySelOpenKeyRing") ||
        !HaveExport((void *)dll.KeySelGetNextKey, "KeySelGetNextKey") ||
        !HaveExport((void *)dll.KeySelCloseKeyRing, "KeySelCloseKeyRing"))
        return EXIT_NO_DLL;

    LONG result = dll.KeySelOpenKeyRing(NULL, o.keyring.c_str(), ringMode);
    if (result == QEL_OK) {
        printf("key ID\tbits\tcreated\texpiry\tdays\tusage\tstatus\tuser ID\n");
        do {
            // fresh buffers for every line: expiry and usage are not always written
            char userId[QEL_USER_ID_TEXT_SIZE] = "", keyId[QEL_KEY_ID_TEXT_SIZE] = "";
            char created[QEL_DATE_TEXT_SIZE] = "", expiry[QEL_DATE_TEXT_SIZE] = "";
            char usage[QEL_USAGE_TEXT_SIZE] = "", status[QEL_STATUS_TEXT_SIZE] = "";
            LONG bits = 0, validityDays = 0, algorithmCode = 0;
            result = dll.KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry,
                                          &validityDays, &algorithmCode, usage, status);
            if (result == QEL_OK)
                printf("%s\t%ld\t%s\t%s\t%ld\t%s\t%s\t%s\n", keyId, (long)bits, created, expiry,
                       (long)validityDays, usage, status, userId);
        } while (result == QEL_OK);
        dll.KeySelCloseKeyRing(NULL);
    }
    printf("result %ld (%s)\n", (long)result, ResultName(result));
    return result == QEL_END_OF_KEYRING ? EXIT_DONE : EXIT_FAILED;
}

static HostCommand AddListCommand(CLI::App &host)
{
    auto o = std::make_shared<ListOptions>();
    CLI::App *app = host.add_subcommand("list", "every user ID of every key, walked with KeySelGetNextKey");
    app->add_option("KEYRING", o->keyring, "the keyring file")->required()->type_name("PATH");
    app->add_option("RINGMODE", o->ringMode, "1 the public keys, 2 the secret keys, 0 both (the default)")
        ->check(WholeNumber)
        ->type_name("N");
    return {app, [o](const QelDll &dll) { return RunList(dll, *o); }, false, true};
}

// ---- count ---------------------------------------------------------------------------

struct CountOptions {
    std::string ringMode;   // checked WholeNumber; empty: both rings
    std::string search;
    bool skipInvalid = false, guard = false;
    SharedOptions shared;
    std::vector<std::string> keyrings;
};

static int RunCount(const QelDll &dll, CountOptions &o)
{
    if (!HaveExport((void *)dll.CountKeys, "CountKeys"))
        return EXIT_NO_DLL;
    // the chain in command-line order
    std::vector<KeyringList> chain;
    ChainKeyrings(o.keyrings, &chain);
    long ringMode = o.ringMode.empty() ? QEL_RING_BOTH : NumberOf(o.ringMode);
    const std::vector<DWORD> &algorithms = o.shared.algorithms;
    LONG count = dll.CountKeys(ringMode, &chain[0], o.search.c_str(), algorithms.empty() ? NULL : &algorithms[0],
                               o.shared.signer.Get(), o.skipInvalid ? 1 : 0, o.guard ? 1 : 0);
    printf("%ld\n", (long)count);
    return EXIT_DONE;
}

static HostCommand AddCountCommand(CLI::App &host)
{
    auto o = std::make_shared<CountOptions>();
    CLI::App *app = host.add_subcommand("count", "CountKeys over the keyrings, in order");
    app->add_option("--mode", o->ringMode, "1 the public keys, 2 the secret keys, 0 both (the default)")
        ->check(WholeNumber)
        ->type_name("N");
    app->add_option("--search", o->search, "only keys whose user ID or key ID holds TEXT")->type_name("TEXT");
    app->add_flag("--skip-invalid", o->skipInvalid, "leave out expired, revoked and disabled keys");
    app->add_flag("--guard", o->guard, "a keyring that does not open is passed over, not an error");
    AddSharedOptions(app, &o->shared, SHARED_ALG | SHARED_SIGNER, "");
    app->add_option("KEYRING", o->keyrings, "the keyrings, chained in this order")->required()->type_name("PATH");
    return {app, [o](const QelDll &dll) { return RunCount(dll, *o); }, false, true};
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

static int RunSettings(const QelDll &dll, const TextOption &install)
{
    if (install.given && !InstallSettingsFile(install.text.c_str()))
        return EXIT_FAILED;
    if (!HaveExport((void *)dll.GetIniData, "GetIniData") ||
        !HaveExport((void *)dll.StartList, "StartList") ||
        !HaveExport((void *)dll.NextRec, "NextRec"))
        return EXIT_NO_DLL;
    LONG result = PrintSettings(dll);
    printf("result %ld (%s)\n", (long)result,
           result == QEL_INI_FILLED ? "filled" : "version refused");
    return result == QEL_INI_FILLED ? EXIT_DONE : EXIT_FAILED;
}

static HostCommand AddSettingsCommand(CLI::App &host)
{
    auto install = std::make_shared<TextOption>();
    CLI::App *app = host.add_subcommand(
        "settings", "GetIniData as the main program calls it at start, and every field of the settings");
    app->add_option_function<std::string>("--install", [install](const std::string &path) {
           install->text = path;
           install->given = true;
       }, "first copy this settings file into the Windows folder as QELW_32.INI")
        ->type_name("SETTINGS.INI");
    return {app, [install](const QelDll &dll) { return RunSettings(dll, *install); }, false, true};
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

static int RunAnalyze(const QelDll &dll, const std::vector<std::string> &files)
{
    if (!HaveExport((void *)dll.Analyze, "Analyze") || !HaveExport((void *)dll.IsTextFile, "IsTextFile"))
        return EXIT_NO_DLL;
    for (const std::string &file : files) {
        LONG kind = dll.Analyze(file.c_str());
        LONG text = dll.IsTextFile(file.c_str());
        printf("%s\t%ld (%s)\t%ld (%s)\n", file.c_str(), (long)kind, AnalyzeName(kind), (long)text,
               text ? "text" : "not text");
    }
    return EXIT_DONE;
}

static HostCommand AddAnalyzeCommand(CLI::App &host)
{
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App *app = host.add_subcommand(
        "analyze", "what Analyze finds in each file, and whether IsTextFile takes it for text");
    app->add_option("FILE", *files, "the files, one line each")->required()->type_name("PATH");
    return {app, [files](const QelDll &dll) { return RunAnalyze(dll, *files); }, false, true};
}

// ---- main ----------------------------------------------------------------------------

// The command whose options were being read: the last subcommand the parse went into.
static const CLI::App *InnermostCommand(const CLI::App &host)
{
    const CLI::App *app = &host;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const CLI::App *sub : app->get_subcommands())
            if (!sub->get_name().empty()) {
                app = sub;
                deeper = true;
                break;
            }
    }
    return app;
}

// The subcommand of that name, or NULL.
static const CLI::App *FindCommand(const CLI::App &host, const std::string &name)
{
    for (const CLI::App *sub : host.get_subcommands([](const CLI::App *) { return true; }))
        if (!sub->get_name().empty() && sub->get_name() == name)
            return sub;
    return NULL;
}

// The command line's name of a command: "qelhost groups list".
static std::string CommandPath(const CLI::App *app)
{
    std::string path;
    for (; app; app = app->get_parent())
        path = app->get_name() + (path.empty() ? "" : " " + path);
    return path;
}

// The help of that command itself (App::help would show the command chosen under it).
static std::string UsageOf(const CLI::App *app)
{
    return app->get_formatter()->make_help(app, CommandPath(app), CLI::AppFormatMode::Normal);
}

// What was wrong, then the usage of the command it belongs to; returns EXIT_USAGE.
static int Refuse(const CLI::App *command, const std::string &what)
{
    fprintf(stderr, "%s: %s\n\n%s", CommandPath(command).c_str(), what.c_str(), UsageOf(command).c_str());
    fflush(stderr);
    return EXIT_USAGE;
}

// A first word that is no command (and no option) is refused before CLI11 reads the line,
// which would take it for a stray argument.
static bool UnknownCommand(const CLI::App &host, int argc, char **argv)
{
    return argc >= 2 && argv[1][0] != '-' && !FindCommand(host, argv[1]);
}

// ---- help ----------------------------------------------------------------------------

static HostCommand AddHelpCommand(CLI::App &host)
{
    auto command = std::make_shared<std::string>();
    CLI::App *app = host.add_subcommand("help", "the commands, or the options of one (as COMMAND --help)");
    const CLI::App *hostApp = &host;
    app->add_option("COMMAND", *command, "a command")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [hostApp](std::string &name) {
                return FindCommand(*hostApp, name) ? std::string() : name + " is not a command";
            },
            ""));
    return {app,
            [hostApp, command](const QelDll &) {
                fputs(UsageOf(command->empty() ? hostApp : FindCommand(*hostApp, *command)).c_str(), stdout);
                return (int)EXIT_DONE;
            },
            false, false};
}

// ---- main ----------------------------------------------------------------------------

static int RunCommand(const HostCommand &command)
{
    static QelDll Dll;
    if (command.needsDll) {
        if (!LoadQelDll(&Dll))
            return EXIT_NO_DLL;
        if (!command.person)
            StartAnsweringMessageBoxes("qelhost: ");
    }
    int status = command.run(Dll);
    StopAnsweringMessageBoxes();
    return status;
}

int main(int argc, char **argv)
{
    // plain \n line ends when the output goes to a Linux shell through Wine
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    CLI::App host("A console stand-in for the main program: it loads qelw2x_32.dll by name and calls its "
                  "exports as the main program does.",
                  "qelhost");
    // paths like /tmp/keys/pubring.pkr are arguments, not options (CLI11 reads /x as an
    // option on Windows unless told)
    host.allow_windows_style_options(false);
    host.require_subcommand(1, 1);
    host.footer("Exit codes: 0 done, 1 the library reported a failure, 2 a bad command line, 3 the DLL or an "
                "export is missing.");
    const HostCommand commands[] = {
        AddListCommand(host),   AddCountCommand(host),  AddSettingsCommand(host), AddAnalyzeCommand(host),
        AddPassphraseCommand(host), AddRandomCommand(host), AddSelectCommand(host), AddGroupsCommand(host),
        AddHelpCommand(host),
    };

    if (argc < 2)
        return Refuse(&host, "a command is needed");
    if (UnknownCommand(host, argc, argv))
        return Refuse(&host, std::string("unknown command ") + argv[1]);
    try {
        host.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        fputs(UsageOf(InnermostCommand(host)).c_str(), stdout);
        return EXIT_DONE;
    } catch (const CLI::ParseError &e) {
        return Refuse(InnermostCommand(host), e.what());
    }
    int status = EXIT_USAGE;
    for (const HostCommand &command : commands)
        if (command.app->parsed())
            status = RunCommand(command);
    fflush(stdout);
    fflush(stderr);
    return status;
}
