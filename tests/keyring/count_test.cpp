// The exported count over a chain of keyrings: filters, invalid keys, missing and
// unreadable keyrings, the last counted key, the wait cursor and the busy guard.
#include <time.h>
#include "qelw2x_32.h"
#include "keyring/count.h"
#include "common/busy.h"
#include "iat_patch.h"
#include "keyring_fixture.h"
#include "msgbox_watcher.h"

using kb::Keyring;
using kb::KeyPacket;

// A chain of keyring paths as the main program hands it over: the first two fields of
// each entry are the next entry and the path.
struct Chain {
    // Owns the path strings. Each entry's Data points into one of these buffers, so the vector
    // must not grow or be reassigned after First is called.
    std::vector<std::string> paths;
    std::vector<KeyringList> entries;
    // Rebuilds the entries from paths on each call and links them in order: entry i's Next points
    // at entry i+1 and the last at NULL. With no paths it returns NULL, which CountKeys treats as
    // an empty chain that counts 0.
    const KeyringList *First()
    {
        entries.assign(paths.size(), KeyringList());
        for (size_t i = 0; i < paths.size(); i++) {
            // &paths[i][0] is the string's writable, NUL-terminated buffer, so Data reads as a C
            // string of the path.
            entries[i].Data = &paths[i][0];
            entries[i].Next = i + 1 < paths.size() ? &entries[i + 1] : NULL;
        }
        return entries.empty() ? NULL : &entries[0];
    }
};

class CountTest : public KeySelTest {
protected:
    // Counts over the given keyrings without the busy guard.
    LONG Count(std::vector<std::string> paths, LONG ringMode = QEL_RING_BOTH, const char *search = "",
               const DWORD *algorithms = NULL, const char *signer = NULL, LONG skipInvalid = 0)
    {
        // The Chain must live until CountKeys returns, because the entries and their paths are
        // read during the call. The last argument 0 is the unguarded count; the busy-guard tests
        // below pass 1 for the guarded one and show the difference.
        Chain chain{paths, {}};
        return CountKeys(ringMode, chain.First(), search, algorithms, signer, skipInvalid, 0);
    }
};

// Certifies Alice and Dave in FourKeys. The signed-by cases name it as text, in either letter
// case.
static const uint32_t Signer = 0xCAFE0001;

// Four keys: public "Alice" (algorithm 1, certified by Signer), public "Bob" (algorithm 2),
// secret "Carol" (algorithm 1), secret "Dave" (algorithm 3, certified by Signer).
static Keyring FourKeys()
{
    Keyring ring;
    // The signed-by cases below count Alice and Dave through these signatures by Signer.
    ring.Key(MakeKey(0x0000000A, kb::PUBLIC_KEY, 1)).UserId("Alice").Sig(0x10, Signer);
    ring.Key(MakeKey(0x0000000B, kb::PUBLIC_KEY, 2)).UserId("Bob");
    ring.Key(MakeKey(0x0000000C, kb::SECRET_KEY, 1)).UserId("Carol");
    ring.Key(MakeKey(0x0000000D, kb::SECRET_KEY, 3)).UserId("Dave").Sig(0x10, Signer);
    return ring;
}

// One filter setting and the number of FourKeys keys that must pass it.
struct CountCase {
    const char *name;
    LONG ringMode;
    const char *search;
    std::vector<DWORD> algorithms;  // empty: none passed
    const char *signer;
    LONG count;
};

