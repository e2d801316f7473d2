/*
 * Helpers shared by the group-line tests: a pair of extended-selection list boxes made and
 * destroyed around each test, read back as one LinePair, and expected group lines built by the
 * group builder in the same order. KeysAndGroupsTest adds a saved two-key keyring and a two-group
 * file, and resets the reader filters and key-list flags on both sides of each test. ListWatch
 * swaps the SendMessageA import for Watch, which counts and optionally refuses LB_ADDSTRING on its
 * two lists before forwarding to the real function.
 */
#include <stdio.h>
#include "group_list_fixture.h"

const char OldKeysText[] = "Groups labelled groupx contain expired or disabled keys,\n"
                           "Please replace or delete those keys before you use the group";
const char OldKeysCaption[] = "Old Keys In Groups";

std::string UtcDay(int offset)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // A negative offset wraps in the unsigned cast, so adding it subtracts: offset -1 moves back
    // exactly one day's ticks.
    t.QuadPart += (ULONGLONG)((LONGLONG)offset * 864000000000LL);  // 100 ns ticks a day
    FILETIME moved = {t.LowPart, t.HighPart};
    SYSTEMTIME day;
    FileTimeToSystemTime(&moved, &day);
    char text[16];
    // Ten characters plus the terminator fit the 16-byte buffer.
    snprintf(text, sizeof text, "%04u/%02u/%02u", day.wYear, day.wMonth, day.wDay);
    return text;
}

static std::string Shown(const Lines &lines)
{
    std::string out;
    for (const std::string &line : lines)
        out += "  " + Visible(line) + "\n";
    return out;
}

std::ostream &operator<<(std::ostream &out, const LinePair &lists)
{
    return out << "details:\n" << Shown(lists.details) << "short:\n" << Shown(lists.shortLines);
}

LinePair GroupLines(const Groups &groups)
{
    LinePair lines;
    for (const auto &group : groups) {
        // Each group gives one details line and one short line, so line i of both lists stands for
        // the same group.
        lines.details.push_back(gb::GroupLine(group.first, group.second));
        lines.shortLines.push_back(gb::ShortGroupLine(group.first, group.second));
    }
    return lines;
}

LinePair Joined(const LinePair &first, const LinePair &second)
{
    // The first pair's lines come before the second's in both lists.
    LinePair both = first;
    both.details.insert(both.details.end(), second.details.begin(), second.details.end());
    both.shortLines.insert(both.shortLines.end(), second.shortLines.begin(), second.shortLines.end());
    return both;
}

void GroupListTest::SetUp()
{
    // The lists are made after the base setup and destroyed before the base teardown, mirroring
    // the order.
    GroupTest::SetUp();
    details = MakeListBox(LBS_EXTENDEDSEL);
    shortList = MakeListBox(LBS_EXTENDEDSEL);
}

void GroupListTest::TearDown()
{
    DestroyWindow(details);
    DestroyWindow(shortList);
    GroupTest::TearDown();
}

LinePair GroupListTest::Read() const
{
    return {ListLines(details), ListLines(shortList)};
}

void GroupListTest::Empty()
{
    SendMessageA(details, LB_RESETCONTENT, 0, 0);
    SendMessageA(shortList, LB_RESETCONTENT, 0, 0);
}

void GroupListTest::ExpectOldKeysWarning(const SeenBox &box)
{
    EXPECT_EQ(box.text, OldKeysText);
    EXPECT_EQ(box.caption, OldKeysCaption);
    EXPECT_EQ(box.style, (UINT)MB_OK);
    // The warning box must have no owner window and only an OK button.
    EXPECT_EQ(box.owner, (HWND)NULL);
}

// ---- keys and groups ----

const char AliceId[] = "0xA11CE001", BobId[] = "0x0B0B0002";

