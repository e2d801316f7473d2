/*
 * Sets up and tears down the reader tests around the reader's global state, so that each test
 * starts and ends with KeyRec freed, ReaderState reset and no keyring stream open. Keyrings are
 * written to numbered files in the test's temporary folder and opened read-only as the reader's
 * stream. A MessageBoxWatcher lives for the whole test, and any box it records while the test
 * never called Boxes fails the test at teardown. KeySelTest adds to this the clearing of
 * KeySelBusy, an owner window made on demand, and a helper that pulls one line of the exported
 * walk.
 */
#include <stdio.h>
#include <time.h>
#include "qelw2x_32.h"
#include "common/busy.h"
#include "keyring_fixture.h"

void ClearReaderState()
{
    ReaderState.Filters = KeyFilters();
    // The cursor points into KeyRec's user ID list, so a leftover value would point into a list
    // that has since been freed.
    ReaderState.UserIdCursor = NULL;
}

std::vector<std::string> UserIdTexts()
{
    std::vector<std::string> texts;
    for (const UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId)
        texts.push_back(u->Text);
    return texts;
}

void ReaderTest::SetUp()
{
    // The watcher is installed before anything else so that a box shown during setup is recorded
    // too; with boxesExpected_ false, any recorded box fails the test at teardown.
    boxes_.reset(new MessageBoxWatcher());
    boxesExpected_ = false;
    FreeKey();
    ClearReaderState();
}

void ReaderTest::TearDown()
{
    FreeKey();
    // A test may end with its stream still attached; closing it here means the next test never
    // reads from this test's file.
    if (KeyringStreamOpen())
        CloseKeyringStream();
    ClearReaderState();
    if (!boxesExpected_ && !boxes_->boxes.empty())
        ADD_FAILURE() << "unexpected message box: " << boxes_->Summary();
    boxes_.reset();
}

MessageBoxWatcher &ReaderTest::Boxes(std::vector<int> script)
{
    // The previous watcher is destroyed before the new one is built, so a reference returned by an
    // earlier call is no longer valid after this.
    boxes_.reset();  // one watcher at a time
    boxes_.reset(new MessageBoxWatcher(std::move(script)));
    boxesExpected_ = true;
    return *boxes_;
}

std::string ReaderTest::Save(const kb::Bytes &bytes)
{
    // The pre-increment names the files ring1.pkr, ring2.pkr and so on, so each call writes a new
    // file and paths returned earlier keep their contents.
    return dir.Write("ring" + std::to_string(++files_) + ".pkr", bytes);
}

void ReaderTest::Open(const kb::Bytes &bytes)
{
    if (KeyringStreamOpen())
        CloseKeyringStream();
    FreeKey();
    FILE *f = fopen(Save(bytes).c_str(), "rb");
    // On failure, ASSERT_NE returns from Open only, and the test goes on with no stream attached.
    ASSERT_NE(f, nullptr);
    // Nothing here calls fclose; the stream stays attached until the next Open or TearDown calls
    // CloseKeyringStream.
    AttachKeyringStream(f);
}

const char BusyText[] =
    "Another task is using the common Key Selection function.\n"
    "Please finish the current action in that task and press Retry,\n"
    "or press Cancel to cancel this action.";

void ExpectBusyPrompt(const SeenBox &box, HWND owner)
{
    EXPECT_EQ(box.text, BusyText);
    EXPECT_EQ(box.caption, "QEL Message");
    EXPECT_EQ(box.style, (UINT)(MB_RETRYCANCEL | MB_ICONERROR));
    EXPECT_EQ(box.owner, owner);
}

std::string SkipText(int type)
{
    // For example, SkipText(12) gives "Expected key packet, found other packet, type 12.  Skipping
    // it.  Keyring possibly corupt.", with the two spaces kept because the box text is compared
    // exactly.
    return "Expected key packet, found other packet, type " + std::to_string(type) +
           ".  Skipping it.  Keyring possibly corupt.";
}

void ExpectReaderWarning(const SeenBox &box, const std::string &text)
{
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.style, (UINT)MB_OK);
    EXPECT_EQ(box.owner, (HWND)NULL);
}

void KeySelTest::SetUp()
{
    ReaderTest::SetUp();
    KeySelBusy = 0;
}

void KeySelTest::TearDown()
{
    // The keyring is closed through the exported KeySelCloseKeyRing, so the base TearDown then
    // finds no stream open.
    if (KeyringStreamOpen())
        KeySelCloseKeyRing(NULL);
    KeySelBusy = 0;
    if (window_)
        DestroyWindow(window_);
    // The base teardown runs last, so its box check also covers anything shown while the walk was
    // being closed.
    ReaderTest::TearDown();
}

HWND KeySelTest::Window()
{
    if (!window_)
        window_ = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    return window_;
}

std::string ResultText(LONG result)
{
    return "result " + std::to_string(result);
}

std::string KeySelTest::NextUserId()
{
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
    char expiry[QEL_DATE_TEXT_SIZE], usage[QEL_USAGE_TEXT_SIZE] = "", status[QEL_STATUS_TEXT_SIZE];
    LONG bits, validity, algorithm;
    LONG r = KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry, &validity, &algorithm, usage, status);
    // A result other than QEL_OK comes back as text instead, e.g. 5 gives "result 5", so a test
    // can compare both outcomes as strings.
    return r == QEL_OK ? std::string(userId) : ResultText(r);
}
