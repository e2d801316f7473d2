/*
 * Helpers for the group dialog tests: access to the driver's two forms, list and field actions
 * sent as window messages, builders of the lines the lists are expected to show, and the fixture
 * that builds the keyring and runs StartKeyGroups. Run points a file-scope pointer at its result
 * record for as long as the call lasts, so the on-saved and on-deleted callbacks, which receive
 * only a name, can append to that record. A callback arriving while the pointer is null is
 * reported as a test failure. The constructor saves the three-key keyring and keeps the group
 * folder path as a member string whose buffer the options point into.
 */
#include <string.h>
#include "group_dialog_fixture.h"

const char GroupsBusyText[] =
    "Another task is using the common Key Groups function.\n"
    "Please finish the current action in that task and press Retry,\n"
    "or press Cancel to cancel this action.";
const char SaveQuestionText[] = "The group in the lower box has been modified.\nDo you want to save it?";

// Creation time shared by all three expected keys, turned into their date column by UtcDate.
static const uint32_t Created = 0x30000000;

// ---- the forms ----

HWND DetailsForm(const ModelessDriver &d)
{
    return d.Form(0);
}

HWND ShortForm(const ModelessDriver &d)
{
    return d.Form(1);
}

HWND Shown(const ModelessDriver &d)
{
    return d.Shown();
}

HWND Hidden(const ModelessDriver &d)
{
    // The driver holds exactly two forms, 0 and 1, so the hidden one is whichever of them is not
    // shown.
    return d.Shown() == d.Form(0) ? d.Form(1) : d.Form(0);
}

HWND Item(HWND form, int id)
{
    return GetDlgItem(form, id);
}

void Select(HWND form, int listId, const std::vector<int> &lines)
{
    // LB_SETSEL with TRUE adds each line to the selection of a multiple-selection list and never
    // clears the others, so lines chosen earlier stay chosen.
    for (int line : lines)
        SendDlgItemMessageA(form, listId, LB_SETSEL, TRUE, (LPARAM)line);
}

std::vector<int> Chosen(HWND form, int listId)
{
    std::vector<int> chosen;
    LRESULT n = SendDlgItemMessageA(form, listId, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; i++)
        if (SendDlgItemMessageA(form, listId, LB_GETSEL, (WPARAM)i, 0) > 0)
            chosen.push_back((int)i);
    return chosen;
}

void DoubleClickLine(HWND form, int listId, int line)
{
    Select(form, listId, {line});
    // The form gets the WM_COMMAND that a list sends its parent on a double-click; Select runs
    // first so the handler finds the line chosen.
    SendMessageA(form, WM_COMMAND, MAKEWPARAM(listId, LBN_DBLCLK), (LPARAM)Item(form, listId));
}

void Type(HWND form, int id, const char *text)
{
    TypeText(Item(form, id), text);
}

ExpectedLines ListsOf(const ModelessDriver &d, int listId)
{
    return ReadLists(Item(DetailsForm(d), listId), Item(ShortForm(d), listId));
}

// ---- expected lines ----

ExpectedLines KeyLines(const ExpectedKey &key)
{
    ExpectedLines lines;
    AddExpected(&lines, key);
    return lines;
}

ExpectedLines GroupLines(const std::string &name, bool old)
{
    // One line for the details list and one for the short list, in that order.
    return {{gb::GroupLine(name, old)}, {gb::ShortGroupLine(name, old)}};
}

ExpectedLines Join(const std::vector<ExpectedLines> &parts)
{
    ExpectedLines all;
    // Parts are appended in the given order, keeping details and short lines in step.
    for (const ExpectedLines &p : parts) {
        all.details.insert(all.details.end(), p.details.begin(), p.details.end());
        all.shortLines.insert(all.shortLines.end(), p.shortLines.begin(), p.shortLines.end());
    }
    return all;
}

ExpectedLines LoadedLines(const std::vector<std::string> &details)
{
    ExpectedLines lines;
    for (const std::string &line : details) {
        size_t at = 0;
        // Walks past at most three tabs; for "a\tb\tc\td" at becomes 2, 4, then 6 and the short
        // line is "d". A line with fewer tabs ends with at at its length, so its short line is
        // empty.
        for (int tabs = 0; tabs < 3 && at < line.size(); tabs++)
            at = line.find('\t', at) == std::string::npos ? line.size() : line.find('\t', at) + 1;
        lines.details.push_back(line);
        lines.shortLines.push_back(line.substr(at));
    }
    return lines;
}

void AddMembers(gb::GroupFile &file, const ExpectedKey &key)
{
    // One member record per details line of the key: its first line, then one per further user ID.
    for (const std::string &line : KeyLines(key).details)
        file.Key(line);
}

