// What the tests of the group lines share: a details and a short list box, both read back
// at once, the old-keys warning, and dates counted in whole UTC days from today.
#ifndef QEL_TEST_GROUP_LIST_FIXTURE_H
#define QEL_TEST_GROUP_LIST_FIXTURE_H

#include "group_fixture.h"
#include "iat_patch.h"
#include "keylists/key_list.h"
#include "keyring/reader.h"
#include "keyring_builder.h"
#include "visible_line.h"

// Today's date in UTC moved by that many days, as "YYYY/MM/DD".
std::string UtcDay(int offset = 0);

struct LinePair {
    Lines details, shortLines;
    bool operator==(const LinePair &other) const
    {
        return details == other.details && shortLines == other.shortLines;
    }
};
std::ostream &operator<<(std::ostream &out, const LinePair &lists);

typedef std::vector<std::pair<std::string, bool>> Groups;  // names, and whether "groupx"

// The group lines of these groups, in this order.
LinePair GroupLines(const Groups &groups);
// Both lists, the first after the second.
LinePair Joined(const LinePair &first, const LinePair &second);

extern const char OldKeysText[], OldKeysCaption[];

// Watches what the library sends to two lists through its SendMessageA import (the library is
// linked into the test program): how many lines went in while each list was drawing, and
// whether it draws at the end. A list can be made to refuse lines (LB_ERRSPACE) from its
// n-th one on, or its n-th one only. One at a time.
class ListWatch {
public:
    ListWatch(HWND first, HWND second);
    ~ListWatch();
    ListWatch(const ListWatch &) = delete;
    ListWatch &operator=(const ListWatch &) = delete;
    bool ok() const { return patch_.ok(); }

    struct Seen {
        HWND list;
        bool drawing = true;     // WM_SETREDRAW's last word
        int addedWhileDrawing = 0;
        int holds = 0;           // WM_SETREDRAW FALSE
        int refuseFrom = 0;      // 0: never; n: the n-th LB_ADDSTRING and every later one
        bool refuseOnce = false; // only the n-th: a list that takes lines again after
        int adds = 0;
    };
    Seen lists[2];

private:
    static LRESULT WINAPI Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    ImportPatch patch_;
};

class GroupListTest : public GroupTest {
protected:
    void SetUp() override;
    void TearDown() override;

    LinePair Read() const;
    void Empty();
    // The old-keys warning, as the one box of the call or, with a retry prompt before it,
    // as the last.
    void ExpectOldKeysWarning(const SeenBox &box);

    HWND details = NULL, shortList = NULL;
};

// A keyring of two keys, Alice (two user IDs) and Bob, and a group file of two groups,
// Friends (Alice) and Work (Bob); the key lists' flags ask for the groups, their settings
// name the test's group folder.
class KeysAndGroupsTest : public GroupListTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // FillListBoxWithKeys into the fixture's lists, from the keyring.
    LONG FillKeys(const char *search = "");
    // The keys' lines in both lists.
    static LinePair AliceLines();
    static LinePair BobLines();

    std::string ringPath;
    KeyringList ringEntry;
};

extern const char AliceId[], BobId[];

#endif
