// The group definition dialog for a person at a display, or driven by the host: once a form
// is up the host does the steps the options ask for, in the order they are given (search,
// pick lines, add or remove them, type a name, save or clear the group, load or delete the
// picked groups, swap the forms, print the lists, close), and answers the library's notices and its save question.
// The host knows the dialog's controls by their ids, as a person knows them by sight.
#include <stdio.h>
#include <string.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "group_forms.h"
#include "dialog_driving.h"
#include "group_listing.h"
#include "host_commands.h"
#include "host_args.h"
#include "host_exit.h"
#include "msgbox_answer.h"
#include "resources/resource.h"
#include "host_settings.h"

// What the host does in the shown form, one step per option.
enum StepKind { STEP_SEARCH, STEP_PICK, STEP_NAME, STEP_PRESS, STEP_FORM, STEP_PRINT };

struct Step {
    StepKind kind;
    const char *option;
    std::string text;         // STEP_SEARCH, STEP_NAME
    std::vector<long> lines;  // STEP_PICK: lines of the shown form's list
    int control;              // STEP_PICK: the list; STEP_PRESS: the button; STEP_FORM: the other
                              // form's button that swaps to this one
};

// Every step option: what it does and, for a button or a list, which one.
static const struct {
    const char *option;
    StepKind kind;
    int control;
    const char *value;  // the value's name, or NULL for a step without one
    const char *help;
} StepOptions[] = {
    {"--search", STEP_SEARCH, 0, "TEXT", "TEXT typed into the search field and the search run"},
    {"--pick", STEP_PICK, IDC_GROUPS_UPPER, "0,2", "these lines of the shown form's upper list chosen"},
    {"--pick-lower", STEP_PICK, IDC_GROUPS_LOWER, "0,2", "these lines of the shown form's lower list chosen"},
    {"--name", STEP_NAME, 0, "NAME", "NAME typed into Group Name"},
    {"--add", STEP_PRESS, IDC_GROUPS_ADD, NULL, "Add pressed"},
    {"--remove", STEP_PRESS, IDC_GROUPS_REMOVE, NULL, "Remove pressed"},
    {"--save", STEP_PRESS, IDC_GROUPS_SAVE, NULL, "Save Group pressed"},
    {"--clear", STEP_PRESS, IDC_GROUPS_CLEAR, NULL, "Clear pressed"},
    {"--edit", STEP_PRESS, IDC_GROUPS_EDIT, NULL, "Edit Group pressed"},
    {"--delete", STEP_PRESS, IDC_GROUPS_DELETE, NULL, "Delete Group pressed"},
    {"--details", STEP_FORM, IDC_GROUPS_SHOW_DETAILS, NULL, "the details form shown"},
    {"--short", STEP_FORM, IDC_GROUPS_HIDE_DETAILS, NULL, "the short form shown"},
    {"--print", STEP_PRINT, 0, NULL, "both lists of the shown form printed"},
    {"--close", STEP_PRESS, IDOK, NULL, "Close pressed"},
};

struct GroupsOptions {
    SharedOptions shared;              // --secret, --filter, --alg, --signer, --bold, --group-dir,
                                       // --cancel-after (Cancel, as Escape, MS after the steps)
    std::string answer = "no";         // --answer yes|no: to the save question
    std::vector<Step> steps;
    std::vector<std::string> keyrings;
    std::vector<KeyringList> chain;

    LONG RingMode() const { return shared.secret ? QEL_RING_SECRET : QEL_RING_PUBLIC; }
    bool Driven() const { return !steps.empty() || shared.cancelAfter >= 0; }
};

// ---- the arguments ----

// The steps in the order the command line gives them: each use of a step option is one step.
static std::vector<Step> StepsInOrder(const CLI::App &app)
{
    std::vector<Step> steps;
    std::map<const CLI::Option *, size_t> used;  // the values of each option taken so far
    for (const CLI::Option *option : app.parse_order())
        for (const auto &s : StepOptions) {
            if (!option->check_name(s.option))
                continue;
            Step step = {s.kind, s.option, "", {}, s.control};
            size_t n = used[option]++;
            if (s.value && n < option->results().size()) {
                step.text = option->results()[n];
                if (s.kind == STEP_PICK)
                    step.lines = LinesOf(step.text);
            }
            steps.push_back(step);
        }
    return steps;
}

