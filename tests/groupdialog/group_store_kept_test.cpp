// A rewrite that cannot finish leaves the group file as it was: a group file or temporary
// file another task holds, a damaged group file, a write, flush or close that fails, a
// replacement that the system refuses. Each for saving and for removing groups.
#include "file_holder.h"
#include "group_fixture.h"
#include "iat_patch.h"
#include "groupdialog/group_store.h"

static const std::string Alice = gb::KeyLine("0xA11CE001", "Alice");

// Stand-ins for the C runtime's writes, in this program's import table (the library is
// linked into it): every write to a file other than the standard streams fails.
typedef size_t(__cdecl *FwriteFn)(const void *, size_t, size_t, FILE *);
typedef int(__cdecl *FileFn)(FILE *);
static FwriteFn RealFwrite;
static FileFn RealFflush, RealFclose;

static bool IsStandardStream(FILE *f) { return f == stdout || f == stderr; }

static size_t __cdecl FailingFwrite(const void *p, size_t size, size_t n, FILE *f)
{
    return IsStandardStream(f) ? RealFwrite(p, size, n, f) : 0;
}
static int __cdecl FailingFflush(FILE *f)
{
    return f && !IsStandardStream(f) ? EOF : RealFflush(f);
}
// The stream is closed all the same (its handle released), but the close reports failure,
// as when the last buffered bytes could not be written.
static int __cdecl FailingFclose(FILE *f)
{
    int result = RealFclose(f);
    return IsStandardStream(f) ? result : EOF;
}

enum Operation { SAVE, REMOVE };

class MendedFaultTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        FillMembers({Alice}, {gb::ShortKeyLine("0xA11CE001", "Alice")});
        before = WriteGroupFile(gb::GroupFile().Header("Friends").Key(Alice).Header("Work").Group("Friends"));
    }
    bool Run(Operation op)
    {
        if (op == SAVE)
            return SaveGroup(NULL, "New", 1, ListPair{{lowerDetails, lowerShort}});
        RecList names = {};
        StartList(&names, 1024);
        AddRecAtTail(&names, "Friends", 8);
        bool removed = RemoveGroups(&names);
        FreeList(&names);
        return removed;
    }
    // The operation fails with one error box of that text; the group file is unchanged and
    // no temporary file is left behind.
    void ExpectNotChanged(Operation op, const std::string &text)
    {
        SCOPED_TRACE(op == SAVE ? "save" : "remove");
        Boxes();
        EXPECT_FALSE(Run(op));
        EXPECT_EQ(OnlyErrorBox(), text);
        EXPECT_EQ(GroupFileBytes(), before);
        EXPECT_FALSE(TempFileExists());
    }
    std::string before;
};

TEST_F(MendedFaultTest, DamagedGroupFileIsKept)
{
    gb::GroupFile good = gb::GroupFile().Header("Friends").Key(Alice).Header("Work").Group("Friends");
    struct {
        const char *name;
        gb::Bytes bytes;
    } cases[] = {
        {"truncated inside a record", good.Truncated(good.bytes().size() - 2)},
        {"truncated inside a length", gb::GroupFile(good).Raw({0x08}).bytes()},
        {"a length of 0xFFFF", gb::GroupFile(good).Raw(gb::RawRecord(0xFFFF, 'M', 'K', "x")).bytes()},
        {"a length of 3", gb::GroupFile().Header("Friends").Raw(gb::RawRecord(3, 'M', 'K', "")).Key(Alice).bytes()},
        {"a length of 357", gb::GroupFile(good).Raw(gb::RawRecord(357, 'M', 'K', std::string(352, 'k'))).bytes()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (Operation op : {SAVE, REMOVE}) {
            before = WriteGroupFile(c.bytes);
            ExpectNotChanged(op, NotChangedText(DamagedCause));
        }
    }
}

TEST_F(MendedFaultTest, FailedWritesKeepTheGroupFile)
{
    HMODULE self = GetModuleHandleA(NULL);
    struct {
        const char *function;
        void *replacement;
        void **real;
    } cases[] = {
        {"fwrite", (void *)&FailingFwrite, (void **)&RealFwrite},
        {"fflush", (void *)&FailingFflush, (void **)&RealFflush},
        {"fclose", (void *)&FailingFclose, (void **)&RealFclose},
    };
    RealFwrite = fwrite;
    RealFflush = fflush;
    RealFclose = fclose;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.function);
        for (Operation op : {SAVE, REMOVE}) {
            SCOPED_TRACE(op == SAVE ? "save" : "remove");
            Boxes();
            bool done;
            {
                ImportPatch patch(self, "msvcrt.dll", c.function, c.replacement);
                ASSERT_TRUE(patch.ok());
                *c.real = patch.original();
                done = Run(op);
            }
            EXPECT_FALSE(done);
            EXPECT_EQ(OnlyErrorBox(), NotChangedText(WriteFailedCause));
            EXPECT_EQ(GroupFileBytes(), before);
            EXPECT_FALSE(TempFileExists());
        }
    }
}

