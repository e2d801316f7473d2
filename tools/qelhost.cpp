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
// Each command is a file of its own (host_commands.h); this file reads the command line and
// runs the one given.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include "host_commands.h"
#include "host_exit.h"
#include "host_help.h"
#include "msgbox_answer.h"
#include "qel_dll.h"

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
