// The reader without memory, allocation by allocation: a key too large for the reader's own
// block needs blocks of its own; when none can be had the walk ends with 15 and the count
// reports the keyring unreadable, having counted the keys before it. Both work again once
// memory is back.
#include "alloc_loop.h"
#include "keyring_fixture.h"
#include "msgbox_watcher.h"

using kb::Keyring;

namespace {

class ReaderAllocLoopTest : public KeySelTest {
protected:
    // A small key, a key of 2,000 long user IDs (more than the reader's own block holds), a small key.
    std::string BigKeyring()
    {
        Keyring ring;
        ring.SimpleKey(MakeKey(0x0000000A), {"Before"});
        ring.Key(MakeKey(0x0000000B));
        for (int i = 0; i < BIG_USER_IDS; i++)
            ring.UserId("User ID number " + std::to_string(i) + " of the big key " + std::string(80, 'u'));
        ring.SimpleKey(MakeKey(0x0000000C), {"After"});
        return Save(ring);
    }
    // Every line of a walk over the keyring, then the result that ended it.
    std::vector<std::string> Walk(const std::string &path)
    {
        std::vector<std::string> lines;
        if (KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH) != QEL_OK)
            return {"not opened"};
        std::string line;
        while ((line = NextUserId()).compare(0, 7, "result ") != 0)
            lines.push_back(line);
        lines.push_back(line);
        KeySelCloseKeyRing(NULL);
        return lines;
    }
    static const int BIG_USER_IDS = 2000;
};

TEST_F(ReaderAllocLoopTest, WalkEndsWithOutOfMemoryAndWorksAgain)
{
    std::string path = BigKeyring();
    std::vector<std::string> whole = Walk(path);
    ASSERT_EQ(whole.size(), 1u + BIG_USER_IDS + 1u + 1u);
    std::vector<std::string> walked;
    int points = ForEachAllocationFailure([&] { walked = Walk(path); },
                                          [&](const std::string &step, bool failed) {
                                              SCOPED_TRACE(step);
                                              if (failed) {
                                                  ASSERT_EQ(walked.size(), 2u);
                                                  EXPECT_EQ(walked[0], "Before");
                                                  EXPECT_EQ(walked[1], ResultText(QEL_OUT_OF_MEMORY));
                                              }
                                              EXPECT_EQ(Walk(path), whole);
                                          });
    EXPECT_GT(points, 0) << "the big key needs blocks of its own";
}

TEST_F(ReaderAllocLoopTest, CountReportsTheKeyringAndWorksAgain)
{
    std::string path = BigKeyring();
    KeyringList entry = {NULL, &path[0]};
    LONG counted = 0;
    MessageBoxWatcher *during = NULL;
    ForEachAllocationFailure(
        [&] {
            during = &Boxes();
            counted = CountKeys(QEL_RING_BOTH, &entry, "", NULL, NULL, 0, 0);
        },
        [&](const std::string &step, bool failed) {
            SCOPED_TRACE(step);
            if (failed) {
                EXPECT_EQ(counted, 1) << "the key before the big one";
                ASSERT_EQ(during->boxes.size(), 1u) << during->Summary();
                EXPECT_EQ(during->boxes[0].text, "Cannot read keyring file");
                EXPECT_EQ(during->boxes[0].caption, path);
            } else {
                EXPECT_EQ(counted, 3);
                EXPECT_TRUE(during->boxes.empty()) << during->Summary();
            }
            MessageBoxWatcher &after = Boxes();
            EXPECT_EQ(CountKeys(QEL_RING_BOTH, &entry, "", NULL, NULL, 0, 0), 3);
            EXPECT_TRUE(after.boxes.empty()) << after.Summary();
        });
}

}  // namespace
