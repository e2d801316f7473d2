// What the keyring tests share: keyrings written to a temporary folder, one of them attached
// as the reader's open keyring, the reader state put back to "no filters" around each test,
// and a date formatter of the tests' own to compare the library's dates with.
#ifndef QEL_TEST_KEYRING_FIXTURE_H
#define QEL_TEST_KEYRING_FIXTURE_H

#include <stdint.h>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>
#include "keyring/reader.h"
#include "msgbox_watcher.h"
#include "keyring_builder.h"
#include "temp_dir.h"
#include "test_dates.h"

using kb::MakeKey;

// No search text, no signer, all algorithms, both key kinds, no user ID handed out.
void ClearReaderState();

// The texts of the current key's user IDs, in file order.
std::vector<std::string> UserIdTexts();

// What KeySelTest::NextUserId gives for a result other than QEL_OK.
std::string ResultText(LONG result);

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a keyring to a new file and returns its path.
    std::string Save(const kb::Bytes &bytes);
    std::string Save(const kb::Keyring &ring) { return Save(ring.bytes()); }
    // Writes a keyring and makes it the reader's open keyring (closing the one before).
    void Open(const kb::Bytes &bytes);
    void Open(const kb::Keyring &ring) { Open(ring.bytes()); }

    // A fresh watcher that answers by the script and records what this test expects to be
    // shown. Until a test asks for one, boxes are answered all the same and any box fails
    // the test, so that a fault shows as a failure rather than a box waiting for a click.
    MessageBoxWatcher &Boxes(std::vector<int> script = {});

    TempDir dir;

private:
    int files_ = 0;
    std::unique_ptr<MessageBoxWatcher> boxes_;
    bool boxesExpected_ = false;
};

// The exported walk and count share the reader and KeySelBusy; each test starts with the
// flag clear and ends with no walk open.
class KeySelTest : public ReaderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A window to own prompts, made on first use.
    HWND Window();
    // The user ID of the next line of the open walk, or ResultText when there is none.
    std::string NextUserId();

private:
    HWND window_ = NULL;
};

extern const char BusyText[];

// The reader's warning for a packet of this type where a key should start.
std::string SkipText(int type);
// The reader's warnings have no owner, an empty caption and only an OK button.
void ExpectReaderWarning(const SeenBox &box, const std::string &text);

// The busy prompt: Retry and Cancel with the stop icon.
void ExpectBusyPrompt(const SeenBox &box, HWND owner);

#endif
