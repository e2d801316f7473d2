// FlagKeyMembers: a key's status written into its member records in every group in one
// rewrite, the busy prompt, and a group file left as it was when nothing matched or a file
// could not be opened.
#include "file_holder.h"
#include "group_fixture.h"
#include "common/busy.h"
#include "groupfile/group_paths.h"

// Bob's status field holds " 20", and the twin's ID differs from Bob's only in its last digit, so
// only a comparison of the whole ID keeps the twin's line unchanged.
static const std::string BobId = "0x0B0B0B0B";
static const std::string Bob = gb::KeyLine(BobId, "Bob", " 20");
static const std::string Twin = gb::KeyLine("0x0B0B0B0C", "Bob's twin");
static std::string BobWith(const std::string &status) { return gb::KeyLine(BobId, "Bob", status); }

static const char BusyText[] =
    "Another task is using the common Key Groups function.\n"
    "Please finish the current action in that task and press Retry,\n"
    "or press Cancel to cancel this action.";

class FlagTest : public GroupTest {
protected:
    // GroupsBusy is global state that FlagKeyMembers reads. Tests that set it must have it cleared
    // here so the next test does not start behind the busy prompt.
    void TearDown() override
    {
        GroupsBusy = 0;
        GroupTest::TearDown();
    }
    // FlagKeyMembers with a record node holding data, as the main program's lists hold keys.
    LONG Flag(const std::string &data, const char *status)
    {
        // The record is built in a local copy, and node.Data points into that copy. The copy must
        // therefore outlive the call, which it does because the call happens inside this method.
        std::string bytes = data;
        RecNode node = {};
        node.Data = &bytes[0];
        // Size counts the terminating NUL that std::string keeps after its characters, so it is
        // one more than the line's length.
        node.Size = (LONG)bytes.size() + 1;
        return FlagKeyMembers(&node, status, 0x5A5A, &options);
    }
    void ExpectBusyPrompt(const SeenBox &box)
    {
        // A busy prompt is expected to offer Retry and Cancel with an error icon, and to have no
        // owner window.
        EXPECT_EQ(box.text, BusyText);
        EXPECT_EQ(box.caption, "QEL Message");
        EXPECT_EQ(box.style, (UINT)(MB_RETRYCANCEL | MB_ICONERROR));
        EXPECT_EQ(box.owner, (HWND)NULL);
    }
};

TEST_F(FlagTest, TheKeysMembersTakeTheStatus)
{
    // Group B puts a continuation line mentioning Bob before Bob's key. That line is not a key
    // record, so it must come through unchanged.
    gb::GroupFile twoGroups =
        gb::GroupFile().Header("A").Key(Bob).Key(Twin).Header("B").Continuation("Bob at work").Key(Bob);
    // Each case gives the record passed in, the status, the file before the call, the expected
    // return value and the expected file afterwards. A status longer than three characters keeps
    // only its first three, so "removed" becomes "rem". "x" overwrites only the first character of
    // " 20", giving "x20".
    struct {
        const char *name;
        std::string key;
        const char *status;
        gb::GroupFile before;
        LONG result;
        gb::GroupFile after;
    } cases[] = {
        {"two groups holding the key", Bob, "rev", twoGroups, QEL_FLAG_CHANGED,
         gb::GroupFile().Header("A").Key(BobWith("rev")).Key(Twin).Header("B").Continuation("Bob at work").Key(
             BobWith("rev"))},
        {"\"x\" writes one character", Bob, "x", gb::GroupFile().Header("A").Key(Bob), QEL_FLAG_CHANGED,
         gb::GroupFile().Header("A").Key(BobWith("x20"))},
        {"at most three characters", Bob, "removed", gb::GroupFile().Header("A").Key(Bob), QEL_FLAG_CHANGED,
         gb::GroupFile().Header("A").Key(BobWith("rem"))},
        {"a selected-key record", gb::SelectedLine(Bob), "dis", gb::GroupFile().Header("A").Key(Bob),
         QEL_FLAG_CHANGED, gb::GroupFile().Header("A").Key(BobWith("dis"))},
        {"the key ID alone", BobId, "rev", gb::GroupFile().Header("A").Key(Bob), QEL_FLAG_CHANGED,
         gb::GroupFile().Header("A").Key(BobWith("rev"))},
        {"a key in no group", gb::KeyLine("0x12345678", "Nobody"), "rev", twoGroups, QEL_FLAG_UNCHANGED, twoGroups},
        {"a key ID cut short", BobId.substr(0, 6), "rev", twoGroups, QEL_FLAG_UNCHANGED, twoGroups},
        {"key IDs are compared with their case", "0x0b0b0b0b", "rev", twoGroups, QEL_FLAG_UNCHANGED, twoGroups},
    };
    // Every case starts from its own freshly written file, so the cases cannot leak changes into
    // one another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = WriteGroupFile(c.before);
        EXPECT_EQ(Flag(c.key, c.status), c.result);
        // Records are compared first because a mismatch there names the record that differs. The
        // byte comparison that follows also catches differences that the record view hides.
        EXPECT_EQ(GroupRecords(GroupFileBytes()), GroupRecords(c.after.text()));
        EXPECT_EQ(GroupFileBytes(), c.after.text());
        // After a rewrite, whether it changed anything or not, the temporary file is gone and
        // GroupsBusy is 0 again.
        EXPECT_FALSE(TempFileExists());
        EXPECT_EQ(GroupsBusy, 0);
    }
}

