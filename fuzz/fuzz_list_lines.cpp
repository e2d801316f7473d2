// The lines of the key lists and what the group dialog reads back from them: a key's first
// and further lines and a group's lines are built from fields read from the input, then
// checked against what the rest of the library takes them for.
//
//   every line ends inside its buffer, which nothing is written past;
//   a short line's kind: a key's first line is a key line (or, with no usage text, a blank
//   line that goes on the entry above), a further line a continuation, a group's a group;
//   the member a save stores for each (none for a blank line, a group member for a group);
//   a chosen details line gives back its key ID and user ID, cut before its expiry;
//   a details group line is one, with its name; a key's details line never is.
//
// Input: a selector byte, then the fields, each a length byte and that many bytes. With the
// selector's low bit set the fields are made realistic (no tabs or zeros, usage one of the
// three texts), so that the round trips must hold exactly.
#include <string.h>
#include <string>
#include "fuzz_input.h"
#include "groupfile/group_file.h"
#include "keylines/key_lines.h"
#include "keylines/line_columns.h"
#include "qelw2x_32.h"

namespace {

const size_t GUARD = 16;  // bytes after each line's buffer that must stay untouched
const char GUARD_BYTE = 0x5A;

struct Line {
    char text[LIST_LINE_SIZE + GUARD];
    Line() { memset(text, GUARD_BYTE, sizeof text); }
    void CheckBounds(const char *what) const
    {
        FUZZ_CHECK(memchr(text, 0, LIST_LINE_SIZE) != NULL, "%s: no terminator inside the line", what);
        for (size_t i = LIST_LINE_SIZE; i < sizeof text; i++)
            FUZZ_CHECK(text[i] == GUARD_BYTE, "%s: written past the line at %zu", what, i);
    }
};

// A field of up to `size` bytes with its terminator, from the input.
std::string Field(FuzzInput &in, size_t size, bool realistic)
{
    std::string f = in.Bytes(in.Byte() % size);
    if (realistic)
        for (char &c : f)
            if (c == '\t' || c == '\0' || c == '\n')
                c = 'x';
    return f;
}

void CheckKeyLines(FuzzInput &in, bool realistic)
{
    static const char *const Usages[] = {"es", "e ", "s "};
    std::string keyId = Field(in, QEL_KEY_ID_TEXT_SIZE, realistic);
    std::string created = Field(in, QEL_DATE_TEXT_SIZE, realistic);
    std::string usage = realistic ? Usages[in.Byte() % 3] : Field(in, QEL_USAGE_TEXT_SIZE, false);
    std::string status = Field(in, QEL_STATUS_TEXT_SIZE, realistic);
    std::string userId = Field(in, QEL_USER_ID_TEXT_SIZE, realistic);
    std::string expiry = Field(in, QEL_DATE_TEXT_SIZE, realistic);
    if (realistic) {
        keyId = "0x" + std::string(8, 'A');  // a key ID text is always ten characters
        while (status.size() < 3)
            status += ' ';
        status.resize(3);
    }
    int32_t bits = (int32_t)in.Word32();
    KeyLineFields key = {keyId.c_str(), bits, created.c_str(), usage.c_str(), status.c_str(), userId.c_str(),
                         expiry.c_str()};

    Line details, shortLine, moreDetails, moreShort;
    FormatFirstKeyLines(key, details.text, shortLine.text);
    FormatContinuationLines(key, moreDetails.text, moreShort.text);
    details.CheckBounds("first details line");
    shortLine.CheckBounds("first short line");
    moreDetails.CheckBounds("further details line");
    moreShort.CheckBounds("further short line");

    char sub = 0;
    FUZZ_CHECK(KindOfShortLine(moreShort.text) == SHORT_LINE_CONTINUATION, "a further line is not a continuation");
    FUZZ_CHECK(StoredMemberSub(moreShort.text, &sub) && sub == GROUP_SUB_KEY, "a further line is not stored as a key");
    FUZZ_CHECK(!IsDetailsGroupLine(moreDetails.text), "a further details line taken for a group");
    if (!realistic)
        return;

    FUZZ_CHECK(KindOfShortLine(shortLine.text) == SHORT_LINE_KEY, "a key's first line is of kind %d",
               (int)KindOfShortLine(shortLine.text));
    FUZZ_CHECK(!GoesOnEntryAbove(shortLine.text), "a key's first line goes on the entry above");
    FUZZ_CHECK(StoredMemberSub(shortLine.text, &sub) && sub == GROUP_SUB_KEY, "a key is not stored as a key");
    FUZZ_CHECK(!IsDetailsGroupLine(details.text), "a key's details line taken for a group");
    const char *statusField = StatusField(details.text);
    FUZZ_CHECK(statusField && memcmp(statusField, status.data(), 3) == 0, "the status field is not the status");

    // chosen: cut before the expiry, then split into key ID and user ID
    char chosen[LIST_LINE_SIZE];
    memcpy(chosen, details.text, LIST_LINE_SIZE);
    size_t length = CutBeforeExpiry(chosen);
    char chosenKeyId[QEL_KEY_ID_TEXT_SIZE], chosenUserId[LIST_LINE_SIZE];
    SplitChosenKeyLine(chosen, length, chosenKeyId, chosenUserId);
    FUZZ_CHECK(keyId == chosenKeyId, "the chosen key ID is not the key's");
    if (strlen(details.text) < LIST_LINE_SIZE - 1)  // a line cut to its buffer may have lost the end
        FUZZ_CHECK(userId == chosenUserId, "the chosen user ID is not the key's");

    // a key without a usage text: a blank line, which goes on the entry above and is not stored
    KeyLineFields bare = key;
    bare.usage = "";
    FormatFirstKeyLines(bare, details.text, shortLine.text);
    FUZZ_CHECK(KindOfShortLine(shortLine.text) == SHORT_LINE_BLANK, "a key without usage is not a blank line");
    FUZZ_CHECK(GoesOnEntryAbove(shortLine.text), "a blank line does not go on the entry above");
    FUZZ_CHECK(!StoredMemberSub(shortLine.text, &sub), "a blank line is stored");
}

void CheckGroupLines(FuzzInput &in, bool realistic)
{
    std::string name = Field(in, 400, realistic);
    bool old = in.Byte() & 1;
    Line details, shortLine;
    FormatGroupLines(name.c_str(), old, details.text, shortLine.text);
    details.CheckBounds("group details line");
    shortLine.CheckBounds("group short line");

    char sub = 0;
    FUZZ_CHECK(KindOfShortLine(shortLine.text) == SHORT_LINE_GROUP, "a group line is not a group");
    FUZZ_CHECK(StoredMemberSub(shortLine.text, &sub) && sub == GROUP_SUB_GROUP, "a group is not stored as a group");
    FUZZ_CHECK(IsDetailsGroupLine(details.text), "a group's details line is not a group line");
    if (realistic && strlen(details.text) < LIST_LINE_SIZE - 1) {
        FUZZ_CHECK(name == DetailsGroupName(details.text), "the details line's name is not the group's");
        FUZZ_CHECK(name == ShortGroupName(shortLine.text), "the short line's name is not the group's");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    while (!in.Done()) {
        uint8_t selector = in.Byte();
        bool realistic = selector & 1;
        if (selector & 2)
            CheckGroupLines(in, realistic);
        else
            CheckKeyLines(in, realistic);
    }
    return 0;
}
