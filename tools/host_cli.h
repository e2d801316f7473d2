// The host program's command line, read with CLI11: a subcommand per command, the options
// several commands share in one option group, the value checks every command uses, and what
// a command runs once its line has been read.
//
// A command module adds its subcommand with its options bound to a record of its own and
// returns a HostCommand; main parses, and then calls the run of the one command given. A
// bad line never reaches a run: the parse throws a CLI::ParseError that names the command and
// the option, and main prints it with that command's usage.
#ifndef QEL_TOOLS_HOST_CLI_H
#define QEL_TOOLS_HOST_CLI_H

#include <functional>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "qel_dll.h"

// What a command does once its command line is read; returns an exit code of host_exit.h.
typedef std::function<int(const QelDll &dll)> CommandRun;

struct HostCommand {
    CLI::App *app;    // its subcommand
    CommandRun run;
    bool person;      // a person answers the library's message boxes (the dialog commands)
    bool needsDll;    // false: help, which runs without the library
};

// A text option that may be left out: the library is handed NULL then, and "" when it was
// given empty.
struct TextOption {
    std::string text;
    bool given = false;
    const char *Get() const { return given ? text.c_str() : NULL; }
};

// The options several commands share. Each command takes the ones of SharedSet it names.
struct SharedOptions {
    bool secret = false;             // --secret: the secret keys
    TextOption filter;               // --filter TEXT: the library's search text
    std::vector<DWORD> algorithms;   // --alg 1,2: zero-terminated; empty when not given
    TextOption signer;               // --signer 0xKEYID
    bool bold = false;               // --bold
    TextOption groupDir;             // --group-dir DIR: where GROUPDEF.QEL is
    TextOption type;                 // --type TEXT: typed once the dialog is up
    long cancelAfter = -1;           // --cancel-after MS: Cancel pressed MS later

    // The algorithms given, or every one the library knows (1 to 4) when none were.
    const DWORD *AlgorithmsOrAll();
};

enum SharedSet {
    SHARED_SECRET = 1 << 0,
    SHARED_FILTER = 1 << 1,
    SHARED_ALG = 1 << 2,
    SHARED_SIGNER = 1 << 3,
    SHARED_BOLD = 1 << 4,
    SHARED_GROUP_DIR = 1 << 5,
    SHARED_TYPE = 1 << 6,
    SHARED_CANCEL_AFTER = 1 << 7,
    // the key list a dialog shows: the keys, the filters and the group file
    SHARED_KEY_LIST = SHARED_SECRET | SHARED_FILTER | SHARED_ALG | SHARED_SIGNER | SHARED_GROUP_DIR,
};

// Adds the shared options of `which` to the command, in an option group of their own (the
// "Shared options" of its --help), bound to *options, which must outlive the parse.
void AddSharedOptions(CLI::App *command, SharedOptions *options, unsigned which, const char *cancelAfterHelp);

// The value checks, each naming what it wants in the error it gives.
extern const CLI::Validator WholeNumber;     // decimal or 0x hexadecimal
extern const CLI::Validator PositiveNumber;  // above 0
extern const CLI::Validator Milliseconds;    // a whole number, 0 or more
extern const CLI::Validator LineList;        // "0,2,5": whole numbers, 0 or more
extern const CLI::Validator NotEmpty;

// The number of an option value that passed WholeNumber.
long NumberOf(const std::string &text);
// The list of an option value that passed LineList.
std::vector<long> LinesOf(const std::string &text);

#endif
