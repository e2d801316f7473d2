/*
 * Holds the shared option group and the value checks the commands use. Each check parses with the
 * host_args functions and returns "" or the error text CLI11 reports for that option. The shared
 * options write straight into the command's SharedOptions record through their callbacks, so the
 * record must outlive the parse. NumberOf and LinesOf parse a value again once its check has
 * passed, so they need no error path of their own.
 */
#include "host_args.h"
#include "host_cli.h"

// The algorithms a key list shows when the command line names none: all the library knows.
static const DWORD EveryAlgorithm[] = {1, 2, 3, 4, 0};

const DWORD *SharedOptions::AlgorithmsOrAll()
{
    // ParseAlgorithms appends the terminating 0, so the given list ends as EveryAlgorithm does.
    return algorithms.empty() ? EveryAlgorithm : algorithms.data();
}

// A check is a function that returns "" for a good value and what is wrong otherwise.
const CLI::Validator WholeNumber(
    [](std::string &text) {
        long value;
        return ParseNumber(text.c_str(), &value) ? std::string() : text + " is not a whole number";
    },
    "");

const CLI::Validator PositiveNumber(
    [](std::string &text) {
        long value;
        return ParseNumber(text.c_str(), &value) && value > 0 ? std::string() : text + " is not a number above 0";
    },
    "");

const CLI::Validator Milliseconds(
    [](std::string &text) {
        long value;
        return ParseNumber(text.c_str(), &value) && value >= 0 ? std::string()
                                                                 : text + " is not a number of milliseconds";
    },
    "");

const CLI::Validator LineList(
    [](std::string &text) {
        std::vector<long> lines;
        // Lines start at 0: "0,2" passes, while "-1" or "1,,2" fails.
        return ParseNumberList(text.c_str(), 0, &lines) ? std::string()
                                                         : text + " is not a list of line numbers (0,2,5)";
    },
    "");

const CLI::Validator NotEmpty(
    [](std::string &text) { return text.empty() ? std::string("an empty text would change nothing") : std::string(); },
    "");

static const CLI::Validator AlgorithmList(
    [](std::string &text) {
        std::vector<DWORD> list;
        return ParseAlgorithms(text.c_str(), &list) ? std::string()
                                                     : text + " is not a list of algorithm numbers above 0 (1,2)";
    },
    "");

long NumberOf(const std::string &text)
{
    // Starts at 0 so that a value that somehow failed to parse gives 0 rather than garbage.
    long value = 0;
    ParseNumber(text.c_str(), &value);
    return value;
}

std::vector<long> LinesOf(const std::string &text)
{
    std::vector<long> lines;
    ParseNumberList(text.c_str(), 0, &lines);
    return lines;
}

static void AddText(CLI::App *group, const char *name, TextOption *option, const char *valueName, const char *help)
{
    // given tells "--filter ''" apart from no --filter: Get then hands the library "" instead of
    // NULL.
    group->add_option_function<std::string>(name, [option](const std::string &value) {
              option->text = value;
              option->given = true;
          }, help)
        ->type_name(valueName);
}

void AddSharedOptions(CLI::App *command, SharedOptions *o, unsigned which, const char *cancelAfterHelp)
{
    // The option group is what lists these under their own heading in the command's --help.
    CLI::App *group = command->add_option_group("Shared options", "options several commands share");
    if (which & SHARED_SECRET)
        group->add_flag("--secret", o->secret, "the secret keys (else the public keys)");
    if (which & SHARED_FILTER)
        AddText(group, "--filter", &o->filter, "TEXT", "the library's search text: only the keys it finds are listed");
    if (which & SHARED_ALG)
        group->add_option_function<std::string>("--alg", [o](const std::string &value) {
                  // AlgorithmList has already checked the value before this runs, so the result is
                  // not tested.
                  ParseAlgorithms(value.c_str(), &o->algorithms);
              }, "only keys of these public-key algorithms (1 RSA, 2 RSA encrypt-only, 3 RSA sign-only, 4 DSA)")
            ->check(AlgorithmList)
            ->type_name("1,2");
    if (which & SHARED_SIGNER)
        AddText(group, "--signer", &o->signer, "0xKEYID", "only keys that this key (0xKEYID) has signed");
    if (which & SHARED_BOLD)
        group->add_flag("--bold", o->bold, "the dialog's texts in bold, as the main program's setting asks");
    if (which & SHARED_GROUP_DIR)
        AddText(group, "--group-dir", &o->groupDir, "DIR",
                "the folder of the group file GROUPDEF.QEL (else the settings' GroupDefDir, else the first "
                "keyring's folder)");
    if (which & SHARED_TYPE)
        AddText(group, "--type", &o->type, "TEXT", "once the dialog is up, TEXT is typed into the focused entry, a key "
                                           "press a character");
    if (which & SHARED_CANCEL_AFTER)
        group->add_option_function<std::string>("--cancel-after", [o](const std::string &value) {
                  // cancelAfter stays -1 when the option is absent, which is how a command tells
                  // "not given" from 0 ms.
                  o->cancelAfter = NumberOf(value);
              }, cancelAfterHelp)
            ->check(Milliseconds)
            ->type_name("MS");
}
