// Reads the input as a keyring through the packet reader, one user ID line at a time, with
// filters taken from its first bytes, and checks what comes out: the result codes, that
// every text is terminated inside its buffer, the key ID and date forms, the ring mode,
// and the status texts of each key read. Then counts the keyring as CountKeys does.
//
// Where the keyring is a sequence of well-framed packets, a plain model of it (in
// keyring_model.cpp, which shares nothing with the reader) says which keys of versions 2
// and 3 it holds and which of them the filters let through: the walk must give exactly their
// lines, in order, with their key IDs and user IDs, end as the model says, and remark on as
// many packets; the count must count them and name the last one counted.
//
// Input: a 13-byte header, the search text it announces, then the keyring.
//   [0]     ring mode (0 to 3)
//   [1]     bit 0: signed-by filter; bit 1: signer text in small letters;
//           bit 2: algorithm list; bit 3: search text; bit 4: the count skips invalid keys
//   [2..5]  signer key ID bytes
//   [6..7]  algorithm list entries (0 to 3 each, then the terminating 0)
//   [8..11] "now" for the status texts, seconds since 1970
//   [12]    search text length (0 to 39), followed by the text
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include <time.h>
#include <string>
#include <utility>
#include "fuzz_input.h"
#include "keyring/count.h"
#include "keyring/reader.h"
#include "keyring_model.h"
#include "keylines/key_lines.h"
#include "notify_native.h"

enum { HEADER_BYTES = 13 };

static bool Terminated(const char *text, size_t size)
{
    return memchr(text, '\0', size) != NULL;
}

static bool IsKeyIdText(const char *text)
{
    if (strlen(text) != 10 || text[0] != '0' || text[1] != 'x')
        return false;
    for (int i = 2; i < 10; i++)
        if (!isdigit((unsigned char)text[i]) && !(text[i] >= 'A' && text[i] <= 'F'))
            return false;
    return true;
}

// Empty, or four digits, a slash, two, a slash, two.
static bool IsDateText(const char *text)
{
    if (!*text)
        return true;
    static const char form[] = "dddd/dd/dd";
    for (int i = 0; i < 10; i++)
        if (form[i] == 'd' ? !isdigit((unsigned char)text[i]) : text[i] != '/')
            return false;
    return text[10] == '\0';
}

// The key lists' two lines of a line read, in buffers of exactly their size, and the key ID
// read back from the details line.
static void CheckKeyLines(const char *userId, const char *keyId, const char *created, int32_t bits,
                          const char *status, const char *usage, const char *expiry)
{
    KeyLineFields key = {keyId, bits, created, usage, status, userId, expiry};
    std::vector<char> details(LIST_LINE_SIZE), shortLine(LIST_LINE_SIZE);
    for (int continuation = 0; continuation < 2; continuation++) {
        if (continuation)
            FormatContinuationLines(key, details.data(), shortLine.data());
        else
            FormatFirstKeyLines(key, details.data(), shortLine.data());
        FUZZ_CHECK(Terminated(details.data(), LIST_LINE_SIZE) && Terminated(shortLine.data(), LIST_LINE_SIZE),
                   "key lines");
    }
    FormatFirstKeyLines(key, details.data(), shortLine.data());
    std::vector<char> chosenKeyId(QEL_KEY_ID_TEXT_SIZE), chosenUserId(LIST_LINE_SIZE);
    SplitChosenKeyLine(details.data(), LIST_LINE_SIZE, chosenKeyId.data(), chosenUserId.data());
    FUZZ_CHECK(!strcmp(chosenKeyId.data(), keyId), "key ID read back '%s'", chosenKeyId.data());
}

static void CheckStatusTexts(int64_t now, const char *userId, const char *keyId, const char *created,
                             int32_t bits)
{
    char status[QEL_STATUS_TEXT_SIZE], usage[QEL_USAGE_TEXT_SIZE], expiry[QEL_DATE_TEXT_SIZE];
    memset(status, 0x7F, sizeof status);
    memcpy(usage, "?!", 3);
    memcpy(expiry, "unchanged", 10);
    FormatKeyStatusAt(now, status, usage, expiry);
    FUZZ_CHECK(Terminated(status, sizeof status) && strlen(status) == 3, "status text");
    FUZZ_CHECK(Terminated(usage, sizeof usage) && strlen(usage) == 2, "usage text");
    FUZZ_CHECK(Terminated(expiry, sizeof expiry), "expiry text");
    FUZZ_CHECK(!strcmp(expiry, "unchanged") || !strcmp(expiry, "Never") || IsDateText(expiry),
               "expiry text '%s'", expiry);
    CheckKeyLines(userId, keyId, created, bits, status, usage, expiry);
}