static void AddStepOptions(CLI::App *app)
{
    const char *steps = "Steps (once a form is up, in the order given; each may come again)";
    for (const auto &s : StepOptions) {
        if (!s.value) {
            app->add_flag(s.option, s.help)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->group(steps);
            continue;
        }
        CLI::Option *option = app->add_option(s.option, s.help)
                                  ->type_name(s.value)
                                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                                  ->group(steps);
        // typing nothing would change nothing (and leave Close as it is)
        option->check(s.kind == STEP_PICK ? LineList : NotEmpty);
    }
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

static const GroupsOptions *GroupsDriving;

// A person's typing replaces what the field holds: all of it is chosen first.
static void TypeInto(HWND form, int control, const char *text)
{
    HWND field = GetDlgItem(form, control);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    TypeKeys(form, text);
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
        TypeInto(form, IDC_GROUPS_SEARCH, step.text.c_str());
        PressGroupButton(form, IDOK);  // it reads "Search" now
        break;
    case STEP_PICK:
        PickLines(form, step);
        break;
    case STEP_NAME:
        TypeInto(form, IDC_GROUPS_NAME, step.text.c_str());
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
    const GroupsOptions &o = *GroupsDriving;
    for (const Step &step : o.steps) {
        HWND form = ShownGroupForm();
        if (!form) {
            fprintf(stderr, "qelhost: the group dialog has closed: %s and what follows not done\n", step.option);
            break;
        }
        DoStep(form, step);
    }
    if (o.shared.cancelAfter >= 0)
        PressGroupCancelLater(o.shared.cancelAfter);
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

static int RunGroupDialog(const QelDll &dll, GroupsOptions &o)
{
    int exitCode;
    HostSettings *settings = StartKeyListCommand(dll, (void *)dll.StartKeyGroups, "StartKeyGroups", o.shared,
                                                 o.keyrings, &o.chain, &exitCode);
    if (!settings)
        return exitCode;

    // headless, the host answers the library's notices too; a person answers them at a display
    if (o.Driven()) {
        StartAnsweringMessageBoxes("qelhost: ");
        AnswerQuestionsWith(o.answer == "yes" ? IDYES : IDNO);
        GroupsDriving = &o;
        ActWhenGroupFormUp(ActInForms);
    }
    LONG result = dll.StartKeyGroups(NULL, 0, o.RingMode(), &o.chain[0], &settings->frontEnd, o.shared.filter.Get(),
                                     o.shared.AlgorithmsOrAll(), o.shared.signer.Get(), PrintSavedGroup,
                                     PrintDeletedGroup);
    StopWatchingGroupForms();
    FreeHostSettings(dll, settings);
    printf("result %ld (%s)\n", (long)result, GroupsResultName(result));
    return result == QEL_GROUPS_CLOSED ? EXIT_DONE : EXIT_FAILED;
}

HostCommand AddGroupsCommand(CLI::App &host)
{
    auto o = std::make_shared<GroupsOptions>();
    auto listed = std::make_shared<std::string>();
    CLI::App *app = host.add_subcommand(
        "groups", "StartKeyGroups: the group dialog, and each group saved or deleted");
    AddSharedOptions(app, &o->shared, SHARED_KEY_LIST | SHARED_BOLD | SHARED_CANCEL_AFTER,
                     "Cancel (as Escape) is pressed MS after the steps");
    app->add_option("--answer", o->answer, "the answer to the question whether to save a changed group (no)")
        ->check(CLI::IsMember({"yes", "no"}).description(""))
        ->type_name("yes|no");
    AddStepOptions(app);
    app->add_option("KEYRING", o->keyrings, "the keyrings, chained in this order (or list FILE)")->type_name("PATH");
    app->footer(std::string("The group definition dialog with the settings GetIniData reads. Each group the "
                            "on-saved and on-deleted callbacks receive is printed, and the result. The save "
                            "question is answered with --answer once the host does steps.\n\n") +
                app->get_footer());
    CLI::App *list = app->add_subcommand("list", "a group file's groups and members, and where a damaged file goes wrong");
    list->add_option("FILE", *listed, "the group file")->required()->type_name("PATH");
    list->footer(host.get_footer());
    app->callback([app, list, o]() {
        // the keyrings, or list FILE: one of them
        if (!list->parsed() && o->keyrings.empty())
            throw CLI::RequiredError("KEYRING");
        if (list->parsed() && !o->keyrings.empty())
            throw CLI::ExtrasError(o->keyrings);
        o->steps = StepsInOrder(*app);
    });
    return {app,
            [o, list, listed](const QelDll &dll) {
                return list->parsed() ? ListGroupFile(listed->c_str()) : RunGroupDialog(dll, *o);
            },
            true, true};
}
