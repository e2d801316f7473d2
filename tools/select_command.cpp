// The key selection dialog for a person at a display, or driven by the host: once the
// dialog is up the host types into the search field, runs the search, prints the list,
// picks lines and presses a button, in that order, as the options ask. The host knows the
// dialog's controls by their ids, as a person knows them by sight.
#include <stdio.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>
#include "dialog_driving.h"
#include "group_forms.h"
#include "host_args.h"
#include "host_exit.h"
#include "msgbox_answer.h"
#include "resources/resource.h"
#include "host_commands.h"
#include "host_settings.h"

static const char RecipientsTitle[] = "Choose the recipients";
static const char SigningKeyTitle[] = "Choose the key to sign with";

// The button the host presses last.
enum Press { PRESS_NONE, PRESS_OK, PRESS_IDEA, PRESS_EXTRA };

struct SelectOptions {
    SharedOptions shared;              // --secret, --filter, --alg, --signer, --bold, --group-dir, --type,
                                       // --cancel-after
    LONG flags = 0;
    LONG extraButton = QEL_KEYSEL_NO_EXTRA_BUTTON;
    bool ideaButton = false;
    bool shortList = false;            // --short: the list without details
    std::string stopAfter;             // --stop-after N: the callback answers 0 to the Nth key
    // what the host does once the dialog is up, in this order
    TextOption search;                 // --search TEXT: typed into the search field, then Search pressed
    bool print = false;                // --print: the lines of the shown list
    std::string picks;                 // --pick 0,2: line indices of the shown list
    Press press = PRESS_NONE;          // --ok, --idea, --extra
    std::vector<std::string> keyrings;
    std::vector<KeyringList> chain;

    LONG RingMode() const { return shared.secret ? QEL_RING_SECRET : QEL_RING_PUBLIC; }
    // --type or --search: the text for the search field
    const char *Typed() const { return search.given ? search.Get() : shared.type.Get(); }
    bool Driven() const
    {
        return Typed() || print || !picks.empty() || press != PRESS_NONE || shared.cancelAfter >= 0;
    }
};

// The flag options, each a bit of KeySel's flags.
static const struct {
    const char *option;
    LONG bit;
    const char *help;
} FlagOptions[] = {
    {"--show-groups", QEL_KEYSEL_SHOW_GROUPS, "the groups of the group file first in the list"},
    {"--show-expired", QEL_KEYSEL_SHOW_EXPIRED, "expired keys listed too"},
    {"--show-disabled", QEL_KEYSEL_SHOW_DISABLED, "disabled keys listed too"},
    {"--show-revoked", QEL_KEYSEL_SHOW_REVOKED, "revoked keys listed too"},
    {"--fingerprint", QEL_KEYSEL_FINGERPRINT, "fingerprint mode: each OK hands the chosen keys over and the dialog stays"},
};

// --button NAME: the extra button KeySel shows, and its control.
static const struct {
    const char *name;
    LONG value;
    int control;
} ExtraButtons[] = {
    {"define-groups", QEL_KEYSEL_DEFINE_GROUPS, IDC_KEYSEL_DEFINE_GROUPS},
    {"copy", QEL_KEYSEL_COPY_TO_DEF_KEYRING, IDC_KEYSEL_COPY},
    {"check", QEL_KEYSEL_CHECK_ENTIRE_KEYRING, IDC_KEYSEL_CHECK},
    {"define-groups-off", QEL_KEYSEL_DEFINE_GROUPS_OFF, IDC_KEYSEL_DEFINE_GROUPS},
};

static bool ParseExtraButton(const std::string &name, LONG *value)
{
    for (const auto &b : ExtraButtons)
        if (name == b.name) {
            *value = b.value;
            return true;
        }
    return false;
}