typedef std::vector<std::pair<std::string, std::string>> Lines;  // key ID, user ID

// The keyring as a stream of its own, sized exactly, so that a read past the end shows.
static FILE *OpenRing(std::vector<char> &copy)
{
    FILE *stream = copy.empty() ? fopen("/dev/null", "rb") : fmemopen(copy.data(), copy.size(), "rb");
    FUZZ_CHECK(stream != NULL, "no memory stream");
    return stream;
}

// The walk, line by line, with the checks every line must pass; its lines and result.
static int Walk(uint8_t ringMode, int64_t now, size_t ringSize, Lines *seen)
{
    // QEL_FUZZ_VERBOSE=1 lists the lines, to see what a reproducer does
    static const bool verbose = getenv("QEL_FUZZ_VERBOSE") != NULL;

    // Every line is a user ID packet of its own, so there are fewer lines than bytes.
    int r;
    for (;;) {
        FUZZ_CHECK(seen->size() <= ringSize, "more lines than the keyring has bytes");
        char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
        memset(userId, 0x7F, sizeof userId);
        memset(keyId, 0x7F, sizeof keyId);
        memset(created, 0x7F, sizeof created);
        int32_t bits = -1;
        r = NextUserIdLine(userId, keyId, created, &bits);
        if (r != READ_OK)
            break;
        FUZZ_CHECK(Terminated(userId, sizeof userId), "user ID text");
        if (verbose)
            fprintf(stderr, "  %s %s %5d %s\n", keyId, created, (int)bits, userId);
        FUZZ_CHECK(Terminated(keyId, sizeof keyId) && IsKeyIdText(keyId), "key ID text");
        FUZZ_CHECK(Terminated(created, sizeof created) && IsDateText(created), "creation date '%s'", created);
        FUZZ_CHECK(bits >= 0 && bits <= 65535, "bit count %d", (int)bits);
        FUZZ_CHECK(KeyRec.PacketType == PKT_PUBLIC_KEY || KeyRec.PacketType == PKT_SECRET_KEY,
                   "packet type %u", (unsigned)KeyRec.PacketType);
        FUZZ_CHECK(!(ringMode == QEL_RING_PUBLIC && KeyRec.PacketType == PKT_SECRET_KEY) &&
                       !(ringMode == QEL_RING_SECRET && KeyRec.PacketType == PKT_PUBLIC_KEY),
                   "ring mode %d let a key of type %u through", ringMode, (unsigned)KeyRec.PacketType);
        CheckStatusTexts(now, userId, keyId, created, bits);
        seen->push_back({keyId, userId});
    }
    FUZZ_CHECK(r == READ_END || r == READ_BAD_FORM || r == READ_BAD_LENGTH || r == READ_NO_MEMORY ||
                   r == READ_NO_USER_ID,
               "result %d", r);
    if (verbose)
        fprintf(stderr, "  %zu lines, result %d\n", seen->size(), r);
    return r;
}

static const char Untouched[] = "untouched";

// What the model says the walk and the count give, against what they gave.
struct Outcome {
    Lines lines;
    int end;
    unsigned walkRemarks;
    LONG count;
    std::string lastKeyId, lastUserId;
    unsigned countRemarks;
};

