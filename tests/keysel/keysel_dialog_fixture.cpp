/*
 * Drives KeySel through its real dialog and records what the call did. RunKeySel points two
 * file-scope statics at the current run and its options, so that the plain callbacks RecordKey and
 * CountAfter can record into that run. For the length of the call it keeps a message box watcher,
 * a dialog spy and a dialog driver alive, then copies what they saw into the run before they go.
 * The remaining functions are steps a script takes on the dialog's controls.
 */
#include <string.h>
#include <gtest/gtest.h>
#include "keysel_dialog_fixture.h"

const char BusyText[] =
    "Another task is using the common Key Selection function.\n"
    "Please finish the current action in that task and press Retry,\n"
    "or press Cancel to cancel this action.";

KeySelCall::KeySelCall(const std::string &path, LONG mode) : ringMode(mode)
{
    if (!path.empty())
        chain.paths.push_back(path);
    // Options the test does not set reach KeySel as zero.
    memset(&options, 0, sizeof options);
}

// ---- the callbacks ----

static KeySelRun *Current;
static const RunOptions *CurrentOptions;

static LONG CALLBACK RecordKey(const char *keyId, const char *userId)
{
    if (!Current) {
        // A call with no run in progress fails the test instead of writing through a null pointer.
        ADD_FAILURE() << "the result callback was called outside KeySel";
        return 0;
    }
    Current->handedOver.push_back({keyId ? keyId : "(null)", userId ? userId : "(null)"});
    const std::vector<LONG> &answers = CurrentOptions->callbackAnswers;
    size_t n = Current->handedOver.size();
    // Answers are given in turn and the last one repeats: with {1, 0}, the first key gets 1 and
    // every later key gets 0.
    return n <= answers.size() ? answers[n - 1] : answers.back();
}

static void CALLBACK CountAfter(void)
{
    if (!Current) {
        ADD_FAILURE() << "the after-callback was called outside KeySel";
        return;
    }
    Current->afterCalls++;
    if (CurrentOptions->afterHandOver)
        CurrentOptions->afterHandOver();
}

KeySelRun RunKeySel(KeySelCall &call, const Script &script, const RunOptions &options)
{
    KeySelRun run;
    // The callbacks read these statics, so they must be set before KeySel runs; clearing them
    // afterwards makes any late call fail the test.
    Current = &run;
    CurrentOptions = &options;
    {
        MessageBoxWatcher boxes(options.boxAnswers);
        boxes.whileShown = options.whileBoxShown;
        DialogSpy spy(options.failDialog);
        DialogDriver driver([&](HWND dialog) {
            if (script) {
                script(dialog);
            } else {
                ADD_FAILURE() << "a dialog came: \"" << driver.Title() << "\"";
                Click(dialog, IDCANCEL);
            }
        });
        // Each no* flag in the call passes NULL for its argument instead of the call's value.
        run.result = KeySel(call.parent, 0x5A5A, call.title, call.multiSelect, call.ringMode,
                            call.noKeyrings ? NULL : call.chain.First(), call.noOptions ? NULL : &call.options,
                            call.searchText, call.noAlgorithms ? NULL : call.algorithms.data(), call.signerKeyId,
                            call.ideaButton, call.showDetails, call.noCallback ? NULL : RecordKey, call.flags,
                            call.extraButton, call.noAfterCallback ? NULL : CountAfter);
        run.dialogRan = driver.Ran();
        run.title = driver.Title();
        run.boxes = boxes.boxes;
        run.requests = spy.requests;
    }
    Current = NULL;
    CurrentOptions = NULL;
    return run;
}

// ---- steps ----

void SelectLines(HWND dialog, int listId, const std::vector<int> &lines)
{
    HWND list = GetDlgItem(dialog, listId);
    // An extended-selection list can hold several chosen lines; in a single-selection list each
    // LB_SETCURSEL replaces the last, so only the final line given stays chosen.
    bool several = (GetWindowLongA(list, GWL_STYLE) & LBS_EXTENDEDSEL) != 0;
    for (int line : lines) {
        if (several)
            SendMessageA(list, LB_SETSEL, TRUE, (LPARAM)line);
        else
            SendMessageA(list, LB_SETCURSEL, (WPARAM)line, 0);
    }
}

void DoubleClick(HWND dialog, int listId, int line)
{
    SelectLines(dialog, listId, {line});
    // The lParam carries the list's own handle, as a real list notification does.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_DBLCLK), (LPARAM)GetDlgItem(dialog, listId));
}

void TypeSearch(HWND dialog, const char *text)
{
    // typing sends EN_UPDATE (and EN_CHANGE) to the dialog for every character
    TypeText(GetDlgItem(dialog, IDC_KEYSEL_SEARCH), text);
}

bool Shown(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

RECT WindowRect(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r;
}

RECT RectInDialog(HWND dialog, int id)
{
    RECT r = WindowRect(GetDlgItem(dialog, id));
    // The RECT is read as two POINTs and mapped from screen coordinates to the dialog's client
    // area.
    MapWindowPoints(NULL, dialog, (POINT *)&r, 2);
    return r;
}

LONG HalfWidthDiffOf(HWND dialog)
{
    RECT details = {0, 0, 300, 0}, shortList = {0, 0, 202, 0};
    MapDialogRect(dialog, &details);
    MapDialogRect(dialog, &shortList);
    // Integer division drops an odd pixel: widths of 450 and 303 pixels give (450 - 303) / 2 = 73.
    return (details.right - shortList.right) / 2;
}
