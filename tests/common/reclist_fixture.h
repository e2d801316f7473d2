// What the record list tests share: a list in zeroed storage, started by each test and
// freed after it, with walks and lookups that return what a caller would see.
#ifndef QEL_TEST_RECLIST_FIXTURE_H
#define QEL_TEST_RECLIST_FIXTURE_H

#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "qelw2x_32.h"

// Out-pointer sentinels: a test sees whether an operation wrote its outputs.
extern RecNode *const NodeSentinel;
extern char *const DataSentinel;

// A NUL-terminated name as the library's callers pass it: the text and its terminator.
std::string Name(const char *text);

// A record's bytes.
std::string Bytes(const RecNode *node);

class RecListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The records from first to last, by NextRec from a fresh start.
    std::vector<std::string> Forward();
    // The records from last to first, by PrevRec from a null cursor.
    std::vector<std::string> Backward();
    // FindAddTail's result; *node (if asked for) is the node it gave.
    LONG FindAdd(const std::string &key, RecNode **node = NULL);
    // FindRec's node, checking that its result and data agree with it.
    RecNode *Find(const std::string &key);

    RecList list;
};

#endif
