/*
 * Supports fault tests of operations that rewrite the group file. SetUp points the options at a
 * fresh directory and makes two hidden list boxes; WriteGroupFile lays down GROUPDEF.QEL and
 * removes any temporary file. WalkRewrite runs an operation once without faults to record its
 * outcome, its message boxes and the file it leaves, then reruns it under injected write faults,
 * once-only and persisting, restoring the old file and a fresh MessageBoxWatcher before each run.
 * After every run the group file must hold either its old bytes or the whole new ones, with no
 * temporary file left.
 */
#include <time.h>
#include <memory>
#include "group_faults.h"
#include "msgbox_watcher.h"
#include "test_dates.h"

// SomeGroups puts this key line in two groups.
const std::string FlaggedKey = gb::KeyLine("0xB0B00002", "Bob");

static const char ErrorCaption[] = "Key Group Error";
// The causes a failed write or move gives for a group file that was not changed.
static const char *const WriteCauses[] = {
    "Cannot write the temporary group file.",
    "Cannot replace the group file.",
};

// By default the key has a blank status and the expiry "Never".
static std::string Key(const char *id, const char *name, const char *status = "   ",
                       const std::string &expiry = "Never")
{
    return gb::KeyLine(id, name, status, expiry);
}

// Groups enough for a rewrite of some records, one key among them expired yesterday (the
// fill marks it "exp") and one that FlagKeyMembers is given, in two groups.
gb::GroupFile SomeGroups()
{
    return gb::GroupFile()
        .Header("Friends")
        .Key(Key("0xA11CE001", "Alice"))
        .Key(FlaggedKey)
        .Key(Key("0x0DD00003", "Expired", "  5", UtcDate(time(NULL) - DAY)))
        .Header("Work")
        .Group("Friends")
        .Key(FlaggedKey)
        .Continuation("Bob at work")
        .Header("Empty");
}

static HWND MakeList()
{
    // A popup list box that is never shown, with tab stops and extended selection.
    return CreateWindowA("LISTBOX", "", WS_POPUP | LBS_HASSTRINGS | LBS_USETABSTOPS | LBS_EXTENDEDSEL, 0, 0,
                         300, 200, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

std::string ListText(HWND list)
{
    std::string text;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; i++) {
        // LB_GETTEXTLEN gives the length without the terminator, so one more byte is allocated for
        // it; c_str then stops at that NUL.
        std::string line((size_t)SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)&line[0]);
        text += line.c_str() + std::string("\n");
    }
    return text;
}

void GroupFaultsTest::SetUp()
{
    // The path is kept in a member so the char pointer handed to options stays valid for the whole
    // test.
    dirText_ = dir.Path();
    options.GroupDefDir = &dirText_[0];
    details = MakeList();
    shortList = MakeList();
}

void GroupFaultsTest::TearDown()
{
    DestroyWindow(details);
    DestroyWindow(shortList);
}

std::string GroupFaultsTest::WriteGroupFile(const gb::GroupFile &file) const
{
    // Removes any leftover temporary file first, so its absence afterwards reflects only the run
    // that follows.
    DeleteFileA(TempFilePath().c_str());
    dir.Write("GROUPDEF.QEL", file.bytes());
    return file.text();
}

// What one run gave back and showed.
struct RunSeen {
    std::string outcome;
    std::vector<SeenBox> boxes;
};

// A failed write must show exactly one ownerless error box whose text is one of the known causes,
// then the notice that the file was not changed, then the group file's path.
static void ExpectFailureTold(const std::vector<SeenBox> &boxes, const std::string &groupPath)
{
    ASSERT_EQ(boxes.size(), 1u) << BoxesSummary(boxes);
    EXPECT_EQ(boxes[0].caption, ErrorCaption);
    EXPECT_EQ(boxes[0].owner, (HWND)NULL);
    bool known = false;
    for (const char *cause : WriteCauses)
        known |= boxes[0].text == cause + std::string("\nThe group file was not changed: \n") + groupPath;
    EXPECT_TRUE(known) << "the box says: " << boxes[0].text;
}

void GroupFaultsTest::WalkRewrite(HMODULE module, const std::vector<std::string> &writes,
                                  const gb::GroupFile &before, const GroupRewrite &op)
{
    SCOPED_TRACE(op.name);
    std::unique_ptr<MessageBoxWatcher> boxes;
    // Runs before every run: restores the old file and gives a fresh watcher, so each run's boxes
    // are seen on their own.
    auto setup = [&] {
        WriteGroupFile(before);
        boxes.reset();  // one watcher at a time: the old one goes first
        boxes.reset(new MessageBoxWatcher());
    };
    setup();
    // This fault-free run is the baseline each faulted run is compared with.
    const RunSeen whole = {op.run(), boxes->boxes};
    const std::string after = ReadWholeFile(GroupFilePath());
    ASSERT_NE(after, before.text()) << "the operation must change the file for the walk to mean anything";
    ASSERT_EQ(GetFileAttributesA(TempFilePath().c_str()), INVALID_FILE_ATTRIBUTES);

    for (FaultPersistence persistence : {FAULT_ONCE, FAULT_STAYS}) {
        std::string outcome;
        // The last callback runs after each faulted run, given that run's point and its failed
        // flag.
        int points = WalkWriteFaults(
            module, writes, persistence, setup, [&] { outcome = op.run(); },
            [&](int, bool failed) {
                std::string bytes = ReadWholeFile(GroupFilePath());
                EXPECT_EQ(GetFileAttributesA(TempFilePath().c_str()), INVALID_FILE_ATTRIBUTES)
                    << "the temporary file stays behind";
                // A faulted run that still left the whole new file must look exactly like the
                // fault-free run.
                if (bytes == after) {
                    EXPECT_EQ(outcome, whole.outcome);
                    EXPECT_EQ(BoxesSummary(boxes->boxes), BoxesSummary(whole.boxes));
                } else if (bytes == before.text()) {
                    EXPECT_TRUE(failed) << "unchanged with no fault";
                    if (op.told) {
                        EXPECT_NE(outcome, whole.outcome);
                        ExpectFailureTold(boxes->boxes, GroupFilePath());
                    } else {
                        EXPECT_EQ(outcome, whole.outcome);
                        EXPECT_EQ(BoxesSummary(boxes->boxes), BoxesSummary(whole.boxes));
                    }
                } else {
                    ADD_FAILURE() << "the group file holds neither its old bytes nor the whole new ones ("
                                  << bytes.size() << " bytes; old " << before.text().size() << ", new "
                                  << after.size() << ")";
                }
            });
        // A walk that hit no write point would check nothing.
        EXPECT_GT(points, 0);
        PrintWalk(op.name, persistence, points);
    }
}