static void AddSelectOptions(CLI::App *app, SelectOptions *o)
{
    for (const auto &f : FlagOptions) {
        LONG bit = f.bit;
        app->add_flag_callback(f.option, [o, bit]() { o->flags |= bit; }, f.help);
    }
    std::string buttons;
    for (const auto &b : ExtraButtons)
        buttons += std::string(buttons.empty() ? "" : "|") + b.name;
    CLI::Option *button =
        app->add_option_function<std::string>("--button", [o](const std::string &name) {
               ParseExtraButton(name, &o->extraButton);
           }, "the extra button KeySel shows")
            ->check(CLI::Validator(
                [buttons](std::string &name) {
                    LONG value;
                    return ParseExtraButton(name, &value) ? std::string() : name + " is not one of " + buttons;
                },
                ""))
            ->type_name(buttons);
    app->add_flag("--idea-button", o->ideaButton, "the IDEA button shown");
    app->add_flag("--short", o->shortList, "the short list (key IDs and user IDs) in place of the details");
    app->add_option("--stop-after", o->stopAfter, "the result callback answers 0 (stop) to the Nth key")
        ->check(PositiveNumber)
        ->type_name("N");
    AddSharedOptions(app, &o->shared, SHARED_KEY_LIST | SHARED_BOLD | SHARED_TYPE | SHARED_CANCEL_AFTER,
                     "once the dialog is up (and after the other steps), Cancel is pressed MS later");

    const char *steps = "Steps (once the dialog is up, in this order)";
    CLI::Option *search = app->add_option_function<std::string>("--search", [o](const std::string &text) {
                                 o->search.text = text;
                                 o->search.given = true;
                             }, "TEXT typed into the search field, then Search pressed")
                              ->type_name("TEXT")
                              ->check(NotEmpty)
                              ->group(steps);
    CLI::Option *type = app->get_option("--type");  // in the shared group: typed into the search field
    search->excludes(type);
    app->add_flag("--print", o->print, "the lines of the shown list printed")->group(steps);
    app->add_option("--pick", o->picks, "these lines of the shown list chosen")
        ->check(LineList)
        ->type_name("0,2")
        ->group(steps);
    CLI::Option *ok = app->add_flag_callback("--ok", [o]() { o->press = PRESS_OK; }, "OK pressed")->group(steps);
    CLI::Option *idea = app->add_flag_callback("--idea", [o]() {
                               o->ideaButton = true;  // a person can only press a button that is there
                               o->press = PRESS_IDEA;
                           }, "IDEA pressed (and shown)")
                            ->group(steps);
    CLI::Option *extra = app->add_flag_callback("--extra", [o]() { o->press = PRESS_EXTRA; }, "the extra button pressed")
                             ->group(steps)
                             ->needs(button);
    ok->excludes(idea)->excludes(extra);
    idea->excludes(extra);
    app->add_option("KEYRING", o->keyrings, "the keyrings, chained in this order")->required()->type_name("PATH");
}

// ---- the callbacks: what the main program is handed ----------------------------------

static long StopAfter, KeysHandedOver;

static LONG CALLBACK PrintChosenKey(const char *keyId, const char *userId)
{
    printf("%s\t%s\n", keyId, userId);
    fflush(stdout);
    KeysHandedOver++;
    return StopAfter > 0 && KeysHandedOver >= StopAfter ? 0 : 1;  // 0 stops the hand-over
}

static void CALLBACK PrintAfterHandOver(void)
{
    printf("after-callback\n");
    fflush(stdout);
}

// ---- what the host does in the dialog ------------------------------------------------

static const SelectOptions *SelectDriving;

static const char *ButtonName(int control)
{
    switch (control) {
    case IDOK: return "OK";
    case IDC_KEYSEL_IDEA: return "IDEA";
    case IDC_KEYSEL_DEFINE_GROUPS: return "Define Groups";
    case IDC_KEYSEL_COPY: return "Copy To Def Keyring";
    case IDC_KEYSEL_CHECK: return "Check Entire Keyring";
    }
    return "?";
}

// Presses a button as a person would: only one that is shown and enabled. wait: the press
// is handled before the call returns (the search, which the picks then depend on).
static void PressButton(HWND dialog, int control, bool wait)
{
    HWND button = GetDlgItem(dialog, control);
    if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button)) {
        fprintf(stderr, "qelhost: the %s button is hidden or disabled: not pressed\n", ButtonName(control));
        return;
    }
    WPARAM command = MAKEWPARAM(control, BN_CLICKED);
    if (wait)
        SendMessageA(dialog, WM_COMMAND, command, (LPARAM)button);
    else
        PostMessageA(dialog, WM_COMMAND, command, (LPARAM)button);
}

static HWND ShownList(HWND dialog)
{
    HWND details = GetDlgItem(dialog, IDC_KEYSEL_DETAILS);
    return IsWindowVisible(details) ? details : GetDlgItem(dialog, IDC_KEYSEL_SHORT);
}

