// qelhost count [options] KEYRING...: CountKeys over the chain of keyrings, in the order
// given; the count.
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>
#include "host_args.h"
#include "host_commands.h"
#include "host_exit.h"

// Filled by CLI11 during parsing and read by RunCount; the defaults here are what a command line
// without the matching option leaves.
struct CountOptions {
    std::string ringMode;   // checked WholeNumber; empty: both rings
    std::string search;
    bool skipInvalid = false, guard = false;
    SharedOptions shared;
    std::vector<std::string> keyrings;
};

// Checks the export, turns empty options into their defaults, calls CountKeys once over the whole
// chain and prints whatever it returns; the exit is EXIT_DONE even when that return reports a
// problem.
static int RunCount(const QelDll &dll, CountOptions &o)
{
    if (!HaveExport((void *)dll.CountKeys, "CountKeys"))
        return EXIT_NO_DLL;
    // the chain in command-line order
    std::vector<KeyringList> chain;
    ChainKeyrings(o.keyrings, &chain);
    // WholeNumber has already checked the text at parse time, so NumberOf converts it here without
    // a further check: "--mode 2" gives 2, and no --mode gives QEL_RING_BOTH.
    long ringMode = o.ringMode.empty() ? QEL_RING_BOTH : NumberOf(o.ringMode);
    const std::vector<DWORD> &algorithms = o.shared.algorithms;
    // No --alg leaves the vector empty, and NULL is passed rather than a pointer into it; the two
    // flags go over as 1 or 0.
    LONG count = dll.CountKeys(ringMode, &chain[0], o.search.c_str(), algorithms.empty() ? NULL : &algorithms[0],
                               o.shared.signer.Get(), o.skipInvalid ? 1 : 0, o.guard ? 1 : 0);
    printf("%ld\n", (long)count);
    return EXIT_DONE;
}

HostCommand AddCountCommand(CLI::App &host)
{
    // The options live in a shared_ptr so that the run lambda keeps them alive after this function
    // returns.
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

