// Runs KeySel through the DLL against its real modal dialog, in this process, and reports
// what the call did:
//
//   KeySelCall call(rings.Save(ring));            // public keys, several, details shown
//   call.flags = QEL_KEYSEL_FINGERPRINT;
//   KeySelRun run = RunKeySel(call, [&](HWND dialog) {
//       SelectLines(dialog, IDC_KEYSEL_DETAILS, {0, 2});
//       Click(dialog, IDOK);
//   });
//   EXPECT_EQ(run.result, QEL_KEYSEL_OK);
//   EXPECT_EQ(run.handedOver, (Handed{{"0x0000000A", "Alice"}}));
//
// Every message box is answered (by the script given, then Cancel or OK) and recorded; the
// library's DialogBoxParamA calls are recorded. The result callback keeps every key handed
// to it and answers from a list.
#ifndef QEL_TEST_KEYSEL_DIALOG_FIXTURE_H
#define QEL_TEST_KEYSEL_DIALOG_FIXTURE_H

#include <windows.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "dialog_driver.h"
#include "dialog_spy.h"
#include "key_list_fixture.h"
#include "msgbox_watcher.h"
#include "qelw2x_32.h"
#include "resources/resource.h"

typedef std::vector<std::pair<std::string, std::string>> Handed;  // key ID, user ID

// KeySel's sixteen arguments, with the values most tests want.
struct KeySelCall {
    explicit KeySelCall(const std::string &path = "", LONG mode = QEL_RING_PUBLIC);

    HWND parent = NULL;
    const char *title = "Choose keys";
    LONG multiSelect = 1;
    LONG ringMode;
    Chain chain;
    bool noKeyrings = false;      // pass NULL for the chain
    FrontEndOptions options;
    bool noOptions = false;
    const char *searchText = NULL;
    std::vector<DWORD> algorithms = {1, 2, 3, 0};
    bool noAlgorithms = false;
    const char *signerKeyId = NULL;
    LONG ideaButton = 1;
    LONG showDetails = 1;
    bool noCallback = false;
    LONG flags = 0;
    LONG extraButton = QEL_KEYSEL_NO_EXTRA_BUTTON;
    bool noAfterCallback = false;
};

struct KeySelRun {
    LONG result = 0x7777;
    bool dialogRan = false;
    std::string title;
    Handed handedOver;
    int afterCalls = 0;
    std::vector<SeenBox> boxes;
    std::vector<DialogRequest> requests;
};

struct RunOptions {
    std::vector<int> boxAnswers;   // answers to the message boxes, in order
    std::function<void(size_t index, const SeenBox &box)> whileBoxShown;
    std::vector<LONG> callbackAnswers = {1};  // in turn; the last one repeats
    bool failDialog = false;
    // Runs once for each hand-over in fingerprint mode, inside the after-callback.
    std::function<void()> afterHandOver;
};

typedef std::function<void(HWND dialog)> Script;

// A script of NULL shows no dialog is expected: one that comes is cancelled and fails the test.
KeySelRun RunKeySel(KeySelCall &call, const Script &script, const RunOptions &options = RunOptions());

// ---- steps for scripts ----

// Chooses the lines of a key list (LB_SETSEL in a list of several, LB_SETCURSEL in one).
void SelectLines(HWND dialog, int listId, const std::vector<int> &lines);
// The notification a double-click on a line sends, after the click chose it.
void DoubleClick(HWND dialog, int listId, int line);
// Typing into the search field: its text and the EN_UPDATE an edit sends.
void TypeSearch(HWND dialog, const char *text);
bool Shown(HWND dialog, int id);    // IsWindowVisible
bool Enabled(HWND dialog, int id);  // IsWindowEnabled
RECT WindowRect(HWND window);
// A control's rectangle in its dialog's client coordinates.
RECT RectInDialog(HWND dialog, int id);
// Half the difference of the two key lists' widths in the templates, in pixels, as the
// dialog manager converts the template's widths.
LONG HalfWidthDiffOf(HWND dialog);

// The busy prompt, as KeySelOpenKeyRing and KeySel show it.
extern const char BusyText[];

#endif
