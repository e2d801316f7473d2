// What the tests of the group lines share: a details and a short list box, both read back
// at once, the old-keys warning, and dates counted in whole UTC days from today.
#ifndef QEL_TEST_GROUP_LIST_FIXTURE_H
#define QEL_TEST_GROUP_LIST_FIXTURE_H

#include "group_fixture.h"

// Today's date in UTC moved by that many days, as "YYYY/MM/DD".
std::string UtcDay(int offset = 0);

struct ListPair {
    Lines details, shortLines;
    bool operator==(const ListPair &other) const
    {
        return details == other.details && shortLines == other.shortLines;
    }
};
std::ostream &operator<<(std::ostream &out, const ListPair &lists);

typedef std::vector<std::pair<std::string, bool>> Groups;  // names, and whether "groupx"

// The group lines of these groups, in this order.
ListPair GroupLines(const Groups &groups);
// Both lists, the first after the second.
ListPair Joined(const ListPair &first, const ListPair &second);

extern const char OldKeysText[], OldKeysCaption[];

class GroupListTest : public GroupTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ListPair Read() const;
    void Empty();
    // The old-keys warning, as the one box of the call or, with a retry prompt before it,
    // as the last.
    void ExpectOldKeysWarning(const SeenBox &box);

    HWND details = NULL, shortList = NULL;
};

#endif