TEST_F(FlagTest, KeepsTheSettingsAndRebuildsThePaths)
{
    WriteGroupFile(gb::GroupFile().Header("A").Key(Bob));
    std::string wanted = GroupFile.GroupFilePath;
    // The path and KeySelOptions are spoiled before the call. The file is still found and
    // rewritten, so FlagKeyMembers sets KeySelOptions to the settings it is given and builds the
    // path again from their GroupDefDir.
    strcpy(GroupFile.GroupFilePath, "elsewhere");
    GroupFile.KeySelOptions = NULL;
    EXPECT_EQ(Flag(Bob, "rev"), QEL_FLAG_CHANGED);
    EXPECT_EQ(GroupFile.KeySelOptions, &options);
    EXPECT_EQ(GroupFile.GroupFilePath, wanted);
    EXPECT_EQ(GroupFileBytes(), gb::GroupFile().Header("A").Key(BobWith("rev")).text());
}

// Without a key, a status or settings nothing is asked and nothing touched, busy or not.
TEST_F(FlagTest, MissingArgumentsTouchNothing)
{
    std::string before = WriteGroupFile(gb::GroupFile().Header("A").Key(Bob));
    RecNode empty = {};
    std::string data = Bob;
    RecNode bob = {};
    bob.Data = &data[0];
    struct {
        const char *name;
        const RecNode *key;
        const char *status;
        const FrontEndOptions *settings;
    } cases[] = {
        {"no key", NULL, "rev", &options},
        {"a key without data", &empty, "rev", &options},
        {"no status", &bob, NULL, &options},
        {"no settings", &bob, "rev", NULL},
    };
    // The groups are marked busy so that checking the arguments after the busy check would show a
    // prompt. Boxes() has no script, and the empty-box check below would then fail.
    GroupsBusy = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxWatcher &boxes = Boxes();
        EXPECT_EQ(FlagKeyMembers(c.key, c.status, 0, c.settings), QEL_FLAG_UNCHANGED);
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
        EXPECT_EQ(GroupFileBytes(), before);
        EXPECT_EQ(GroupsBusy, 1);
    }
}

// The group dialog (or another FlagKeyMembers) holds the group file: Cancel gives 26 and
// changes nothing; Retry once the other task has finished goes on.
TEST_F(FlagTest, WaitsWhileTheGroupsAreBusy)
{
    std::string before = WriteGroupFile(gb::GroupFile().Header("A").Key(Bob));
    GroupsBusy = 1;
    // With Cancel, the function returns at once and leaves GroupsBusy set, because the flag
    // belongs to the other task.
    MessageBoxWatcher &cancelled = Boxes({IDCANCEL});
    EXPECT_EQ(Flag(Bob, "rev"), QEL_GROUPS_BUSY_CANCELLED);
    ASSERT_EQ(cancelled.boxes.size(), 1u) << cancelled.Summary();
    ExpectBusyPrompt(cancelled.boxes[0]);
    EXPECT_EQ(GroupFileBytes(), before);
    EXPECT_EQ(GroupsBusy, 1) << "the flag is the other task's";

    MessageBoxWatcher &retried = Boxes({IDRETRY, IDRETRY});
    // whileShown runs while a box is up. Clearing the flag during the second prompt means the
    // second Retry finds the groups free, so exactly two prompts appear before the rewrite goes
    // on.
    retried.whileShown = [](size_t index, const SeenBox &) {
        if (index == 1)
            GroupsBusy = 0;  // the other task finishes while the second prompt is up
    };
    EXPECT_EQ(Flag(Bob, "rev"), QEL_FLAG_CHANGED);
    ASSERT_EQ(retried.boxes.size(), 2u) << retried.Summary();
    ExpectBusyPrompt(retried.boxes[1]);
    EXPECT_EQ(GroupFileBytes(), gb::GroupFile().Header("A").Key(BobWith("rev")).text());
    EXPECT_EQ(GroupsBusy, 0);
}

