// What the tests of the key lists and of both list dialogs share: keyrings written to a
// temporary folder and chained as the main program chains them, the lines a key should give
// in each list (made without the library), the lines a list box holds, and list boxes made
// like the key selection dialog's.
#ifndef QEL_TEST_KEY_LIST_FIXTURE_H
#define QEL_TEST_KEY_LIST_FIXTURE_H

#include <windows.h>
#include <stdint.h>
#include <string>
#include <vector>
#include "keyring_builder.h"
#include "qelw2x_32.h"
#include "temp_dir.h"
#include "test_dates.h"
#include "visible_line.h"

// A chain of keyring paths: the first two fields of each entry are the next entry and the
// path. First() is null for no paths.
struct Chain {
    std::vector<std::string> paths;
    std::vector<KeyringList> entries;
    const KeyringList *First();
};

// Keyrings in a fresh folder.
class Rings {
public:
    std::string Save(const kb::Keyring &ring);
    std::string Missing();  // a path in the folder with no file
    TempDir dir;

private:
    int files_ = 0;
};

// The lines a key's user IDs should give: the first line, then continuation lines.
struct ExpectedKey {
    std::string keyId;
    int bits;
    std::string created, usage, status, expiry;
    std::vector<std::string> userIds;
};
struct ExpectedLines {
    std::vector<std::string> details, shortLines;
};
// Appends the key's lines; `first` false makes even its first user ID a continuation line.
void AddExpected(ExpectedLines *lines, const ExpectedKey &key, bool first = true);

// Every line of a list box.
std::vector<std::string> Lines(HWND list);
// Both lists.
ExpectedLines ReadLists(HWND details, HWND shortList);
// "" when the two are the same; otherwise the first line that differs, for the message.
std::string Difference(const std::vector<std::string> &expected, const std::vector<std::string> &actual);

// Two list boxes made like the dialog's: the details list shown, the short list hidden.
struct ListBoxes {
    ListBoxes();
    ~ListBoxes();
    ListBoxes(const ListBoxes &) = delete;
    ListBoxes &operator=(const ListBoxes &) = delete;
    HWND owner, details, shortList;
};

#endif
