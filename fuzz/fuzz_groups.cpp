// Reads, expands and rewrites an arbitrary group file, all in memory, and checks:
//   - the bounded reader (on the bytes and on a stream over them) gives the records a plain
//     parse finds, and tells a clean end from damage;
//   - the one-read expansion gives the keys of the pass-by-pass model, in the same order;
//   - every copy pass reports DONE exactly when the file ends cleanly, and then leaves a
//     file that reads back cleanly with the records a plain rendering of the pass expects;
//     the marking pass hands out the expected group lines either way;
//   - loading a group hands out the members of the first group of its name;
//   - no buffer is overrun (AddressSanitizer).
//
// Input: 64 bytes of choices, then the group file itself. The choices are an options byte
// (bit 0: expand through a stream, bits 1-2: today's date) and then, each a pick (a byte
// below 0xF0 takes the n-th of the file's header names or record texts, any other a literal
// of its own: a length byte and that many bytes):
//   the number of chosen names (0 to 3) and as many name picks; the number of keys chosen
//   directly (0 to 2) and as many text picks; the name to save (and to load) and 0 to 3
//   member picks (a byte each for the member's sub, then the text); the search text (a
//   literal); a text pick for the key to flag and a literal status.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include "../tests/groupfile/expand_model.h"
#include "fuzz_input.h"
#include "groupfile/group_passes.h"