TEST_F(FlagTest, NoGroupFileIsNothingToDo)
{
    // With no group file written, the call reports no change and creates neither the group file
    // nor the temporary file.
    EXPECT_EQ(Flag(Bob, "rev"), QEL_FLAG_UNCHANGED);
    EXPECT_FALSE(GroupFileExists());
    EXPECT_FALSE(TempFileExists());
    EXPECT_EQ(GroupsBusy, 0);
}

// Another task writes the group file: the retry prompt; Cancel gives 0 and nothing more is said.
TEST_F(FlagTest, GroupFileHeldByAWriter)
{
    std::string before = WriteGroupFile(gb::GroupFile().Header("A").Key(Bob));
    // The group file is held open for writing with no sharing, so FlagKeyMembers cannot open it
    // and asks for a retry.
    FileHolder holder(GroupFile.GroupFilePath, FileHolder::Writing, FileHolder::ShareNothing);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher &boxes = Boxes({IDCANCEL});
    EXPECT_EQ(Flag(Bob, "rev"), QEL_FLAG_UNCHANGED);
    // The hold is released before the file is read back, since reading needs the file to be free.
    holder.Release();
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(GroupFile.GroupFilePath));
    EXPECT_EQ(GroupFileBytes(), before);
    EXPECT_FALSE(TempFileExists());
    EXPECT_EQ(GroupsBusy, 0);
}

// When the temporary file is held instead, Cancel on the retry prompt is followed by a second box,
// an OK-only "Key Group Error" naming the temporary path. When the group file itself is held,
// Cancel is followed by nothing more.
TEST_F(FlagTest, TemporaryFileHeldByAnotherTask)
{
    std::string before = WriteGroupFile(gb::GroupFile().Header("A").Key(Bob));
    FileHolder holder(GroupFile.TempFilePath, FileHolder::Writing, FileHolder::ShareNothing);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher &boxes = Boxes({IDCANCEL});
    EXPECT_EQ(Flag(Bob, "rev"), QEL_FLAG_UNCHANGED);
    holder.Release();
    ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(GroupFile.TempFilePath));
    EXPECT_EQ(boxes.boxes[1].text, TempFileText());
    EXPECT_EQ(boxes.boxes[1].caption, "Key Group Error");
    EXPECT_EQ(boxes.boxes[1].style, (UINT)MB_OK);
    EXPECT_EQ(boxes.boxes[1].owner, (HWND)NULL);
    EXPECT_EQ(GroupFileBytes(), before);
    EXPECT_EQ(GroupsBusy, 0);
}

// A copy that cannot take the group file's place is told, and the old file stays.
TEST_F(FlagTest, AnUnfinishedRewriteKeepsTheFile)
{
    gb::GroupFile good = gb::GroupFile().Header("A").Key(Bob).Header("B").Key(Bob);
    // Cutting the last two bytes damages the file. The rewrite stops, the error names
    // DamagedCause, and the temporary copy is removed.
    std::string before = WriteGroupFile(good.Truncated(good.bytes().size() - 2));
    Boxes();
    EXPECT_EQ(Flag(Bob, "rev"), QEL_FLAG_UNCHANGED);
    EXPECT_EQ(OnlyErrorBox(), NotChangedText(DamagedCause));
    EXPECT_EQ(GroupFileBytes(), before);
    EXPECT_FALSE(TempFileExists());

    before = WriteGroupFile(good);
    // Holding the file for reading with read sharing lets the copy pass read it, but the finished
    // copy cannot replace it. The error then names NotReplacedCause, and the old bytes stay.
    FileHolder holder(GroupFile.GroupFilePath, FileHolder::Reading, FileHolder::ShareRead);
    ASSERT_TRUE(holder.Holding());
    Boxes();
    EXPECT_EQ(Flag(Bob, "rev"), QEL_FLAG_UNCHANGED);
    EXPECT_EQ(OnlyErrorBox(), NotChangedText(NotReplacedCause));
    holder.Release();
    EXPECT_EQ(GroupFileBytes(), before);
    EXPECT_FALSE(TempFileExists());
    EXPECT_EQ(GroupsBusy, 0);
}
