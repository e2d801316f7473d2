// The record list without memory, allocation by allocation: an addition that finds no room
// answers 0 (FindAddTail: not 2), and the list is as it was (its chain, its tree, its count);
// the same addition works once memory is back.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "alloc_loop.h"
#include "qelw2x_32.h"

namespace {

struct Snapshot {
    std::vector<std::string> chain;
    LONG count;
};

Snapshot Take(const RecList *list)
{
    Snapshot s = {{}, list->Recs.Count};
    for (const RecNode *r = list->Recs.First; r; r = r->Next)
        s.chain.push_back(std::string(r->Data, (size_t)r->Size));
    return s;
}

std::string Name(int i)
{
    return "name " + std::to_string(i);
}

TEST(RecListAllocLoop, AdditionsWithoutRoomLeaveTheListAsItWas)
{
    struct Case {
        const char *name;
        std::function<LONG(RecList *, int)> add;  // the i-th addition; its result
        LONG added;
    };
    const std::string big(700, 'b');  // a block of its own
    const Case cases[] = {
        {"AddRecAtTail", [&](RecList *l, int i) { return AddRecAtTail(l, big.data(), (LONG)big.size() - i); },
         QEL_LIST_ADDED},
        {"AddRecAtHead", [&](RecList *l, int i) { return AddRecAtHead(l, big.data(), (LONG)big.size() - i); },
         QEL_LIST_ADDED},
        {"FindAddTail", [](RecList *l, int i) {
             std::string key = Name(i);
             RecNode *node;
             char *data;
             return FindAddTail(l, key.c_str(), (LONG)key.size() + 1, &node, &data);
         }, QEL_LIST_APPENDED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecList list = {};
        StartList(&list, 256);
        int next = 0;
        LONG result = 0;
        Snapshot before;
        ForEachAllocationFailure(
            [&] {
                before = Take(&list);
                result = c.add(&list, next);
            },
            [&](const std::string &step, bool failed) {
                SCOPED_TRACE(step);
                if (failed) {
                    EXPECT_NE(result, c.added);
                    Snapshot after = Take(&list);
                    EXPECT_EQ(after.chain, before.chain);
                    EXPECT_EQ(after.count, before.count);
                    EXPECT_EQ(c.add(&list, next), c.added) << "the same addition once memory is back";
                } else {
                    EXPECT_EQ(result, c.added);
                }
                next++;
            });
        // every name the tree took is found again
        for (int i = 0; i < next && c.added == QEL_LIST_APPENDED; i++) {
            std::string key = Name(i);
            RecNode *node;
            char *data;
            EXPECT_EQ(FindRec(&list, key.c_str(), (LONG)key.size() + 1, &node, &data), QEL_LIST_FOUND) << key;
        }
        FreeList(&list);
    }
}

}  // namespace