// ---- the fixture ----

static GroupDialogRun *Current;

static void CALLBACK RecordSaved(const char *name)
{
    // A null name is recorded as "(null)", so that call still appears in the list in its place.
    if (Current)
        Current->saved.push_back(name ? name : "(null)");
    else
        ADD_FAILURE() << "on-saved called outside StartKeyGroups";
}

static void CALLBACK RecordDeleted(const char *name)
{
    if (Current)
        Current->deleted.push_back(name ? name : "(null)");
    else
        ADD_FAILURE() << "on-deleted called outside StartKeyGroups";
}

ExpectedKey GroupDialogTest::Alice()
{
    return {"0xA11CE001", 1024, UtcDate(Created), "es", "   ", "Never", {"Alice", "Alice at work"}};
}

ExpectedKey GroupDialogTest::Bob()
{
    return {"0xB0B00002", 1024, UtcDate(Created), "e ", "   ", "Never", {"Bob"}};
}

ExpectedKey GroupDialogTest::Carol()
{
    return {"0xCA201003", 1024, UtcDate(Created), "es", "   ", "Never", {"Carol", "Carol at home", "Carol at sea"}};
}

std::string GroupDialogTest::DetailsLine(const ExpectedKey &key)
{
    return KeyLines(key).details[0];
}

GroupDialogTest::GroupDialogTest()
{
    kb::Keyring ring;
    ring.SimpleKey(kb::MakeKey(0xA11CE001), Alice().userIds);
    ring.SimpleKey(kb::MakeKey(0xB0B00002, kb::PUBLIC_KEY, 2), Bob().userIds);
    ring.SimpleKey(kb::MakeKey(0xCA201003), Carol().userIds);
    // The keyring path goes into every call's chain; groupDirText is kept as a member because the
    // options hold a pointer into its buffer for as long as the call runs.
    path = rings.Save(ring);
    groupDirText = groupDir.Path();
}

void GroupDialogTest::TearDown()
{
    // a WM_QUIT left by a test would end the next loop at once
    MSG quit;
    // PM_REMOVE takes the stray WM_QUIT out of the queue, so it is reported only once and cannot
    // end the next test's loop.
    EXPECT_FALSE(PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "a WM_QUIT was left in the queue";
}

GroupDialogCall GroupDialogTest::Call()
{
    GroupDialogCall call;
    call.chain.paths.push_back(path);
    // Every option is zero except the group folder and the details flag set below.
    memset(&call.options, 0, sizeof call.options);
    call.options.GroupDefDir = &groupDirText[0];
    call.options.ShowKeyDetails = 1;
    return call;
}

GroupDialogRun GroupDialogTest::Run(GroupDialogCall &call, ModelessDriver::Step first, std::vector<int> boxAnswers,
                                    std::function<void(size_t index, const SeenBox &box)> whileBoxShown)
{
    GroupDialogRun run;
    // The callbacks reach the run through this pointer; it must be set before StartKeyGroups and
    // cleared after it returns.
    Current = &run;
    {
        // The watcher and the driver live only for the length of this block, so their records are
        // copied out before they are destroyed.
        MessageBoxWatcher boxes(std::move(boxAnswers));
        boxes.whileShown = whileBoxShown;
        ModelessDriver driver(2, std::move(first));
        // With callbacks off, NULL is passed for both, and the record's saved and deleted lists
        // stay empty.
        run.result = StartKeyGroups(call.owner, call.spare, call.ringMode, call.chain.First(), &call.options,
                                    call.searchText, call.algorithms.data(), call.signerKeyId,
                                    call.callbacks ? RecordSaved : NULL, call.callbacks ? RecordDeleted : NULL);
        // Read only after StartKeyGroups has returned, which is after the dialog's loop has ended.
        run.steps = driver.StepsRun();
        run.boxes = boxes.boxes;
    }
    Current = NULL;
    return run;
}

void GroupDialogTest::WriteGroupFile(const gb::GroupFile &file)
{
    // The group file always has the fixed name GROUPDEF.QEL in the temporary folder;
    // GroupFileBytes and GroupFileExists use the same name.
    groupDir.Write("GROUPDEF.QEL", file.bytes());
}

std::string GroupDialogTest::GroupFileBytes() const
{
    return ReadWholeFile(groupDir.File("GROUPDEF.QEL"));
}

bool GroupDialogTest::GroupFileExists() const
{
    // GetFileAttributesA returns INVALID_FILE_ATTRIBUTES when the path does not exist.
    return GetFileAttributesA(groupDir.File("GROUPDEF.QEL").c_str()) != INVALID_FILE_ATTRIBUTES;
}