// Worked numbers: "O" matches Bob and Carol regardless of case, so 2. "0x0000000b" equals Bob's
// whole key ID, so 1. The zero-terminated list {1, 0} passes Alice and Carol, and only Carol among
// the secret keys. Signed by Signer gives Alice and Dave, and only Alice among the public keys.
static const CountCase CountCases[] = {
    {"every key", QEL_RING_BOTH, "", {}, NULL, 4},
    {"public keys", QEL_RING_PUBLIC, "", {}, NULL, 2},
    {"secret keys", QEL_RING_SECRET, "", {}, NULL, 2},
    {"search in user IDs", QEL_RING_BOTH, "O", {}, NULL, 2},
    {"search for a key ID", QEL_RING_BOTH, "0x0000000b", {}, NULL, 1},
    {"algorithm 1", QEL_RING_BOTH, "", {1, 0}, NULL, 2},
    {"secret keys of algorithm 1", QEL_RING_SECRET, "", {1, 0}, NULL, 1},
    {"signed by", QEL_RING_BOTH, "", {}, "0xcafe0001", 2},
    {"public keys signed by", QEL_RING_PUBLIC, "", {}, "0xCAFE0001", 1},
};

TEST_F(CountTest, CountsTheKeysThatPassTheFilters)
{
    // The keyring is saved once and every case counts over the same file.
    std::string path = Save(FourKeys());
    MessageBoxWatcher &boxes = Boxes();
    for (const CountCase &c : CountCases) {
        SCOPED_TRACE(c.name);
        // An empty vector passes NULL, meaning no algorithm filter, rather than a pointer to a
        // list that ends at once.
        EXPECT_EQ(Count({path}, c.ringMode, c.search, c.algorithms.empty() ? NULL : c.algorithms.data(), c.signer),
                  c.count);
    }
    // The file is whole, so no case may raise a message box.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

TEST_F(CountTest, CountsKeysNotUserIdsOverTheWholeChainInOrder)
{
    Keyring first;
    first.SimpleKey(MakeKey(0x11110001), {"one", "one again", "one once more"});
    first.SimpleKey(MakeKey(0x11110002), {"two"});
    Keyring second;
    second.SimpleKey(MakeKey(0x22220003), {"Last <first user ID>", "Last, second user ID"});
    std::string a = Save(first), b = Save(second);

    // Keys are counted, not user IDs: 2 keys with 4 user IDs plus 1 key with 2 gives 3. The last
    // counted key is the last in chain order, and the user ID kept is that key's first.
    EXPECT_EQ(Count({a, b}), 3);
    EXPECT_STREQ(LastCountedKeyId, "0x22220003");
    EXPECT_STREQ(LastCountedUserId, "Last <first user ID>");

    // With the chain reversed the last key counted is "two" in the first file, so the record
    // follows chain order, not file names.
    EXPECT_EQ(Count({b, a}), 3);
    EXPECT_STREQ(LastCountedKeyId, "0x11110002");
    EXPECT_STREQ(LastCountedUserId, "two");

    // Paths are not checked for duplicates: 2 + 2 = 4.
    EXPECT_EQ(Count({a, a}), 4) << "a keyring twice in the chain counts twice";
}

// The main program passes the first record of its record list of keyring paths.
TEST_F(CountTest, FirstRecordOfAPathListServesAsTheChain)
{
    std::string a = Save(Keyring().SimpleKey(MakeKey(1), {"a"}));
    std::string b = Save(Keyring().SimpleKey(MakeKey(2), {"b"}).SimpleKey(MakeKey(3), {"c"}));
    // The cast at the count relies on a RecList record beginning with the same next link and data
    // fields as a KeyringList.
    RecList list;
    StartList(&list, 1024);
    // The +1 stores each path with its terminating NUL, since the chain's Data is read as a C
    // string.
    AddRecAtTail(&list, a.c_str(), (LONG)a.size() + 1);
    AddRecAtTail(&list, b.c_str(), (LONG)b.size() + 1);
    EXPECT_EQ(CountKeys(QEL_RING_BOTH, (const KeyringList *)list.Recs.First, "", NULL, NULL, 0, 1), 3);
    // The list is freed only after the count, because the chain points into its records.
    FreeList(&list);
}

TEST_F(CountTest, MissingKeyringIsReportedAndSkipped)
{
    std::string missing = dir.File("absent.pkr");
    std::string good = Save(FourKeys());
    MessageBoxWatcher &boxes = Boxes();
    // The missing keyring is skipped and the next one still counts all 4 keys.
    EXPECT_EQ(Count({missing, good}), 4);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, missing);
    // Here the path is the text and a fixed caption names the fault. The walk's own open reports
    // the reverse, with the path as caption.
    EXPECT_EQ(boxes.boxes[0].caption, "QEL: Could not open keyring:");
    EXPECT_EQ(boxes.boxes[0].style, (UINT)(MB_OK | MB_ICONERROR));
    EXPECT_EQ(boxes.boxes[0].owner, (HWND)NULL);
}

