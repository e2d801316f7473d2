// The key selection dialog for a person at a display, or driven by the host: once the
// dialog is up the host types into the search field, runs the search, prints the list,
// picks lines and presses a button, in that order, as the options ask. The host knows the
// dialog's controls by their ids, as a person knows them by sight.
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "dialog_driving.h"
#include "group_forms.h"
#include "host_args.h"
#include "msgbox_answer.h"
#include "resources/resource.h"
#include "select_command.h"
#include "settings_command.h"

enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, EXIT_NO_DLL = 3 };

static const char RecipientsTitle[] = "Choose the recipients";
static const char SigningKeyTitle[] = "Choose the key to sign with";

// The button the host presses last.
enum Press { PRESS_NONE, PRESS_OK, PRESS_IDEA, PRESS_EXTRA };

struct SelectOptions {
    LONG ringMode = QEL_RING_PUBLIC;   // --secret: secret keys, one at a time
    const char *filter = NULL;         // --filter TEXT: KeySel's search text
    std::vector<DWORD> algorithms = {1, 2, 3, 4, 0};
    const char *signer = NULL;
    LONG flags = 0;
    LONG extraButton = QEL_KEYSEL_NO_EXTRA_BUTTON;
    LONG ideaButton = 0;
    LONG showDetails = 1;
    bool bold = false;
    const char *groupDir = NULL;       // --group-dir DIR: where GROUPDEF.QEL is
    long stopAfter = 0;                // --stop-after N: the callback answers 0 to the Nth key
    // what the host does once the dialog is up, in this order
    const char *typed = NULL;          // --type TEXT or --search TEXT, into the search field
    bool runSearch = false;            // --search: then Search is pressed
    bool print = false;                // --print: the lines of the shown list
    std::vector<long> picks;           // --pick 0,2: line indices of the shown list
    Press press = PRESS_NONE;          // --ok, --idea, --extra
    long cancelAfter = -1;             // --cancel-after MS
    std::vector<KeyringList> chain;

    bool Driven() const { return typed || print || !picks.empty() || press != PRESS_NONE || cancelAfter >= 0; }
};