LinePair KeysAndGroupsTest::AliceLines()
{
    return {{std::string(AliceId) + "\t1024\t2001/07/14\tes    \tAlice <alice@friends.org>\tNever",
             "\t\t\t\tAlice at work"},
            {std::string("es    \tAlice <alice@friends.org>\t") + AliceId, std::string("\tAlice at work\t") + AliceId}};
}

LinePair KeysAndGroupsTest::BobLines()
{
    return {{std::string(BobId) + "\t1024\t2001/07/14\tes    \tBob\tNever"}, {std::string("es    \tBob\t") + BobId}};
}

void KeysAndGroupsTest::SetUp()
{
    GroupListTest::SetUp();
    kb::Keyring ring;
    ring.SimpleKey(kb::MakeKey(0xA11CE001, kb::PUBLIC_KEY, 1, 0x3B4FA000), {"Alice <alice@friends.org>", "Alice at work"});
    ring.SimpleKey(kb::MakeKey(0x0B0B0002, kb::PUBLIC_KEY, 1, 0x3B4FA000), {"Bob"});
    ringPath = dir.File("pubring.pkr");
    ring.Save(ringPath);
    ringEntry.Next = NULL;
    // Data points into ringPath's buffer, so ringPath must not change while ringEntry is in use.
    ringEntry.Data = &ringPath[0];
    FreeKey();
    ReaderState.Filters = KeyFilters();
    ReaderState.Filters.RingMode = QEL_RING_PUBLIC;
    // The globals are reset here and again in TearDown, so one test's filters and flags never
    // reach another.
    KeyLists = KeyListState();
    KeyLists.KeySelFlags = QEL_KEYSEL_SHOW_GROUPS;
    GroupFile.KeySelOptions = &options;
    WriteGroupFile(
        gb::GroupFile().Header("Friends").Key(gb::KeyLine(AliceId, "Alice")).Header("Work").Key(gb::KeyLine(BobId, "Bob")));
}

void KeysAndGroupsTest::TearDown()
{
    KeyLists = KeyListState();
    ReaderState.Filters = KeyFilters();
    GroupListTest::TearDown();
}

LONG KeysAndGroupsTest::FillKeys(const char *search)
{
    return FillListBoxWithKeys(NULL, details, shortList, &ringEntry, search);
}

// ---- the list watch ----

typedef LRESULT(WINAPI *SendMessageFn)(HWND, UINT, WPARAM, LPARAM);
static SendMessageFn RealSendMessage;
static ListWatch *CurrentWatch;

ListWatch::ListWatch(HWND first, HWND second)
    : patch_(GetModuleHandleA(NULL), "USER32.dll", "SendMessageA", (void *)&ListWatch::Watch)
{
    lists[0].list = first;
    lists[1].list = second;
    // Only one watch may exist at a time: Watch finds its lists through this single static
    // pointer.
    RealSendMessage = (SendMessageFn)patch_.original();
    CurrentWatch = this;
}

ListWatch::~ListWatch()
{
    CurrentWatch = NULL;
}

LRESULT WINAPI ListWatch::Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (Seen &seen : CurrentWatch->lists) {
        if (seen.list != window)
            continue;
        if (message == WM_SETREDRAW) {
            seen.drawing = wParam != FALSE;
            // Only WM_SETREDRAW FALSE counts as a hold; TRUE just marks the list as drawing again.
            seen.holds += wParam == FALSE;
        } else if (message == LB_ADDSTRING) {
            seen.adds++;
            // With refuseFrom 3, every add from the third on is refused; with refuseOnce, only the
            // third is, and the fourth goes through.
            if (seen.refuseFrom && (seen.refuseOnce ? seen.adds == seen.refuseFrom : seen.adds >= seen.refuseFrom))
                return LB_ERRSPACE;
            seen.addedWhileDrawing += seen.drawing;
        }
    }
    // Messages for any other window, and every other message, go to the real SendMessageA
    // unchanged.
    return RealSendMessage(window, message, wParam, lParam);
}