// A keyring that cannot be read to its end counts what came before the fault, is reported
// under its path, and the chain goes on.
static kb::Bytes KeyPacketStart(size_t n)
{
    // Yields the first n bytes of a whole public key packet. n must not exceed the packet's size.
    kb::Bytes packet = kb::Packet(kb::PUBLIC_KEY, kb::KeyBody(MakeKey(4)));
    return kb::Bytes(packet.begin(), packet.begin() + n);
}

struct UnreadableCase {
    const char *name;
    kb::Bytes damage;             // what follows one good key
    // An empty list means the damage must be read as a plain end of file.
    std::vector<std::string> boxes;  // texts of the boxes shown
};

// Each case holds one good key followed by damage. The count of 2 is that key plus the key in the
// next ring, so what came before the fault is kept and the chain goes on.
TEST_F(CountTest, UnreadableKeyringKeepsItsCountAndTheChainGoesOn)
{
    const std::string cannotRead = "Cannot read keyring file";
    const UnreadableCase cases[] = {
        {"key without user ID", Keyring().Key(MakeKey(2)).Key(MakeKey(3)).UserId("c").bytes(),
         {"Expected 1st UID for key, got Bad Packet, type = 06", cannotRead}},
        {"length form 3", {0x9B, 0x00, 0x10}, {cannotRead}},
        {"length bytes missing", {0x99, 0x01}, {cannotRead}},
        {"cut inside a key body: the normal end", KeyPacketStart(20), {}},
    };
    // Saved once and reused by every case; its "next ring" user ID proves the chain went past the
    // damaged file.
    std::string next = Save(Keyring().SimpleKey(MakeKey(0x0E0E0E0E), {"next ring"}));
    for (const UnreadableCase &c : cases) {
        SCOPED_TRACE(c.name);
        Keyring bad;
        bad.SimpleKey(MakeKey(0x0000600D), {"before the fault"}).Raw(c.damage);
        std::string path = Save(bad);
        MessageBoxWatcher &boxes = Boxes();
        EXPECT_EQ(Count({path, next}), 2);
        ASSERT_EQ(boxes.boxes.size(), c.boxes.size()) << boxes.Summary();
        for (size_t i = 0; i < c.boxes.size(); i++)
            EXPECT_EQ(boxes.boxes[i].text, c.boxes[i]);
        // Only the box that reports the unreadable file is checked: it carries the path as its
        // caption and has no owner.
        if (!c.boxes.empty()) {
            const SeenBox &last = boxes.boxes.back();
            EXPECT_EQ(last.caption, path);
            EXPECT_EQ(last.style, (UINT)(MB_OK | MB_ICONERROR));
            EXPECT_EQ(last.owner, (HWND)NULL);
        }
        EXPECT_STREQ(LastCountedUserId, "next ring");
    }
}

