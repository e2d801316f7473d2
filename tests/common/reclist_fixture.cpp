/*
 * Implements the shared fixture: every test begins with a zeroed list and an empty trace, and
 * TearDown frees the list only while it is still started. The walk and lookup helpers wrap the
 * library calls and return copies of the bytes, so tests compare plain strings.
 */
#include <string.h>
#include "common/notify.h"
#include "reclist_fixture.h"

RecNode *const NodeSentinel = reinterpret_cast<RecNode *>(0x5A5A5A5A);
char *const DataSentinel = reinterpret_cast<char *>(0xA5A5A5A5);

std::string Name(const char *text)
{
    // The length counts the terminator, so Name("ab") is three bytes and lookups compare the NUL
    // as part of the key.
    return std::string(text, strlen(text) + 1);
}

std::string Bytes(const RecNode *node)
{
    return std::string(node->Data, (size_t)node->Size);
}

void RecListTest::SetUp()
{
    memset(&list, 0, sizeof list);
    // Clears the last trace so each test's QelLastTrace checks see only its own calls.
    QelTrace("");
}

void RecListTest::TearDown()
{
    if (list.Started)
        FreeList(&list);
}

std::vector<std::string> RecListTest::Forward()
{
    std::vector<std::string> out;
    SetFirstLastFlag(&list);
    RecNode *cursor = NULL;
    char *data = NULL;
    for (LONG n; (n = NextRec(&list, &cursor, &data)) != 0;)
        out.push_back(std::string(data, (size_t)n));
    return out;
}

std::vector<std::string> RecListTest::Backward()
{
    std::vector<std::string> out;
    RecNode *cursor = NULL;
    char *data = NULL;
    for (LONG n; (n = PrevRec(&list, &cursor, &data)) != 0;)
        out.push_back(std::string(data, (size_t)n));
    return out;
}

LONG RecListTest::FindAdd(const std::string &key, RecNode **node)
{
    RecNode *n = NULL;
    char *d = NULL;
    LONG r = FindAddTail(&list, key.data(), (LONG)key.size(), &n, &d);
    if (node)
        *node = n;
    return r;
}

RecNode *RecListTest::Find(const std::string &key)
{
    RecNode *node = NodeSentinel;
    char *data = DataSentinel;
    LONG r = FindRec(&list, key.data(), (LONG)key.size(), &node, &data);
    EXPECT_EQ(r, node ? QEL_LIST_FOUND : QEL_LIST_NOT_FOUND) << "result and node disagree";
    EXPECT_EQ(data, node ? node->Data : NULL) << "data is not the node's bytes";
    return node;
}
