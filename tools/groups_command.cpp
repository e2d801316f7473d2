// The group definition dialog for a person at a display, or driven by the host: once a form
// is up the host does the steps the options ask for, in the order they are given (search,
// pick lines, add or remove them, type a name, save or clear the group, load or delete the
// picked groups, swap the forms, print the lists, close), and answers the library's notices and its save question.
// The host knows the dialog's controls by their ids, as a person knows them by sight.
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "dialog_driving.h"
#include "group_forms.h"
#include "group_listing.h"
#include "groups_command.h"
#include "host_args.h"
#include "msgbox_answer.h"
#include "resources/resource.h"
#include "settings_command.h"

enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, EXIT_NO_DLL = 3 };

// What the host does in the shown form, one step per option.
enum StepKind { STEP_SEARCH, STEP_PICK, STEP_NAME, STEP_PRESS, STEP_FORM, STEP_PRINT };

struct Step {
    StepKind kind;
    const char *option;
    const char *text;         // STEP_SEARCH, STEP_NAME
    std::vector<long> lines;  // STEP_PICK: lines of the shown form's list
    int control;              // STEP_PICK: the list; STEP_PRESS: the button; STEP_FORM: the other
                              // form's button that swaps to this one
};

// The steps that press one button of the shown form.
static const struct {
    const char *option;
    int control;
} PressSteps[] = {
    {"--add", IDC_GROUPS_ADD},       {"--save", IDC_GROUPS_SAVE},   {"--edit", IDC_GROUPS_EDIT},
    {"--delete", IDC_GROUPS_DELETE}, {"--remove", IDC_GROUPS_REMOVE}, {"--clear", IDC_GROUPS_CLEAR},
    {"--close", IDOK},
};

// The steps that bring a form up: the button of the other form that swaps to it.
static const struct {
    const char *option;
    int control;
} FormSteps[] = {
    {"--details", IDC_GROUPS_SHOW_DETAILS},
    {"--short", IDC_GROUPS_HIDE_DETAILS},
};

struct GroupsOptions {
    LONG ringMode = QEL_RING_PUBLIC;   // --secret: the secret keys
    const char *filter = NULL;         // --filter TEXT: StartKeyGroups' search text
    std::vector<DWORD> algorithms = {1, 2, 3, 4, 0};
    const char *signer = NULL;
    bool bold = false;
    const char *groupDir = NULL;       // --group-dir DIR: where GROUPDEF.QEL is
    int answer = IDNO;                 // --answer yes|no: to the save question
    long cancelAfter = -1;             // --cancel-after MS: Cancel (Escape) MS after the steps
    std::vector<Step> steps;
    std::vector<KeyringList> chain;

    bool Driven() const { return !steps.empty() || cancelAfter >= 0; }
};

// ---- the arguments ----

static bool ParseStepSwitch(const char *option, GroupsOptions *o)
{
    Step step = {STEP_PRESS, option, NULL, {}, 0};
    for (const auto &p : PressSteps)
        if (strcmp(option, p.option) == 0) {
            step.control = p.control;
            o->steps.push_back(step);
            return true;
        }
    for (const auto &f : FormSteps)
        if (strcmp(option, f.option) == 0) {
            step.kind = STEP_FORM;
            step.control = f.control;
            o->steps.push_back(step);
            return true;
        }
    if (strcmp(option, "--print") == 0) {
        step.kind = STEP_PRINT;
        o->steps.push_back(step);
        return true;
    }
    return false;
}

static bool ParseSwitch(const char *option, GroupsOptions *o)
{
    if (strcmp(option, "--secret") == 0)
        o->ringMode = QEL_RING_SECRET;
    else if (strcmp(option, "--bold") == 0)
        o->bold = true;
    else
        return ParseStepSwitch(option, o);
    return true;
}

// A step with a text: typing nothing would change nothing (and leave Close as it is).
static bool AddTextStep(StepKind kind, const char *option, const char *text, GroupsOptions *o)
{
    if (!*text)
        return false;
    o->steps.push_back(Step{kind, option, text, {}, 0});
    return true;
}

static bool ParseValueOption(const char *option, const char *value, GroupsOptions *o)
{
    long number;
    if (strcmp(option, "--filter") == 0)
        o->filter = value;
    else if (strcmp(option, "--alg") == 0)
        return ParseAlgorithms(value, &o->algorithms);
    else if (strcmp(option, "--signer") == 0)
        o->signer = value;
    else if (strcmp(option, "--group-dir") == 0)
        o->groupDir = value;
    else if (strcmp(option, "--answer") == 0) {
        if (strcmp(value, "yes") != 0 && strcmp(value, "no") != 0)
            return false;
        o->answer = strcmp(value, "yes") == 0 ? IDYES : IDNO;
    } else if (strcmp(option, "--cancel-after") == 0) {
        if (!ParseNumber(value, &number) || number < 0)
            return false;
        o->cancelAfter = number;
    } else if (strcmp(option, "--search") == 0)
        return AddTextStep(STEP_SEARCH, option, value, o);
    else if (strcmp(option, "--name") == 0)
        return AddTextStep(STEP_NAME, option, value, o);
    else if (strcmp(option, "--pick") == 0 || strcmp(option, "--pick-lower") == 0) {
        Step step = {STEP_PICK, option, NULL, {}, strcmp(option, "--pick") == 0 ? IDC_GROUPS_UPPER : IDC_GROUPS_LOWER};
        if (!ParseNumberList(value, 0, &step.lines))
            return false;
        o->steps.push_back(step);
    } else
        return false;
    return true;
}