// Another task writes the group file: the open asks to retry; after Cancel the file is
// not replaced by one that lacks its groups.
TEST_F(MendedFaultTest, GroupFileHeldByAWriterIsNotReplaced)
{
    for (Operation op : {SAVE, REMOVE}) {
        SCOPED_TRACE(op == SAVE ? "save" : "remove");
        FileHolder holder(GroupFile.GroupFilePath, FileHolder::Writing, FileHolder::ShareNothing);
        ASSERT_TRUE(holder.Holding());
        MessageBoxWatcher &boxes = Boxes({IDCANCEL});
        EXPECT_FALSE(Run(op));
        holder.Release();
        ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.Summary();
        EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(GroupFile.GroupFilePath));
        EXPECT_EQ(boxes.boxes[1].text, NotChangedText(HeldCause));
        EXPECT_EQ(boxes.boxes[1].caption, "Key Group Error");
        EXPECT_EQ(GroupFileBytes(), before);
        EXPECT_FALSE(TempFileExists());
    }
}

// Another task reads the group file and shares it for reading: the copy is made, but the
// system refuses to replace a file in use; the copy goes and the old file stays.
TEST_F(MendedFaultTest, GroupFileHeldByAReaderIsNotReplaced)
{
    for (Operation op : {SAVE, REMOVE}) {
        FileHolder holder(GroupFile.GroupFilePath, FileHolder::Reading, FileHolder::ShareRead);
        ASSERT_TRUE(holder.Holding());
        ExpectNotChanged(op, NotChangedText(NotReplacedCause));
        holder.Release();
        EXPECT_EQ(GroupFileBytes(), before);
    }
}

TEST_F(MendedFaultTest, TemporaryFileHeldByAnotherTask)
{
    for (Operation op : {SAVE, REMOVE}) {
        SCOPED_TRACE(op == SAVE ? "save" : "remove");
        FileHolder holder(GroupFile.TempFilePath, FileHolder::Writing, FileHolder::ShareNothing);
        ASSERT_TRUE(holder.Holding());
        MessageBoxWatcher &boxes = Boxes({IDCANCEL});
        EXPECT_FALSE(Run(op));
        holder.Release();
        ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.Summary();
        EXPECT_EQ(boxes.boxes[0].text, RetryPromptText(GroupFile.TempFilePath));
        EXPECT_EQ(boxes.boxes[1].text, TempFileText());
        EXPECT_EQ(boxes.boxes[1].owner, (HWND)NULL);
        EXPECT_EQ(GroupFileBytes(), before);
    }
}

// A group directory that does not exist: nothing can be written there.
TEST_F(MendedFaultTest, NoGroupDirectory)
{
    std::string missing = dir.File("missing");
    options.GroupDefDir = &missing[0];
    BuildGroupFilePaths(&options);
    MessageBoxWatcher &boxes = Boxes();
    EXPECT_FALSE(Run(SAVE));
    EXPECT_EQ(OnlyErrorBox(), TempFileText());
    boxes.boxes.clear();
    EXPECT_FALSE(Run(REMOVE));  // no group file: nothing to remove, nothing said
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

// Once the other task lets go, the same operation goes through.
TEST_F(MendedFaultTest, AfterTheFaultTheOperationSucceeds)
{
    {
        FileHolder holder(GroupFile.GroupFilePath, FileHolder::Reading, FileHolder::ShareRead);
        ASSERT_TRUE(holder.Holding());
        ExpectNotChanged(SAVE, NotChangedText(NotReplacedCause));
    }
    Boxes();
    EXPECT_TRUE(Run(SAVE));
    EXPECT_TRUE(Run(REMOVE));
    EXPECT_EQ(GroupFileBytes(), gb::GroupFile().Header("Work").Header("New").Key(Alice).text());
}