TEST_F(CountTest, SkippingInvalidKeysLeavesOutRevokedDisabledAndExpired)
{
    const uint32_t now = (uint32_t)time(NULL);
    Keyring ring;
    // Ann is valid with no expiry; its two user IDs still count as one key.
    ring.Key(MakeKey(0xA0A0A0A0, kb::PUBLIC_KEY, 1, now - 10 * DAY, 0)).UserId("Ann").UserId("Ann at work");
    ring.Key(MakeKey(0xB0B0B0B0, kb::PUBLIC_KEY, 1, now - 10 * DAY, 0)).Revocation(Signer).UserId("Rex");
    // Created 25 days ago with 30 days of validity, this key has 5 days left and so is still
    // valid.
    ring.Key(MakeKey(0xC0C0C0C0, kb::PUBLIC_KEY, 1, now - 25 * DAY, 30)).UserId("Eli expires in 5 days");
    ring.Key(MakeKey(0xD0D0D0D0, kb::PUBLIC_KEY, 1, now - 10 * DAY, 0)).Trust(0x20).UserId("Dis");
    // Created 40 days ago with 30 days of validity, this key expired 10 days ago.
    ring.Key(MakeKey(0xE0E0E0E0, kb::PUBLIC_KEY, 1, now - 40 * DAY, 30)).UserId("Exp");
    std::string path = Save(ring);

    // With skipInvalid 0 all five keys count, and the last one read is the last one counted.
    EXPECT_EQ(Count({path}, QEL_RING_BOTH, "", NULL, NULL, 0), 5);
    EXPECT_STREQ(LastCountedKeyId, "0xE0E0E0E0");
    EXPECT_STREQ(LastCountedUserId, "Exp");

    // With skipInvalid 1 only Ann and Eli pass: Rex is revoked, Dis carries the 0x20 trust byte,
    // and Exp is expired.
    EXPECT_EQ(Count({path}, QEL_RING_BOTH, "", NULL, NULL, 1), 2);
    EXPECT_STREQ(LastCountedKeyId, "0xC0C0C0C0") << "the last key counted, not the last key read";
    EXPECT_STREQ(LastCountedUserId, "Eli expires in 5 days");

    // A revoked key first does not stop the count; the good key after it still counts.
    std::string pair = Save(Keyring().Key(MakeKey(1)).Revocation(Signer).UserId("revoked").Key(MakeKey(2)).UserId("good"));
    EXPECT_EQ(Count({pair}, QEL_RING_BOTH, "", NULL, NULL, 1), 1);
}

TEST_F(CountTest, LastCountedKeyStaysWhenNothingIsCounted)
{
    std::string path = Save(FourKeys());
    // These strings are markers, so a count that sets nothing shows as leaving them in place.
    strcpy(LastCountedKeyId, "0xFFFFFFFF");
    strcpy(LastCountedUserId, "from before");
    EXPECT_EQ(Count({path}, QEL_RING_BOTH, "nobody"), 0);
    // An empty chain also counts 0 and touches neither record.
    EXPECT_EQ(Count({}), 0);
    EXPECT_STREQ(LastCountedKeyId, "0xFFFFFFFF");
    EXPECT_STREQ(LastCountedUserId, "from before");
}

// The filters are put back; the cursor is not, since the key it pointed into is gone.
TEST_F(CountTest, FiltersArePutBackAfterTheCountButNotTheCursor)
{
    std::string path = Save(FourKeys());
    static const uint32_t keptAlgorithms[] = {3, 0};
    static const char keptSigner[] = "0x12345678";
    static const DWORD countAlgorithms[] = {1, 2, 0};
    // Reads one key and points the cursor into its user IDs. The stream is closed before the
    // count, leaving the cursor pointing into that key.
    Open(FourKeys());
    ASSERT_EQ(ReadNextKey(), READ_OK);
    ReaderState.UserIdCursor = KeyRec.UserIds;
    CloseKeyringStream();
    SetSearchText("kept search");
    ReaderState.Filters.SignerKeyId = keptSigner;
    ReaderState.Filters.AlgorithmList = keptAlgorithms;
    // 7 is no ring mode the count itself would set, so getting it back shows the old value was
    // restored as it stood.
    ReaderState.Filters.RingMode = 7;
    // Only Alice passes all four filters: she is public, contains "a", uses algorithm 1 and is
    // signed by Signer.
    EXPECT_EQ(Count({path}, QEL_RING_PUBLIC, "a", countAlgorithms, "0xCAFE0001"), 1);
    EXPECT_STREQ(ReaderState.Filters.SearchText, "kept search");
    EXPECT_EQ(ReaderState.Filters.SignerKeyId, keptSigner);
    EXPECT_EQ(ReaderState.Filters.AlgorithmList, keptAlgorithms);
    EXPECT_EQ(ReaderState.Filters.RingMode, 7);
    EXPECT_EQ(ReaderState.UserIdCursor, nullptr) << "a cursor into a freed key came back";
}