// Options first, then the keyrings in chain order (at least one).
static bool ParseGroupsArguments(int argc, char **argv, GroupsOptions *o)
{
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; i++) {
        if (ParseSwitch(argv[i], o))
            continue;
        if (i + 1 >= argc || !ParseValueOption(argv[i], argv[i + 1], o))
            return false;
        i++;
    }
    if (i >= argc)
        return false;
    ChainKeyrings(argc - i, argv + i, &o->chain);
    return true;
}

// ---- the callbacks: what the main program is told ----

static void CALLBACK PrintSavedGroup(const char *groupName)
{
    printf("saved\t%s\n", groupName);
    fflush(stdout);
}

static void CALLBACK PrintDeletedGroup(const char *groupName)
{
    printf("deleted\t%s\n", groupName);
    fflush(stdout);
}

// ---- what the host does in the dialog ----

static const GroupsOptions *Driving;

// A person's typing replaces what the field holds: all of it is chosen first.
static void TypeInto(HWND form, int control, const char *text)
{
    HWND field = GetDlgItem(form, control);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    TypeText(form, text);
}

// Each pick adds a line to the list's choice. The list stays where it was, as under a
// person's clicks (choosing a line scrolls it into sight).
static void PickLines(HWND form, const Step &step)
{
    HWND list = GetDlgItem(form, step.control);
    LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    for (long line : step.lines)
        if (SendMessageA(list, LB_SETSEL, TRUE, (LPARAM)line) == LB_ERR)
            fprintf(stderr, "qelhost: %s: the list has no line %ld\n", step.option, line);
    SendMessageA(list, LB_SETTOPINDEX, (WPARAM)top, 0);
}

static void Press(HWND form, const Step &step)
{
    if (!PressGroupButton(form, step.control))
        fprintf(stderr, "qelhost: %s: the button is hidden or disabled: not pressed\n", step.option);
}

static void DoStep(HWND form, const Step &step)
{
    switch (step.kind) {
    case STEP_SEARCH:
        TypeInto(form, IDC_GROUPS_SEARCH, step.text);
        PressGroupButton(form, IDOK);  // it reads "Search" now
        break;
    case STEP_PICK:
        PickLines(form, step);
        break;
    case STEP_NAME:
        TypeInto(form, IDC_GROUPS_NAME, step.text);
        break;
    case STEP_PRESS:
        Press(form, step);
        break;
    case STEP_FORM:
        if (GetDlgItem(form, step.control))  // otherwise that form is the one shown
            Press(form, step);
        break;
    case STEP_PRINT:
        printf("form: %s\n", GetDlgItem(form, IDC_GROUPS_HIDE_DETAILS) ? "details" : "short");
        PrintListLines("upper", GetDlgItem(form, IDC_GROUPS_UPPER));
        PrintListLines("lower", GetDlgItem(form, IDC_GROUPS_LOWER));
        break;
    }
}

// Each step in the form shown when it comes: a swap changes it, a close ends the steps.
static void ActInForms(HWND)
{
    const GroupsOptions &o = *Driving;
    for (const Step &step : o.steps) {
        HWND form = ShownGroupForm();
        if (!form) {
            fprintf(stderr, "qelhost: the group dialog has closed: %s and what follows not done\n", step.option);
            break;
        }
        DoStep(form, step);
    }
    if (o.cancelAfter >= 0)
        PressGroupCancelLater(o.cancelAfter);
}

// ---- the call ----

static const char *GroupsResultName(LONG result)
{
    switch (result) {
    case QEL_GROUPS_CLOSED: return "closed";
    case QEL_GROUPS_BUSY_CANCELLED: return "busy, cancelled";
    }
    return "unknown";
}

static bool HaveGroupsExports(const QelDll &dll)
{
    return HaveExport((void *)dll.StartKeyGroups, "StartKeyGroups") &&
           HaveExport((void *)dll.GetIniData, "GetIniData") && HaveExport((void *)dll.StartList, "StartList") &&
           HaveExport((void *)dll.FreeList, "FreeList");
}

static int RunGroupDialog(const QelDll &dll, GroupsOptions &o)
{
    static HostSettings settings;  // the options' texts point into it
    if (ReadHostSettings(dll, &settings) != QEL_INI_FILLED)
        return EXIT_FAILED;
    char groupDir[MAX_PATH];
    ChooseGroupFolder(&settings, o.groupDir, o.chain[0].Data, groupDir, sizeof groupDir);
    if (o.bold)
        settings.frontEnd.DisplayFontBold = 1;

    // headless, the host answers the library's notices too; a person answers them at a display
    if (o.Driven()) {
        StartAnsweringMessageBoxes("qelhost: ");
        AnswerQuestionsWith(o.answer);
        Driving = &o;
        ActWhenGroupFormUp(ActInForms);
    }
    LONG result = dll.StartKeyGroups(NULL, 0, o.ringMode, &o.chain[0], &settings.frontEnd, o.filter,
                                     o.algorithms.data(), o.signer, PrintSavedGroup, PrintDeletedGroup);
    StopWatchingGroupForms();
    FreeHostSettings(dll, &settings);
    printf("result %ld (%s)\n", (long)result, GroupsResultName(result));
    return result == QEL_GROUPS_CLOSED ? EXIT_DONE : EXIT_FAILED;
}

int RunGroupsCommand(const QelDll &dll, int argc, char **argv)
{
    if (argc >= 2 && strcmp(argv[1], "list") == 0)
        return argc == 3 ? ListGroupFile(argv[2]) : EXIT_USAGE;
    GroupsOptions o;
    if (!ParseGroupsArguments(argc, argv, &o))
        return EXIT_USAGE;
    if (!HaveGroupsExports(dll))
        return EXIT_NO_DLL;
    return RunGroupDialog(dll, o);
}
