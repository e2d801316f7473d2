// Runs StartKeyGroups through the DLL against its real two forms, in this process, driven
// from inside its own message loop, and reports what the call did:
//
//   GroupDialogCall call = Call();                 // the fixture's keyring and group folder
//   GroupDialogRun run = Run(call, [&](ModelessDriver &d) {
//       Select(Shown(d), IDC_GROUPS_UPPER, {0});
//       Click(Shown(d), IDC_GROUPS_ADD);
//       Click(Shown(d), IDOK);                     // Close: the save question comes
//   }, {IDNO});
//   EXPECT_EQ(run.result, QEL_GROUPS_CLOSED);
//
// The keyring holds Alice (two user IDs, algorithm 1), Bob (algorithm 2) and Carol (three
// user IDs, the last lines of the lists). Every message box is answered (by the answers
// given, then Cancel or OK) and recorded, and so are the on-saved and on-deleted callbacks.
#ifndef QEL_TEST_GROUP_DIALOG_FIXTURE_H
#define QEL_TEST_GROUP_DIALOG_FIXTURE_H

#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "dialog_driver.h"
#include "group_builder.h"
#include "key_list_fixture.h"
#include "modeless_driver.h"
#include "msgbox_watcher.h"
#include "qelw2x_32.h"
#include "resources/resource.h"

typedef std::vector<std::string> Texts;

// StartKeyGroups' arguments, with the values most tests want.
struct GroupDialogCall {
    HWND owner = NULL;
    LONG spare = 0x5A5A;
    LONG ringMode = QEL_RING_PUBLIC;
    Chain chain;
    FrontEndOptions options;
    const char *searchText = NULL;
    std::vector<DWORD> algorithms = {1, 2, 3, 0};
    const char *signerKeyId = NULL;
    bool callbacks = true;  // false: NULL for both
};

struct GroupDialogRun {
    LONG result = 0x7777;
    int steps = 0;
    std::vector<SeenBox> boxes;
    Texts saved, deleted;  // the names the callbacks were given, in order
};

// The two forms as the driver took them: details (1010) first, then short (1020).
HWND DetailsForm(const ModelessDriver &d);
HWND ShortForm(const ModelessDriver &d);
HWND Shown(const ModelessDriver &d);
HWND Hidden(const ModelessDriver &d);

// Steps.
HWND Item(HWND form, int id);
// Chooses lines of a list of the form (LB_SETSEL), leaving the others as they are.
void Select(HWND form, int listId, const std::vector<int> &lines);
// The chosen lines of a list, in order.
std::vector<int> Chosen(HWND form, int listId);
// The notification a double-click on a line sends, after the click chose it.
void DoubleClickLine(HWND form, int listId, int line);
// Typing into a field: one WM_CHAR per character, each making the edit tell the form.
void Type(HWND form, int id, const char *text);

// A list's lines, both forms' lists of one place, and whether they agree line for line.
ExpectedLines ListsOf(const ModelessDriver &d, int listId);

// The lines of keys and groups as the two forms show them.
ExpectedLines KeyLines(const ExpectedKey &key);
ExpectedLines GroupLines(const std::string &name, bool old = false);
ExpectedLines Join(const std::vector<ExpectedLines> &parts);
// The lines of a stored member as Edit Group loads them: the details line as stored, the
// short line from its type column on.
ExpectedLines LoadedLines(const std::vector<std::string> &details);
// A key's records as a group holds them: its first line, then one per further user ID.
void AddMembers(gb::GroupFile &file, const ExpectedKey &key);

class GroupDialogTest : public ::testing::Test {
protected:
    GroupDialogTest();
    void TearDown() override;

    GroupDialogCall Call();
    // Runs StartKeyGroups with a driver for its two forms whose first step is `first`.
    GroupDialogRun Run(GroupDialogCall &call, ModelessDriver::Step first, std::vector<int> boxAnswers = {},
                       std::function<void(size_t index, const SeenBox &box)> whileBoxShown = nullptr);

    // The group file: written from a builder, read whole, gone.
    void WriteGroupFile(const gb::GroupFile &file);
    std::string GroupFileBytes() const;
    bool GroupFileExists() const;

    static ExpectedKey Alice();
    static ExpectedKey Bob();
    static ExpectedKey Carol();
    static std::string DetailsLine(const ExpectedKey &key);  // its first line

    Rings rings;
    std::string path;     // the keyring
    TempDir groupDir;
    std::string groupDirText;
};

// The busy prompt of the key group functions.
extern const char GroupsBusyText[];
extern const char SaveQuestionText[];

#endif
