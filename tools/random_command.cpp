// qelhost random BITS [options]: the random-bits dialog with a demonstration accumulator that
// prints every event it is handed.
#include <stdio.h>
#include <memory>
#include <string>
#include "dialog_driving.h"
#include "dialog_options.h"
#include "host_commands.h"
#include "host_exit.h"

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

static int RunRandom(const QelDll &dll, long bits, const DialogOptions &options)
{
    if (!HaveExport((void *)dll.QELW_Rand_Accum, "QELW_Rand_Accum"))
        return EXIT_NO_DLL;
    if (options.shared.bold && HaveExport((void *)dll.SetPWColors, "SetPWColors"))
        dll.SetPWColors(TextColour, BackgroundColour, 0, 0);
    DemoBitsNeeded = bits;
    StartDriving(options);
    LONG result = dll.QELW_Rand_Accum(bits, DemoAccumulator, NULL);
    StopActing();
    printf("result %ld (%s)\n", (long)result,
           result == QEL_RAND_DONE ? "enough bits" : result == QEL_RAND_CANCELLED ? "cancelled" : "no dialog");
    return result == QEL_RAND_DONE ? EXIT_DONE : EXIT_FAILED;
}

HostCommand AddRandomCommand(CLI::App &host)
{
    auto o = std::make_shared<DialogOptions>();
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
