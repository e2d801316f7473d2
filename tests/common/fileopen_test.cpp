// Opening files through the retry prompt, against files that another process holds.
#include <errno.h>
#include <gtest/gtest.h>
#include "common/fileopen.h"
#include "file_holder.h"
#include "iat_patch.h"
#include "msgbox_watcher.h"
#include "temp_dir.h"

class FileOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OwnerWindow = NULL;
        path = dir.Write("ring.pkr", std::string("data"));
    }
    TempDir dir;
    std::string path;
};

// Which opens go through at once while another task holds the file, and which prompt.
struct HoldCase {
    const char *name;
    FileHolder::Access access;
    FileHolder::Sharing sharing;
    const char *mode;
    bool opens;
};

static const HoldCase HoldCases[] = {
    {"reader vs writer", FileHolder::Writing, FileHolder::ShareNothing, "rb", false},
    // a plain open would get through here: Cancel must not fall back on one
    {"reader vs writer sharing everything", FileHolder::Writing, FileHolder::ShareAll, "rb", false},
    {"reader vs sharing reader", FileHolder::Reading, FileHolder::ShareRead, "rt", true},
    {"plain r vs sharing reader", FileHolder::Reading, FileHolder::ShareRead, "r", true},
    {"capital RB vs sharing reader", FileHolder::Reading, FileHolder::ShareRead, "RB", true},
    {"rb+ shares as a read mode", FileHolder::Reading, FileHolder::ShareRead, "rb+", false},
    {"writer vs sharing reader", FileHolder::Reading, FileHolder::ShareRead, "wb", false},
    {"writer vs reader", FileHolder::Reading, FileHolder::ShareNothing, "wt", false},
};

TEST_F(FileOpenTest, HeldFilesOpenOrPromptByMode)
{
    for (const HoldCase &c : HoldCases) {
        SCOPED_TRACE(c.name);
        FileHolder holder(path, c.access, c.sharing);
        ASSERT_TRUE(holder.Holding());
        MessageBoxWatcher boxes({IDCANCEL});
        FILE *f = OpenFileWithRetry(path.c_str(), c.mode);
        if (c.opens) {
            EXPECT_NE(f, nullptr);
            EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
        } else {
            EXPECT_EQ(f, nullptr);
            ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
            EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(path));
            EXPECT_EQ(boxes.boxes[0].caption, RetryPromptCaption);
            EXPECT_EQ(boxes.boxes[0].style, (UINT)MB_OKCANCEL);
            EXPECT_EQ(boxes.boxes[0].owner, (HWND)NULL);
        }
        if (f)
            fclose(f);
    }
}

TEST_F(FileOpenTest, OkWhileHeldAsksAgainAndOpensOnceFreed)
{
    FileHolder holder(path, FileHolder::Writing, FileHolder::ShareNothing);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher boxes({IDOK, IDOK});
    boxes.whileShown = [&](size_t index, const SeenBox &) {
        if (index == 1)
            holder.Release();
    };
    FILE *f = OpenFileWithRetry(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 4u);
    EXPECT_STREQ(buf, "data");
    fclose(f);
    EXPECT_EQ(boxes.boxes.size(), 2u) << boxes.Summary();
}

TEST_F(FileOpenTest, MissingFileFailsSilently)
{
    MessageBoxWatcher boxes;
    EXPECT_EQ(OpenFileWithRetry(dir.File("absent.pkr").c_str(), "rb"), nullptr);
    EXPECT_EQ(OpenFileWithRetry((dir.Path() + "\\no\\such\\dir\\x").c_str(), "wb"), nullptr);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

// A directory is refused like a file another task holds, but no retry could open it: the
// open fails at once instead of asking for ever.
TEST_F(FileOpenTest, DirectoryFailsWithoutAPrompt)
{
    MessageBoxWatcher boxes({IDOK, IDOK, IDOK});
    for (const char *mode : {"rb", "rt", "r", "wb"})
        EXPECT_EQ(OpenFileWithRetry(dir.Path().c_str(), mode), nullptr) << mode;
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

TEST_F(FileOpenTest, PromptIsOwnedByTheOwnerWindow)
{
    FileHolder holder(path, FileHolder::Writing, FileHolder::ShareNothing);
    HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    OwnerWindow = owner;
    MessageBoxWatcher boxes({IDCANCEL});
    EXPECT_EQ(OpenFileWithRetry(path.c_str(), "rb"), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].owner, owner);
    OwnerWindow = NULL;
    DestroyWindow(owner);
}

// The window a key selection left as the owner may be gone by the next open: the prompt
// then has no owner, and comes up.
TEST_F(FileOpenTest, PromptOfAGoneOwnerHasNone)
{
    FileHolder holder(path, FileHolder::Writing, FileHolder::ShareNothing);
    HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    DestroyWindow(owner);
    OwnerWindow = owner;
    MessageBoxWatcher boxes({IDCANCEL});
    EXPECT_EQ(OpenFileWithRetry(path.c_str(), "rb"), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].owner, (HWND)NULL);
    OwnerWindow = NULL;
}

// A prompt that cannot be shown answers 0: the open gives up instead of asking for ever.
static int PromptCalls;
static int WINAPI PromptThatFails(HWND, LPCSTR, LPCSTR, UINT)
{
    PromptCalls++;
    return 0;
}

TEST_F(FileOpenTest, PromptThatCannotBeShownGivesUp)
{
    FileHolder holder(path, FileHolder::Writing, FileHolder::ShareNothing);
    ImportPatch box(GetModuleHandleA(NULL), "user32.dll", "MessageBoxA", (void *)PromptThatFails);
    ASSERT_TRUE(box.ok());
    PromptCalls = 0;
    EXPECT_EQ(OpenFileWithRetry(path.c_str(), "rb"), nullptr);
    EXPECT_EQ(PromptCalls, 1);
}

TEST_F(FileOpenTest, PromptHoldsAPathOfAnyLength)
{
    // a path far longer than a fixed prompt buffer holds, naming the same held file
    std::string longPath = dir.Path();
    while (longPath.size() < 700)
        longPath += "\\.";
    longPath += "\\ring.pkr";
    FileHolder holder(path, FileHolder::Writing, FileHolder::ShareNothing);
    ASSERT_TRUE(holder.Holding());
    MessageBoxWatcher boxes({IDCANCEL});
    EXPECT_EQ(OpenFileWithRetry(longPath.c_str(), "rb"), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u) << "the long path reaches the held file";
    EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(longPath));
}