TEST_F(CountTest, SearchTextLongerThan255CharactersIsCut)
{
    std::string path = Save(Keyring().SimpleKey(MakeKey(1), {std::string(255, 'x')}));
    // The 300 characters are cut to 255, which equals the one user ID, so the key counts.
    // Afterwards the search text is empty again rather than holding the cut text.
    EXPECT_EQ(Count({path}, QEL_RING_BOTH, std::string(300, 'x').c_str()), 1);
    EXPECT_STREQ(ReaderState.Filters.SearchText, "");
}

// ---- the wait cursor ----

struct CursorCall {
    // set is the cursor passed to SetCursor; returned is the cursor SetCursor reported it
    // replaced.
    HCURSOR set, returned;
};
// Shared by the recorders below. Each CursorRecorder clears them so that a case sees only its own
// calls.
static std::vector<CursorCall> SetCursorCalls;
static std::vector<BOOL> ShowCursorCalls;
typedef HCURSOR(WINAPI *SetCursorFn)(HCURSOR);
typedef int(WINAPI *ShowCursorFn)(BOOL);
// Fetched from user32 at static initialisation, before any patch exists. The recorders therefore
// reach the system functions even while the import entries point at them.
static SetCursorFn RealSetCursor = (SetCursorFn)(void *)GetProcAddress(GetModuleHandleA("user32.dll"), "SetCursor");
static ShowCursorFn RealShowCursor = (ShowCursorFn)(void *)GetProcAddress(GetModuleHandleA("user32.dll"), "ShowCursor");

// The real call runs first so that the cursor it replaced can be recorded.
static HCURSOR WINAPI RecordSetCursor(HCURSOR cursor)
{
    HCURSOR returned = RealSetCursor(cursor);
    SetCursorCalls.push_back({cursor, returned});
    return returned;
}

static int WINAPI RecordShowCursor(BOOL show)
{
    ShowCursorCalls.push_back(show);
    return RealShowCursor(show);
}

// Routes this program's cursor calls through the recorders while it lives.
struct CursorRecorder {
    // Patches the running program's USER32 import entries. The members are built before the
    // constructor body runs, so the vectors are cleared after the patches are in place.
    ImportPatch setCursor{GetModuleHandleA(NULL), "USER32.dll", "SetCursor", (void *)&RecordSetCursor};
    ImportPatch showCursor{GetModuleHandleA(NULL), "USER32.dll", "ShowCursor", (void *)&RecordShowCursor};
    CursorRecorder()
    {
        SetCursorCalls.clear();
        ShowCursorCalls.clear();
    }
};

TEST_F(CountTest, WaitCursorIsShownForTheCountAndTheOldOnePutBack)
{
    std::string path = Save(FourKeys());
    const struct {
        const char *name;
        std::vector<std::string> paths;
        LONG count;
    } cases[] = {{"no keyring at all", {}, 0}, {"one keyring", {path}, 4}};
    // IDC_WAIT is a shared system cursor, so its handle can be compared with the one the count
    // sets.
    HCURSOR wait = LoadCursorA(NULL, IDC_WAIT);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CursorRecorder recorder;
        ASSERT_TRUE(recorder.setCursor.ok()) << "the count sets no cursor";
        ASSERT_TRUE(recorder.showCursor.ok()) << "the count shows no cursor";
        Chain chain{c.paths, {}};
        EXPECT_EQ(CountKeys(QEL_RING_BOTH, chain.First(), "", NULL, NULL, 0, 1), c.count);
        // Even with an empty chain there are exactly two SetCursor calls: one sets the wait cursor
        // and one puts back the cursor it replaced. ShowCursor is called with TRUE, then FALSE.
        ASSERT_EQ(SetCursorCalls.size(), 2u);
        EXPECT_EQ(SetCursorCalls[0].set, wait);
        EXPECT_EQ(SetCursorCalls[1].set, SetCursorCalls[0].returned) << "the cursor it replaced is put back";
        EXPECT_EQ(ShowCursorCalls, (std::vector<BOOL>{TRUE, FALSE}));
        // The guarded count releases the flag before it returns.
        EXPECT_EQ(KeySelBusy, 0);
    }
}

