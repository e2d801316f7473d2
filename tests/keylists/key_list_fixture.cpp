/*
 * Helpers for the key-list tests: Rings writes numbered keyrings into a temporary folder, Chain
 * links their paths into KeyringList entries, AddExpected builds the lines a key should give,
 * Lines and ReadLists read the list boxes back, and Difference names the first mismatch. ListBoxes
 * makes an owner window with a shown details list and a hidden short list.
 */
#include "key_list_fixture.h"

const KeyringList *Chain::First()
{
    // The entries are rebuilt on each call, and Data points into the path strings, so paths must
    // not change afterwards. With two paths, entry 0 links to entry 1, and entry 1 ends the chain.
    entries.assign(paths.size(), KeyringList());
    for (size_t i = 0; i < paths.size(); i++) {
        entries[i].Data = &paths[i][0];
        entries[i].Next = i + 1 < paths.size() ? &entries[i + 1] : NULL;
    }
    return entries.empty() ? NULL : &entries[0];
}

std::string Rings::Save(const kb::Keyring &ring)
{
    // Save and Missing share one counter, so names never repeat: Save and then Missing give
    // ring1.pkr and missing2.pkr.
    std::string path = dir.File("ring" + std::to_string(++files_) + ".pkr");
    ring.Save(path);
    return path;
}

std::string Rings::Missing()
{
    return dir.File("missing" + std::to_string(++files_) + ".pkr");
}

void AddExpected(ExpectedLines *lines, const ExpectedKey &key, bool first)
{
    for (size_t i = 0; i < key.userIds.size(); i++) {
        const std::string &userId = key.userIds[i];
        // For a key with two user IDs, the first gives the full details line and the
        // usage-status-ID-keyId short line; the second gives "\t\t\t\t" plus the ID and "\t" plus
        // ID and keyId. A key with no user IDs adds nothing.
        if (first && i == 0) {
            lines->details.push_back(key.keyId + "\t" + std::to_string(key.bits) + "\t" + key.created + "\t" +
                                     key.usage + " " + key.status + "\t" + userId + "\t" + key.expiry);
            lines->shortLines.push_back(key.usage + " " + key.status + "\t" + userId + "\t" + key.keyId);
        } else {
            lines->details.push_back("\t\t\t\t" + userId);
            lines->shortLines.push_back("\t" + userId + "\t" + key.keyId);
        }
    }
}

std::vector<std::string> Lines(HWND list)
{
    std::vector<std::string> lines;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; i++) {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0);
        // One extra byte is kept for the terminator; a zero or negative length gives a one-byte
        // buffer, and the resize then trims to the real text.
        std::string text(length > 0 ? (size_t)length + 1 : 1, '\0');
        SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)&text[0]);
        text.resize(strlen(text.c_str()));
        lines.push_back(text);
    }
    return lines;
}

ExpectedLines ReadLists(HWND details, HWND shortList)
{
    return {Lines(details), Lines(shortList)};
}

std::string Difference(const std::vector<std::string> &expected, const std::vector<std::string> &actual)
{
    // The loop runs to the longer list, and a line present on only one side shows as "(no line)".
    for (size_t i = 0; i < expected.size() || i < actual.size(); i++) {
        std::string e = i < expected.size() ? Visible(expected[i]) : "(no line)";
        std::string a = i < actual.size() ? Visible(actual[i]) : "(no line)";
        if (e != a)
            return "line " + std::to_string(i) + ": expected " + e + ", got " + a;
    }
    return "";
}

static const DWORD ListStyle = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_USETABSTOPS |
                               LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT;

// Owner is declared before the lists, so it already exists when they are created as its children.
ListBoxes::ListBoxes()
    : owner(CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL, NULL, NULL)),
      details(CreateWindowA("LISTBOX", "", ListStyle | WS_VISIBLE, 0, 0, 400, 200, owner, NULL, NULL, NULL)),
      shortList(CreateWindowA("LISTBOX", "", ListStyle, 0, 0, 300, 200, owner, NULL, NULL, NULL))
{
}

ListBoxes::~ListBoxes()
{
    // Destroying the owner also destroys both child lists.
    DestroyWindow(owner);
}
