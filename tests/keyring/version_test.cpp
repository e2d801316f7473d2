// Keys of a later version among keys the reader reads: the walk and the count pass each over
// whole (its user IDs, signatures, trust packets and subkeys) with no message; the keys
// around it read as ever, a stray packet between them is still remarked on, and damage
// after a later key still ends the reading as damage does.
#include "qelw2x_32.h"
#include "key_versions.h"
#include "keyring/count.h"
#include "common/busy.h"
#include "keyring_fixture.h"

namespace {

// "keyID userID" of every line of a walk over the keyring, and the result that ended it.
std::vector<std::string> WalkLines(const std::string &path, LONG *end)
{
    std::vector<std::string> lines;
    *end = KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH);
    if (*end != QEL_OK)
        return lines;
    for (;;) {
        char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
        char expiry[QEL_DATE_TEXT_SIZE], usage[QEL_USAGE_TEXT_SIZE] = "", status[QEL_STATUS_TEXT_SIZE];
        LONG bits, validity, algorithm;
        *end = KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry, &validity, &algorithm, usage, status);
        if (*end != QEL_OK)
            break;
        lines.push_back(std::string(keyId) + " " + userId);
    }
    KeySelCloseKeyRing(NULL);
    return lines;
}

std::vector<std::string> ExpectedLines(const kv::VersionCase &c)
{
    std::vector<std::string> lines;
    for (const kv::ExpectedKey &k : c.keys)
        lines.push_back(kb::KeyIdText(k.keyId) + " " + k.userId);
    return lines;
}

void ExpectRemarks(const std::vector<SeenBox> &boxes, const std::vector<int> &types, const char *step)
{
    SCOPED_TRACE(step);
    ASSERT_GE(boxes.size(), types.size()) << BoxesSummary(boxes);
    for (size_t i = 0; i < types.size(); i++)
        ExpectReaderWarning(boxes[i], SkipText(types[i]));
}

}  // namespace

TEST_F(KeySelTest, KeysOfALaterVersionArePassedOverWhole)
{
    for (const kv::VersionCase &c : kv::VersionCases()) {
        SCOPED_TRACE(c.name);
        std::string path = Save(c.ring);

        MessageBoxWatcher &walkBoxes = Boxes();
        LONG end = QEL_OK;
        EXPECT_EQ(WalkLines(path, &end), ExpectedLines(c));
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(walkBoxes.boxes.size(), c.remarked.size()) << walkBoxes.Summary();
        ExpectRemarks(walkBoxes.boxes, c.remarked, "walk");

        MessageBoxWatcher &countBoxes = Boxes();
        KeyringList entry = {NULL, &path[0]};
        EXPECT_EQ(CountKeys(QEL_RING_BOTH, &entry, "", NULL, NULL, 0, 0), (LONG)c.keys.size());
        ExpectRemarks(countBoxes.boxes, c.remarked, "count");
        // damage ends the count with its one message, as for any keyring
        size_t damage = c.end == QEL_END_OF_KEYRING ? 0 : 1;
        ASSERT_EQ(countBoxes.boxes.size(), c.remarked.size() + damage) << countBoxes.Summary();
        if (damage) {
            EXPECT_EQ(countBoxes.boxes.back().text, "Cannot read keyring file");
        }
        if (!c.keys.empty()) {
            EXPECT_EQ(std::string(LastCountedKeyId), kb::KeyIdText(c.keys.back().keyId));
            EXPECT_EQ(std::string(LastCountedUserId), c.keys.back().userId);
        }
    }
}
