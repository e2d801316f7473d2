// What the tests of the group file, and of the lists and dialogs over it, share: a group
// directory of their own with GroupFile's paths built for it, group files written and read
// back byte for byte, hidden list boxes filled with lines, and a message-box watcher that
// fails a test for any box it did not ask for.
#ifndef QEL_TEST_GROUP_FIXTURE_H
#define QEL_TEST_GROUP_FIXTURE_H

#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>
#include "common/fileopen.h"
#include "groupfile/group_paths.h"
#include "group_builder.h"
#include "msgbox_watcher.h"
#include "temp_dir.h"

typedef std::vector<std::string> Lines;

// A hidden list box of the given selection style (LBS_EXTENDEDSEL, LBS_MULTIPLESEL or 0).
HWND MakeListBox(DWORD selectionStyle);
void FillList(HWND list, const Lines &lines);
Lines ListLines(HWND list);
// Selects lines by index in a list of either multiple-selection style.
void SelectLines(HWND list, const std::vector<int> &indices);

// The records of a list, in list order.
Lines RecordTexts(const RecList *list);

// The records of group file bytes, one "Kind Sub Text" string each ("PG Friends"), and
// whether the bytes ended cleanly.
Lines GroupRecords(const std::string &bytes, bool *clean = nullptr);

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the group file (empty bytes: an empty file) and returns its bytes.
    std::string WriteGroupFile(const gb::GroupFile &file);
    std::string WriteGroupFile(const gb::Bytes &bytes);
    std::string GroupFileBytes() const;
    bool GroupFileExists() const;
    bool TempFileExists() const;

    // The lower (member) lists of the group dialog, filled with details and short lines.
    void FillMembers(const Lines &details, const Lines &shortLines);

    // A fresh watcher answering by the script, whose boxes the test checks itself.
    MessageBoxWatcher &Boxes(std::vector<int> script = {});
    // The one box the test expects: error caption, OK, no owner; its text.
    std::string OnlyErrorBox();
    // The one box the test expects, with that caption, OK and no owner; its text.
    std::string OnlyBox(const std::string &caption);
    // The boxes the watcher of Boxes() has seen so far.
    const std::vector<SeenBox> &Seen() const { return boxes_->boxes; }

    TempDir dir;
    FrontEndOptions options = {};
    HWND lowerDetails = NULL, lowerShort = NULL;

private:
    std::string dirText_;
    std::unique_ptr<MessageBoxWatcher> boxes_;
    bool boxesExpected_ = false;
};

// "0xA0000000" and on: the key IDs of a group's many members.
std::string NumberedKeyId(int i);
// A group file that asks for memory: Friends with `members` keys, Work holding Friends, and
// Empty.
gb::GroupFile ManyMembersFile(int members);

// The messages of a rewrite that left the group file as it was.
std::string NotChangedText(const std::string &cause);
std::string TempFileText();
extern const char HeldCause[], DamagedCause[], WriteFailedCause[], NotReplacedCause[];

#endif