// Each pick adds a line to the choice of a list of several; in the list of one key the
// last pick stays chosen.
static void PickLines(HWND list, const std::vector<long> &picks)
{
    bool several = (GetWindowLongA(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
    for (long line : picks) {
        LRESULT r = several ? SendMessageA(list, LB_SETSEL, TRUE, (LPARAM)line)
                            : SendMessageA(list, LB_SETCURSEL, (WPARAM)line, 0);
        if (r == LB_ERR)
            fprintf(stderr, "qelhost: the list has no line %ld\n", line);
    }
}

static int ExtraButtonControl(LONG value)
{
    for (const auto &b : ExtraButtons)
        if (b.value == value)
            return b.control;
    return 0;
}

// Define Groups runs the group dialog over the key selection dialog, in a loop of its own:
// the host does nothing in it but say it came and close it, and the key selection dialog
// goes on (its own --cancel-after, or a person, ends it).
static void CloseGroupDialogAtOnce(HWND form)
{
    printf("group dialog up: closed by the host\n");
    fflush(stdout);
    PressGroupButton(form, IDOK);
}

static void ActInDialog(HWND dialog)
{
    const SelectOptions &o = *SelectDriving;
    if (o.Typed()) {
        SetFocus(GetDlgItem(dialog, IDC_KEYSEL_SEARCH));
        TypeKeys(dialog, o.Typed());
        if (o.search.given)
            PressButton(dialog, IDOK, true);  // it reads "Search" now
    }
    if (o.print)
        PrintListLines("line", ShownList(dialog));
    PickLines(ShownList(dialog), LinesOf(o.picks));
    if (o.press == PRESS_OK)
        PressButton(dialog, IDOK, false);
    else if (o.press == PRESS_IDEA)
        PressButton(dialog, IDC_KEYSEL_IDEA, false);
    else if (o.press == PRESS_EXTRA) {
        if (o.extraButton == QEL_KEYSEL_DEFINE_GROUPS)
            ActWhenGroupFormUp(CloseGroupDialogAtOnce);
        PressButton(dialog, ExtraButtonControl(o.extraButton), false);
    }
    if (o.shared.cancelAfter >= 0)
        PressCancelLater(dialog, o.shared.cancelAfter);
}

// ---- the call ------------------------------------------------------------------------

static const char *SelectResultName(LONG result)
{
    switch (result) {
    case QEL_KEYSEL_OK: return "ok";
    case QEL_KEYSEL_BAD_RING_MODE: return "bad ring mode";
    case QEL_KEYSEL_BAD_ALGORITHM: return "algorithm outside 1 to 4";
    case QEL_KEYSEL_NO_KEYRING_PATH: return "no keyring path";
    case QEL_KEYSEL_CANCELLED: return "cancelled";
    case QEL_KEYSEL_NO_KEY: return "no matching key";
    case QEL_KEYSEL_MISSING_ARGUMENT: return "argument missing";
    case QEL_KEYSEL_IDEA_CHOSEN: return "IDEA only chosen";
    case QEL_KEYSEL_BUSY_CANCELLED: return "busy, cancelled";
    case QEL_KEYSEL_NO_DIALOG: return "no dialog";
    }
    return "unknown";
}

static int RunSelect(const QelDll &dll, SelectOptions &o)
{
    int exitCode;
    HostSettings *settings = StartKeyListCommand(dll, (void *)dll.KeySel, "KeySel", o.shared, o.keyrings, &o.chain,
                                                 &exitCode);
    if (!settings)
        return exitCode;

    // headless, the host answers the library's notices too; a person answers them at a display
    if (o.Driven())
        StartAnsweringMessageBoxes("qelhost: ");
    StopAfter = o.stopAfter.empty() ? 0 : NumberOf(o.stopAfter);
    KeysHandedOver = 0;
    SelectDriving = &o;
    if (o.Driven())
        ActWhenDialogUp(ActInDialog);
    bool secret = o.shared.secret;
    LONG result = dll.KeySel(NULL, 0, secret ? SigningKeyTitle : RecipientsTitle, secret ? 0 : 1, o.RingMode(),
                             &o.chain[0], &settings->frontEnd, o.shared.filter.Get(), o.shared.AlgorithmsOrAll(),
                             o.shared.signer.Get(), o.ideaButton ? 1 : 0, o.shortList ? 0 : 1, PrintChosenKey,
                             o.flags, o.extraButton, PrintAfterHandOver);
    StopActing();
    StopWatchingGroupForms();
    FreeHostSettings(dll, settings);
    printf("result %ld (%s)\n", (long)result, SelectResultName(result));
    return result == QEL_KEYSEL_OK ? EXIT_DONE : EXIT_FAILED;
}

HostCommand AddSelectCommand(CLI::App &host)
{
    auto o = std::make_shared<SelectOptions>();
    CLI::App *app = host.add_subcommand(
        "select", "KeySel: the key selection dialog, and each key handed over");
    AddSelectOptions(app, o.get());
    app->footer(std::string("The recipients (public keys, several), or with --secret the key to sign with (one), "
                            "with the settings GetIniData reads. Each key the result callback receives is printed, "
                            "each after-callback call in fingerprint mode, and the result.\n\n") +
                app->get_footer());
    // typing nothing would leave OK as it is
    app->callback([o]() {
        if (o->shared.type.given && o->shared.type.text.empty())
            throw CLI::ValidationError("--type", "an empty text would change nothing");
    });
    return {app, [o](const QelDll &dll) { return RunSelect(dll, *o); }, true, true};
}
