// The walk of a group file rewrite through every failure point: a group directory of its
// own, the two list boxes an operation may fill or read, and the checks that hold whatever
// write fails. Free of the library's internals, so the walks through the DLL and those of
// the internal operations (linked into the test program) share it.
#ifndef QEL_TEST_GROUP_FAULTS_H
#define QEL_TEST_GROUP_FAULTS_H

#include <windows.h>
#include <functional>
#include <string>
#include <gtest/gtest.h>
#include "group_builder.h"
#include "qelw2x_32.h"
#include "temp_dir.h"
#include "write_faults.h"

// One operation that rewrites the group file.
struct GroupRewrite {
    const char *name;
    // Runs the operation once and tells what it gave back (its result, the lines it listed),
    // to be compared between runs.
    std::function<std::string()> run;
    // Whether a rewrite that failed is told with a "Key Group Error" box (as the result
    // also tells); when not, the operation gives back and shows what it does when the
    // rewrite succeeds (the group list fill, whose marks are then only lost).
    bool told;
};

class GroupFaultsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string GroupFilePath() const { return dir.File("GROUPDEF.QEL"); }
    std::string TempFilePath() const { return dir.File("TEMPDEF.QEL"); }
    std::string WriteGroupFile(const gb::GroupFile &file) const;  // its bytes

    // Runs the operation on the group file `before` once with no fault and then with each of
    // the module's calls of `writes` (names of WriteFaults) failing in turn (once, and from there on), and checks after each
    // run: the group file holds its old bytes or the whole new content of the run without
    // faults; the temporary file is gone; a run that changed the file gave back and showed
    // what the run without faults did, one that did not failed as op.told says.
    void WalkRewrite(HMODULE module, const std::vector<std::string> &writes, const gb::GroupFile &before,
                     const GroupRewrite &op);

    TempDir dir;
    FrontEndOptions options = {};
    HWND details = NULL, shortList = NULL;

private:
    std::string dirText_;
};

// Groups enough for a rewrite of some records: one key expired yesterday (the group list
// fill marks it "exp"), FlaggedKey in two of them, and a group "Friends" that the others hold.
gb::GroupFile SomeGroups();
extern const std::string FlaggedKey;

// The lines of a list box, one per line, for an operation's outcome.
std::string ListText(HWND list);

#endif