// ---- the busy guard ----

TEST_F(CountTest, GuardedCountWhileAWalkIsOpenCancelsWithoutHarm)
{
    std::string path = Save(FourKeys());
    // The open walk holds the busy flag, and Alice has already been read.
    ASSERT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_PUBLIC), QEL_OK);
    EXPECT_EQ(NextUserId(), "Alice");
    MessageBoxWatcher &boxes = Boxes({IDCANCEL});
    Chain chain{{path}, {}};
    // The guarded count meets the held flag, shows the busy prompt with no owner, and returns the
    // cancel result on IDCANCEL without counting.
    EXPECT_EQ(CountKeys(QEL_RING_BOTH, chain.First(), "", NULL, NULL, 0, 1), QEL_KEYSEL_BUSY_CANCELLED);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectBusyPrompt(boxes.boxes[0], NULL);
    EXPECT_EQ(KeySelBusy, 1);
    // Bob is next and then the end comes, because the walk was opened for public keys only.
    EXPECT_EQ(NextUserId(), "Bob") << "the walk goes on";
    EXPECT_EQ(NextUserId(), ResultText(QEL_END_OF_KEYRING));
}

TEST_F(CountTest, GuardedCountHoldsTheFlagForTheCallOnly)
{
    std::string missing = dir.File("absent.pkr");
    std::string path = Save(FourKeys());
    MessageBoxWatcher &boxes = Boxes();
    LONG busyDuring = -1;
    // The box for the missing keyring shows during the count, so the flag can be sampled while the
    // guard holds it.
    boxes.whileShown = [&](size_t, const SeenBox &) { busyDuring = KeySelBusy; };
    Chain chain{{missing, path}, {}};
    EXPECT_EQ(CountKeys(QEL_RING_BOTH, chain.First(), "", NULL, NULL, 0, 1), 4);
    EXPECT_EQ(busyDuring, 1);
    EXPECT_EQ(KeySelBusy, 0);
}

// A caller that holds the flag itself counts without the guard.
TEST_F(CountTest, UnguardedCountLeavesTheFlagAlone)
{
    std::string path = Save(FourKeys());
    MessageBoxWatcher &boxes = Boxes();
    // The flag is left as found in both states, and a set flag brings no prompt when the guard is
    // off.
    KeySelBusy = 1;
    EXPECT_EQ(Count({path}), 4);
    EXPECT_EQ(KeySelBusy, 1);
    KeySelBusy = 0;
    EXPECT_EQ(Count({path}), 4);
    EXPECT_EQ(KeySelBusy, 0);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Summary();
}

TEST_F(CountTest, GuardedCountAfterTheWalkIsClosedOnRetry)
{
    std::string path = Save(FourKeys());
    ASSERT_EQ(KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH), QEL_OK);
    MessageBoxWatcher &boxes = Boxes({IDRETRY});
    // Closing the walk while the prompt is up frees the flag, so the retry finds it free and the
    // count runs over all 4 keys.
    boxes.whileShown = [](size_t, const SeenBox &) { KeySelCloseKeyRing(NULL); };
    Chain chain{{path}, {}};
    EXPECT_EQ(CountKeys(QEL_RING_BOTH, chain.First(), "", NULL, NULL, 0, 1), 4);
    EXPECT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(KeySelBusy, 0);
}