namespace {

struct Rec {
    char kind, sub;
    std::string text;
    bool operator==(const Rec &o) const { return kind == o.kind && sub == o.sub && text == o.text; }
};
typedef std::vector<Rec> Recs;

// The records as a plain parse finds them; false when the bytes do not end cleanly.
bool ParseRecords(const uint8_t *d, size_t n, Recs *out)
{
    out->clear();
    for (size_t pos = 0; pos < n;) {
        if (n - pos < 2)
            return false;
        int length = (int16_t)(uint16_t)(d[pos] | d[pos + 1] << 8);
        if (length < GROUP_REC_MIN_LENGTH || length > GROUP_REC_SIZE || (size_t)length > n - pos)
            return false;
        const char *text = (const char *)d + pos + 4;
        out->push_back({(char)d[pos + 2], (char)d[pos + 3], std::string(text, strnlen(text, (size_t)length - GROUP_REC_MIN_LENGTH))});
        pos += (size_t)length;
    }
    return true;
}

std::string Bytes(const Recs &recs)
{
    std::string out;
    for (const Rec &r : recs) {
        size_t length = r.text.size() + GROUP_REC_MIN_LENGTH;
        out += (char)(length & 0xFF);
        out += (char)(length >> 8);
        out += r.kind;
        out += r.sub;
        out += r.text;
        out += '\0';
    }
    return out;
}

// A literal of the input, up to its first zero.
std::string Literal(FuzzInput &in)
{
    std::string s = in.Bytes(in.Byte() % 16);
    return s.substr(0, s.find('\0'));
}

std::string Pick(FuzzInput &in, const std::vector<std::string> &from)
{
    uint8_t b = in.Byte();
    return b >= 0xF0 || from.empty() ? Literal(in) : from[b % from.size()];
}

// ---- the reader ----

void CheckReader(GroupReader *reader, const Recs &expected, bool clean)
{
    GroupRec rec;
    size_t i = 0;
    GroupRead how;
    while ((how = ReadGroupRec(&rec, reader)) == GROUP_READ_RECORD) {
        FUZZ_CHECK(i < expected.size(), "more records than the parse found");
        FUZZ_CHECK(strnlen(rec.Text, sizeof rec.Text) < sizeof rec.Text, "text %zu not terminated", i);
        FUZZ_CHECK((Rec{rec.Kind, rec.Sub, rec.Text} == expected[i]), "record %zu differs", i);
        i++;
    }
    FUZZ_CHECK(i == expected.size(), "%zu records read, %zu parsed", i, expected.size());
    FUZZ_CHECK(how == (clean ? GROUP_READ_END : GROUP_READ_DAMAGED), "end %d, clean %d", how, clean);
    FUZZ_CHECK(ReadGroupRec(&rec, reader) == how, "the end did not stay");
}

// ---- the expansion ----

enum { MODEL_VISITS_MAX = 20000 };  // the model's record visits on one input: about 5 ms

void AddFound(RecList *list, const std::string &text)
{
    RecNode *node;
    char *data;
    FindAddTail(list, text.c_str(), (LONG)text.size() + 1, &node, &data);
}

// The model passes over the records the plain parse found (which the reader gives, as
// CheckReader has shown), not over the file read again on every pass. Each pass visits every
// record, so a deep nesting costs depth times records: past MODEL_VISITS_MAX the model stops
// and the expansion's keys need only begin with the keys of the passes it made.
void CheckExpansion(const std::string &file, const Recs &recs, const std::vector<std::string> &chosen,
                    const std::vector<std::string> &direct, bool throughStream)
{
    RecList modelChosen = {}, modelKeys = {}, chosenNames = {}, keys = {};
    StartList(&modelChosen, 1024);
    StartList(&modelKeys, 1024);
    StartList(&chosenNames, 1024);
    StartList(&keys, 1024);
    for (const std::string &name : chosen) {
        AddFound(&modelChosen, name);
        AddRecAtTail(&chosenNames, name.c_str(), (LONG)name.size() + 1);
    }
    for (const std::string &line : direct) {
        AddFound(&modelKeys, line);
        AddFound(&keys, line);
    }
    std::vector<model::Record> records;
    records.reserve(recs.size());
    for (const Rec &r : recs)
        records.push_back({r.kind, r.sub, r.text});
    bool modelDone = model::ExpandGroups(records, &modelChosen, &modelKeys, MODEL_VISITS_MAX / (recs.size() + 1) + 1);

    std::string copy = file;
    ExpandResult result;
    FILE *stream = throughStream && !copy.empty() ? fmemopen(&copy[0], copy.size(), "rb") : NULL;
    if (stream) {
        result = ExpandGroups(stream, &chosenNames, &keys);
        fclose(stream);
    } else {
        result = ExpandGroupsInMemory((unsigned char *)&copy[0], copy.size(), &chosenNames, &keys);
    }
    FUZZ_CHECK(result == EXPAND_DONE, "expansion result %d", result);
    std::vector<std::string> got = model::Records(&keys), want = model::Records(&modelKeys);
    if (!modelDone && got.size() > want.size())
        got.resize(want.size());
    FUZZ_CHECK(got == want, "%zu keys expanded, the model has %zu (all passes: %d)", got.size(), want.size(), modelDone);
    FreeList(&keys);
    FreeList(&modelKeys);
    FreeList(&chosenNames);
}

// ---- the copy passes ----

template <typename Pass> CopyResult RunPass(const std::string &file, std::string *output, Pass pass)
{
    char *buffer = NULL;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    FUZZ_CHECK(out != NULL, "no memory stream");
    GroupReader *reader = new GroupReader;
    GroupReaderFromMemory(reader, file.data(), file.size());
    CopyResult result = pass(reader, out);
    delete reader;
    fclose(out);
    output->assign(buffer, size);
    free(buffer);
    return result;
}

// DONE exactly for a clean file, and then the expected records, cleanly.
void CheckCopy(const char *pass, CopyResult result, const std::string &output, bool clean, const Recs &expected)
{
    FUZZ_CHECK(result == (clean ? COPY_DONE : COPY_DAMAGED), "%s: result %d, clean %d", pass, result, clean);
    if (result != COPY_DONE)
        return;
    Recs back;
    FUZZ_CHECK(ParseRecords((const uint8_t *)output.data(), output.size(), &back), "%s: output damaged", pass);
    FUZZ_CHECK(back == expected, "%s: %zu records written, %zu expected", pass, back.size(), expected.size());
    FUZZ_CHECK(output == Bytes(expected), "%s: bytes differ", pass);
}

Recs ExpectedSave(const Recs &recs, const std::string &name, const Recs &def)
{
    Recs out;
    bool copying = true, replaced = false;
    for (const Rec &r : recs) {
        if (r.kind == 'P' && r.text == name) {
            out.insert(out.end(), def.begin(), def.end());
            replaced = true;
            copying = false;
        } else {
            copying = copying || r.kind == 'P';
            if (copying)
                out.push_back(r);
        }
    }
    if (!replaced)
        out.insert(out.end(), def.begin(), def.end());
    return out;
}

Recs ExpectedRemove(const Recs &recs, const std::set<std::string> &names)
{
    Recs out;
    bool keeping = true;
    for (const Rec &r : recs) {
        if (r.kind == 'P') {
            keeping = !names.count(r.text);
            if (keeping)
                out.push_back(r);
        } else if (keeping && !(r.sub == 'G' && names.count(r.text.substr(model::TabFieldStart(r.text, 4))))) {
            out.push_back(r);
        }
    }
    return out;
}

std::string Lower(const std::string &s, size_t most)
{
    std::string out = s.substr(0, most);
    for (char &c : out)
        c = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    return out;
}

// The status field's place, or npos when the text ends before its end.
size_t StatusAt(const std::string &text)
{
    size_t at = model::TabFieldStart(text, 3) + 3;
    return text.size() >= at + 3 ? at : std::string::npos;
}

typedef std::vector<std::pair<std::string, bool>> GroupLines;

Recs ExpectedMarks(const Recs &recs, const std::string &search, const char *today, GroupLines *lines, bool *anyOld)
{
    Recs out;
    std::string lowerSearch = Lower(search, 351), pendingName;
    bool pending = false, groupOld = false;
    *anyOld = false;
    for (Rec r : recs) {
        if (r.kind == 'P') {
            if (pending)
                lines->push_back({pendingName, groupOld});
            groupOld = false;
            pending = Lower(r.text, 335).find(lowerSearch) != std::string::npos;
            pendingName = r.text;
        } else if (r.sub == 'K' && r.text.c_str()[model::TabFieldStart(r.text, 3)] != '\t') {
            bool old = model::OldStatus(r.text);
            if (!old) {
                std::string expiry = r.text.substr(model::TabFieldStart(r.text, 5));
                old = expiry != "Never" && strncmp(expiry.c_str(), today, 10) <= 0;
                if (old && StatusAt(r.text) != std::string::npos)
                    r.text.replace(StatusAt(r.text), 3, "exp");
            }
            groupOld = groupOld || old;
            *anyOld = *anyOld || old;
        }
        out.push_back(r);
    }
    if (pending)
        lines->push_back({pendingName, groupOld});
    return out;
}

Recs ExpectedFlags(const Recs &recs, const std::string &key, const std::string &status, bool *changed)
{
    Recs out;
    *changed = false;
    for (Rec r : recs) {
        if (r.sub == 'K' && r.text.substr(0, 10) == key.substr(0, 10) && StatusAt(r.text) != std::string::npos) {
            r.text.replace(StatusAt(r.text), std::min<size_t>(status.size(), 3), status.substr(0, 3));
            *changed = true;
        }
        out.push_back(r);
    }
    return out;
}

// ---- one group's members ----

void AddMember(void *context, const char *text)
{
    static_cast<std::vector<std::string> *>(context)->push_back(text);
}

// The members of the first group of that name, and a stop at the next header.
void CheckMembers(const std::string &file, const Recs &recs, bool clean, const std::string &name)
{
    std::vector<std::string> expected, got;
    bool expectedFound = false, found = !expectedFound;
    GroupRead expectedHow = clean ? GROUP_READ_END : GROUP_READ_DAMAGED;
    for (const Rec &r : recs) {
        if (r.kind == 'P' && expectedFound) {
            expectedHow = GROUP_READ_RECORD;
            break;
        }
        if (r.kind == 'P')
            expectedFound = r.text == name;
        else if (expectedFound)
            expected.push_back(r.text);
    }
    GroupReader *reader = new GroupReader;
    GroupReaderFromMemory(reader, file.data(), file.size());
    GroupRead how = ReadGroupMembers(reader, name.c_str(), AddMember, &got, &found);
    delete reader;
    FUZZ_CHECK(how == expectedHow, "members: end %d, expected %d", how, expectedHow);
    FUZZ_CHECK(found == expectedFound, "members: found %d", found);
    FUZZ_CHECK(got == expected, "members: %zu read, %zu expected", got.size(), expected.size());
}

void AddLine(void *context, const char *name, bool old)
{
    static_cast<GroupLines *>(context)->push_back({name, old});
}

enum { CHOICES_SIZE = 64 };  // the options byte and the choices, before the file

const char *const Todays[] = {"2024/05/10", "2000/01/01", "2099/12/31", "1999/12/31"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // the choices pick from the file, which follows them: a fixed-size block of choices
    size_t prefix = size < CHOICES_SIZE ? size : CHOICES_SIZE;
    uint8_t options = size > 0 ? data[0] : 0;
    std::string file((const char *)data + prefix, size - prefix);
    Recs recs;
    bool clean = ParseRecords((const uint8_t *)file.data(), file.size(), &recs);

    std::vector<std::string> headers, texts;
    for (const Rec &r : recs)
        (r.kind == 'P' ? headers : texts).push_back(r.text);
    texts.insert(texts.end(), headers.begin(), headers.end());

    FuzzInput choices(data + 1, prefix > 0 ? prefix - 1 : 0);
    std::vector<std::string> chosen, direct;
    for (int n = choices.Byte() % 4; n > 0; n--)
        chosen.push_back(Pick(choices, headers));
    for (int n = choices.Byte() % 3; n > 0; n--)
        direct.push_back(model::CutBeforeExpiry(Pick(choices, texts)));
    std::string saveName = Pick(choices, headers);
    Recs def = {{'P', 'G', saveName.substr(0, GROUP_TEXT_MAX)}};
    for (int n = choices.Byte() % 4; n > 0; n--) {
        char sub = choices.Byte() & 1 ? 'G' : 'K';
        def.push_back({'M', sub, Pick(choices, texts).substr(0, GROUP_TEXT_MAX)});
    }
    std::string search = Literal(choices);
    std::string flagKey = Pick(choices, texts), status = Literal(choices);
    const char *today = Todays[(options >> 1) % 4];

    // the reader, on the bytes and on a stream over them
    GroupReader *reader = new GroupReader;
    GroupReaderFromMemory(reader, file.data(), file.size());
    CheckReader(reader, recs, clean);
    std::string streamCopy = file;
    if (FILE *stream = streamCopy.empty() ? NULL : fmemopen(&streamCopy[0], streamCopy.size(), "rb")) {
        GroupReaderFromStream(reader, stream);
        CheckReader(reader, recs, clean);
        fclose(stream);
    }
    delete reader;

    CheckExpansion(file, recs, chosen, direct, options & 1);

    CheckMembers(file, recs, clean, saveName);

    GroupDef groupDef;
    GroupDefStart(&groupDef);
    for (const Rec &r : def)
        GroupDefAdd(&groupDef, r.kind, r.sub, r.text.c_str());
    std::string output;
    CopyResult result = RunPass(file, &output, [&](GroupReader *r, FILE *out) {
        return CopyReplacingGroup(r, out, saveName.c_str(), &groupDef);
    });
    CheckCopy("save", result, output, clean, ExpectedSave(recs, saveName, def));
    result = RunPass(file, &output, [&](GroupReader *, FILE *out) {
        return CopyReplacingGroup(NULL, out, saveName.c_str(), &groupDef);
    });
    CheckCopy("save into no file", result, output, true, def);
    GroupDefFree(&groupDef);

    NameTable names;
    NameTableStart(&names, chosen.size());
    for (const std::string &name : chosen)
        NameTableAdd(&names, name.c_str(), 0);
    result = RunPass(file, &output, [&](GroupReader *r, FILE *out) { return CopyRemovingGroups(r, out, &names); });
    CheckCopy("remove", result, output, clean, ExpectedRemove(recs, std::set<std::string>(chosen.begin(), chosen.end())));
    NameTableFree(&names);

    GroupLines expectedLines;
    bool expectedAnyOld;
    Recs marked = ExpectedMarks(recs, search, today, &expectedLines, &expectedAnyOld);
    for (bool rewrite : {true, false}) {
        GroupLines lines;
        bool anyOld = !expectedAnyOld;
        result = RunPass(file, &output, [&](GroupReader *r, FILE *out) {
            return MarkOldKeys(r, rewrite ? out : NULL, search.c_str(), today, AddLine, &lines, &anyOld);
        });
        FUZZ_CHECK(lines == expectedLines, "mark: %zu lines, %zu expected", lines.size(), expectedLines.size());
        FUZZ_CHECK(anyOld == expectedAnyOld, "mark: any old %d", anyOld);
        CheckCopy("mark", result, output, clean, rewrite ? marked : Recs());
    }
    // an output that refuses every write: the copy fails at the first record, the listing
    // goes on to the end all the same
    {
        GroupLines lines;
        bool anyOld = !expectedAnyOld;
        char none = 0;
        FILE *refusing = fmemopen(&none, 1, "r");
        FUZZ_CHECK(refusing != NULL, "no memory stream");
        GroupReader *r = new GroupReader;
        GroupReaderFromMemory(r, file.data(), file.size());
        result = MarkOldKeys(r, refusing, search.c_str(), today, AddLine, &lines, &anyOld);
        delete r;
        fclose(refusing);
        FUZZ_CHECK(lines == expectedLines, "mark, refused: %zu lines, %zu expected", lines.size(), expectedLines.size());
        FUZZ_CHECK(anyOld == expectedAnyOld, "mark, refused: any old %d", anyOld);
        CopyResult expectedResult = !recs.empty() ? COPY_WRITE_FAILED : clean ? COPY_DONE : COPY_DAMAGED;
        FUZZ_CHECK(result == expectedResult, "mark, refused: result %d", result);
    }

    bool changed, expectedChanged;
    Recs flagged = ExpectedFlags(recs, flagKey, status, &expectedChanged);
    result = RunPass(file, &output, [&](GroupReader *r, FILE *out) {
        return FlagKeyMembersPass(r, out, flagKey.c_str(), status.c_str(), &changed);
    });
    CheckCopy("flag", result, output, clean, flagged);
    if (clean)
        FUZZ_CHECK(changed == expectedChanged, "flag: changed %d", changed);
    return 0;
}