// The flag options, each a bit of KeySel's flags.
static const struct {
    const char *option;
    LONG bit;
} FlagOptions[] = {
    {"--show-groups", QEL_KEYSEL_SHOW_GROUPS},
    {"--show-expired", QEL_KEYSEL_SHOW_EXPIRED},
    {"--show-disabled", QEL_KEYSEL_SHOW_DISABLED},
    {"--show-revoked", QEL_KEYSEL_SHOW_REVOKED},
    {"--fingerprint", QEL_KEYSEL_FINGERPRINT},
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

static bool ParseFlag(const char *option, LONG *flags)
{
    for (const auto &f : FlagOptions)
        if (strcmp(option, f.option) == 0) {
            *flags |= f.bit;
            return true;
        }
    return false;
}

static bool ParseExtraButton(const char *name, LONG *value)
{
    for (const auto &b : ExtraButtons)
        if (strcmp(name, b.name) == 0) {
            *value = b.value;
            return true;
        }
    return false;
}

static bool SetPress(Press press, SelectOptions *o)
{
    if (o->press != PRESS_NONE)
        return false;  // one button at the end
    o->press = press;
    return true;
}

// An option that takes a value: false when it is not one of them or its value is bad.
static bool ParseValueOption(const char *option, const char *value, SelectOptions *o)
{
    long number;
    if (strcmp(option, "--filter") == 0)
        o->filter = value;
    else if (strcmp(option, "--alg") == 0)
        return ParseAlgorithms(value, &o->algorithms);
    else if (strcmp(option, "--signer") == 0)
        o->signer = value;
    else if (strcmp(option, "--button") == 0)
        return ParseExtraButton(value, &o->extraButton);
    else if (strcmp(option, "--group-dir") == 0)
        o->groupDir = value;
    else if (strcmp(option, "--stop-after") == 0)
        return ParseNumber(value, &o->stopAfter) && o->stopAfter > 0;
    else if (strcmp(option, "--type") == 0 || strcmp(option, "--search") == 0) {
        if (o->typed || !*value)  // one text; typing nothing would leave OK as it is
            return false;
        o->typed = value;
        o->runSearch = strcmp(option, "--search") == 0;
    } else if (strcmp(option, "--pick") == 0)
        return ParseNumberList(value, 0, &o->picks);
    else if (strcmp(option, "--cancel-after") == 0) {
        if (!ParseNumber(value, &number) || number < 0)
            return false;
        o->cancelAfter = number;
    } else
        return false;
    return true;
}

static bool ParseSwitch(const char *option, SelectOptions *o)
{
    if (ParseFlag(option, &o->flags))
        return true;
    if (strcmp(option, "--secret") == 0)
        o->ringMode = QEL_RING_SECRET;
    else if (strcmp(option, "--idea-button") == 0)
        o->ideaButton = 1;
    else if (strcmp(option, "--short") == 0)
        o->showDetails = 0;
    else if (strcmp(option, "--bold") == 0)
        o->bold = true;
    else if (strcmp(option, "--print") == 0)
        o->print = true;
    else if (strcmp(option, "--ok") == 0)
        return SetPress(PRESS_OK, o);
    else if (strcmp(option, "--idea") == 0) {
        o->ideaButton = 1;  // a person can only press a button that is there
        return SetPress(PRESS_IDEA, o);
    } else if (strcmp(option, "--extra") == 0)
        return SetPress(PRESS_EXTRA, o);
    else
        return false;
    return true;
}

// Options first, then the keyrings in chain order (at least one).
static bool ParseSelectArguments(int argc, char **argv, SelectOptions *o)
{
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; i++) {
        if (ParseSwitch(argv[i], o))
            continue;
        if (i + 1 >= argc || !ParseValueOption(argv[i], argv[i + 1], o))
            return false;
        i++;
    }
    if (i >= argc || (o->press == PRESS_EXTRA && o->extraButton == QEL_KEYSEL_NO_EXTRA_BUTTON))
        return false;
    ChainKeyrings(argc - i, argv + i, &o->chain);
    return true;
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

static const SelectOptions *Driving;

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
    const SelectOptions &o = *Driving;
    if (o.typed) {
        SetFocus(GetDlgItem(dialog, IDC_KEYSEL_SEARCH));
        TypeText(dialog, o.typed);
        if (o.runSearch)
            PressButton(dialog, IDOK, true);  // it reads "Search" now
    }
    if (o.print)
        PrintListLines("line", ShownList(dialog));
    PickLines(ShownList(dialog), o.picks);
    if (o.press == PRESS_OK)
        PressButton(dialog, IDOK, false);
    else if (o.press == PRESS_IDEA)
        PressButton(dialog, IDC_KEYSEL_IDEA, false);
    else if (o.press == PRESS_EXTRA) {
        if (o.extraButton == QEL_KEYSEL_DEFINE_GROUPS)
            ActWhenGroupFormUp(CloseGroupDialogAtOnce);
        PressButton(dialog, ExtraButtonControl(o.extraButton), false);
    }
    if (o.cancelAfter >= 0)
        PressCancelLater(dialog, o.cancelAfter);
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

static bool HaveSelectExports(const QelDll &dll)
{
    return HaveExport((void *)dll.KeySel, "KeySel") && HaveExport((void *)dll.GetIniData, "GetIniData") &&
           HaveExport((void *)dll.StartList, "StartList") && HaveExport((void *)dll.FreeList, "FreeList");
}

int RunSelectCommand(const QelDll &dll, int argc, char **argv)
{
    SelectOptions o;
    if (!ParseSelectArguments(argc, argv, &o))
        return EXIT_USAGE;
    if (!HaveSelectExports(dll))
        return EXIT_NO_DLL;
    static HostSettings settings;  // the options' texts point into it
    if (ReadHostSettings(dll, &settings) != QEL_INI_FILLED)
        return EXIT_FAILED;
    char groupDir[MAX_PATH];
    ChooseGroupFolder(&settings, o.groupDir, o.chain[0].Data, groupDir, sizeof groupDir);
    if (o.bold)
        settings.frontEnd.DisplayFontBold = 1;

    // headless, the host answers the library's notices too; a person answers them at a display
    if (o.Driven())
        StartAnsweringMessageBoxes("qelhost: ");
    StopAfter = o.stopAfter;
    KeysHandedOver = 0;
    Driving = &o;
    if (o.Driven())
        ActWhenDialogUp(ActInDialog);
    bool secret = o.ringMode == QEL_RING_SECRET;
    LONG result = dll.KeySel(NULL, 0, secret ? SigningKeyTitle : RecipientsTitle, secret ? 0 : 1, o.ringMode,
                             &o.chain[0], &settings.frontEnd, o.filter, o.algorithms.data(), o.signer,
                             o.ideaButton, o.showDetails, PrintChosenKey, o.flags, o.extraButton,
                             PrintAfterHandOver);
    StopActing();
    StopWatchingGroupForms();
    FreeHostSettings(dll, &settings);
    printf("result %ld (%s)\n", (long)result, SelectResultName(result));
    return result == QEL_KEYSEL_OK ? EXIT_DONE : EXIT_FAILED;
}