static void CompareWithModel(const uint8_t *ring, size_t ringSize, const model::Filters &filters, bool skipInvalid,
                             int64_t countedAt, const Outcome &got)
{
    static const bool verbose = getenv("QEL_FUZZ_VERBOSE") != NULL;
    std::vector<model::Packet> packets;
    if (!model::SplitPackets(ring, ringSize, &packets)) {
        if (verbose)
            fprintf(stderr, "  not well framed: not compared with the model\n");
        return;
    }
    if (verbose)
        fprintf(stderr, "  %zu packets, compared with the model\n", packets.size());
    model::Reading reading = model::ReadKeys(packets);
    Lines lines;
    LONG count = 0;
    std::string lastKeyId = Untouched, lastUserId = Untouched;
    for (const model::Key &key : reading.keys) {
        if (!model::Passes(key, filters))
            continue;
        for (const model::UserId &u : key.userIds)
            lines.push_back({model::KeyIdText(key.keyId), u.text});
        if (skipInvalid && model::Invalid(key, countedAt))
            continue;
        count++;
        lastKeyId = model::KeyIdText(key.keyId);
        lastUserId = key.userIds[0].text;
    }
    FUZZ_CHECK(got.lines.size() == lines.size(), "the walk gave %zu lines, the model %zu", got.lines.size(),
               lines.size());
    for (size_t i = 0; i < lines.size(); i++) {
        FUZZ_CHECK(got.lines[i].first == lines[i].first, "line %zu: key ID %s, the model %s", i,
                   got.lines[i].first.c_str(), lines[i].first.c_str());
        FUZZ_CHECK(got.lines[i].second == lines[i].second, "line %zu: user ID '%s', the model '%s'", i,
                   got.lines[i].second.c_str(), lines[i].second.c_str());
    }
    FUZZ_CHECK(got.end == reading.end, "the walk ended with %d, the model with %d", got.end, reading.end);
    FUZZ_CHECK(got.walkRemarks == reading.remarks, "the walk remarked on %u packets, the model on %u",
               got.walkRemarks, reading.remarks);
    FUZZ_CHECK(got.count == count, "the count is %d, the model's %d", (int)got.count, (int)count);
    FUZZ_CHECK(got.lastKeyId == lastKeyId, "last counted key %s, the model's %s", got.lastKeyId.c_str(),
               lastKeyId.c_str());
    FUZZ_CHECK(got.lastUserId == lastUserId, "last counted user ID '%s', the model's '%s'", got.lastUserId.c_str(),
               lastUserId.c_str());
    unsigned countRemarks = reading.remarks + (reading.end != READ_END ? 1 : 0);  // "Cannot read keyring file"
    FUZZ_CHECK(got.countRemarks == countRemarks, "the count told %u things, the model %u", got.countRemarks,
               countRemarks);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HEADER_BYTES)
        return 0;
    FuzzInput in(data, size);
    uint8_t ringMode = in.Byte() % 4, flags = in.Byte();
    uint8_t signer[4] = {in.Byte(), in.Byte(), in.Byte(), in.Byte()};
    uint32_t algorithms[3] = {in.Byte() % 4u, in.Byte() % 4u, 0};
    int64_t now = in.Word32();
    std::string search = in.Bytes(in.Byte() % 40);
    size_t ringSize;
    const uint8_t *ring = in.Rest(&ringSize);
    bool skipInvalid = (flags & 16) != 0;

    char signerText[16];
    snprintf(signerText, sizeof signerText, (flags & 2) ? "0x%02x%02x%02x%02x" : "0x%02X%02X%02X%02X",
             signer[0], signer[1], signer[2], signer[3]);
    KeyFilters &filters = ReaderState.Filters;
    filters.RingMode = ringMode;
    filters.SignerKeyId = (flags & 1) ? signerText : NULL;
    filters.AlgorithmList = (flags & 4) ? algorithms : NULL;
    SetSearchText((flags & 8) ? search.c_str() : "");
    ReaderState.UserIdCursor = NULL;

    Outcome got;
    std::vector<char> copy(ring, ring + ringSize);
    AttachKeyringStream(OpenRing(copy));
    NativeMessagesShown = 0;
    got.end = Walk(ringMode, now, ringSize, &got.lines);
    got.walkRemarks = NativeMessagesShown;
    FreeKey();

    // the count, over the same bytes with the same filters, as CountKeys makes it
    AttachKeyringStream(OpenRing(copy));
    memcpy(LastCountedKeyId, Untouched, sizeof Untouched);
    memcpy(LastCountedUserId, Untouched, sizeof Untouched);
    NativeMessagesShown = 0;
    int64_t before = time(NULL);
    got.count = CountOpenKeyring("keyring", skipInvalid);
    int64_t after = time(NULL);
    got.countRemarks = NativeMessagesShown;
    got.lastKeyId = LastCountedKeyId;
    got.lastUserId = LastCountedUserId;
    CloseKeyringStream();

    model::Filters modelFilters = {ringMode, (flags & 1) != 0,
                                   (uint32_t)signer[0] << 24 | signer[1] << 16 | signer[2] << 8 | signer[3],
                                   (flags & 4) != 0, {(uint8_t)algorithms[0], (uint8_t)algorithms[1]},
                                   (flags & 8) ? std::string(search.c_str()) : std::string()};
    // the count's "now" is the clock's: a day that changed during it leaves its marks open
    if (!skipInvalid || before / 86400 == after / 86400)
        CompareWithModel(ring, ringSize, modelFilters, skipInvalid, before, got);

    filters = KeyFilters();  // the signer text and algorithm list were this call's own
    return 0;
}
