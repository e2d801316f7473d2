// Reads the input as the library reads the override file and the older settings files: in
// pieces of at most INI_LINE_SIZE - 1 characters that end at a newline, as fgets gives them,
// each in a buffer of exactly its size. Every piece goes through ParseOverrideLine and
// RenameOldSectionHeader, and each result is checked against a plain model of the same
// rules written with std::string. The whole input, as one text longer than any piece, also
// goes through ParseOverrideLine, which looks at no more than a piece holds.
//
// Input: any bytes.
#include <stdlib.h>
#include <string.h>
#include <map>
#include <string>
#include "fuzz_input.h"
#include "settings/ini_lines.h"

namespace {

const size_t PieceLength = INI_LINE_SIZE - 1;

// ---- the models ------------------------------------------------------------------------

struct ModelLine {
    OverrideLineKind kind;
    std::string section, key, value;
};

std::string TrimLeft(const std::string &s)
{
    size_t i = s.find_first_not_of(" \t");
    return i == std::string::npos ? std::string() : s.substr(i);
}

std::string TrimRight(const std::string &s)
{
    size_t i = s.find_last_not_of(" \t");
    return i == std::string::npos ? std::string() : s.substr(0, i + 1);
}

ModelLine ModelOverrideLine(std::string line)
{
    line = line.substr(0, PieceLength);
    line = line.substr(0, line.find(';'));
    line = TrimLeft(line);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    line = TrimRight(line);
    if (line.empty())
        return {OVERRIDE_BLANK, "", "", ""};
    if (line[0] == '[')
        return {OVERRIDE_HEADER, line == "[QEL]" ? "QEL" : line == "[QELW]" ? "QELW" : "", "", ""};
    size_t equals = line.find('=');
    if (equals == std::string::npos)
        return {OVERRIDE_NO_EQUALS, "", "", ""};
    std::string key = TrimRight(line.substr(0, equals));
    if (key.empty())
        return {OVERRIDE_NO_KEY, "", "", ""};
    return {OVERRIDE_ENTRY, "", key, TrimLeft(line.substr(equals + 1))};
}

std::string Lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return s;
}

std::string ModelRename(std::string line)
{
    std::string lower = Lower(line);
    size_t at16 = lower.find("[vqel]"), at32 = lower.find("[vqelw]");
    if (at16 != std::string::npos && (at32 == std::string::npos || at16 < at32))
        line.replace(at16, 6, "[qel] ");
    else if (at32 != std::string::npos)
        line.replace(at32, 7, "[qelw] ");
    return line;
}

// The override file as a whole: what the settings file holds after its entries, section by
// section (an empty value deletes), from the model's lines.
typedef std::map<std::string, std::map<std::string, std::string>> ModelSettings;

void ModelApply(ModelSettings *settings, std::string *section, const std::string &piece)
{
    ModelLine m = ModelOverrideLine(piece);
    if (m.kind == OVERRIDE_HEADER)
        *section = m.section;
    else if (m.kind != OVERRIDE_ENTRY || section->empty())
        return;
    else if (m.value.empty())
        (*settings)[*section].erase(m.key);
    else
        (*settings)[*section][m.key] = m.value;
}

void LibraryApply(ModelSettings *settings, OverrideReading *reading, const std::string &piece)
{
    OverrideLine entry;
    if (!NextOverrideEntry(reading, piece.c_str(), &entry))
        return;
    FUZZ_CHECK(!strcmp(reading->section, "QEL") || !strcmp(reading->section, "QELW"), "an entry in section '%s'",
               reading->section);
    if (entry.value[0] == '\0')
        (*settings)[reading->section].erase(entry.key);
    else
        (*settings)[reading->section][entry.key] = entry.value;
}

// ---- the checks ------------------------------------------------------------------------

// A copy in a buffer of exactly its size, so that a read past the terminator is caught.
char *ExactCopy(const std::string &text)
{
    char *copy = (char *)malloc(text.size() + 1);
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void CheckOverrideLine(const std::string &text)
{
    char *line = ExactCopy(text);
    OverrideLine out;
    memset(&out, 0xCC, sizeof out);
    ParseOverrideLine(line, &out);
    FUZZ_CHECK(memcmp(line, text.c_str(), text.size() + 1) == 0, "the line was changed");
    free(line);

    FUZZ_CHECK(memchr(out.key, '\0', sizeof out.key) && memchr(out.value, '\0', sizeof out.value),
               "key or value not terminated in its buffer");
    FUZZ_CHECK(out.section && (!strcmp(out.section, "") || !strcmp(out.section, "QEL") ||
                               !strcmp(out.section, "QELW")),
               "no section name");
    ModelLine model = ModelOverrideLine(text);
    FUZZ_CHECK(out.kind == model.kind, "kind %d, model %d", (int)out.kind, (int)model.kind);
    FUZZ_CHECK(model.section == out.section, "section '%s', model '%s'", out.section,
               model.section.c_str());
    FUZZ_CHECK(model.key == out.key, "key '%s', model '%s'", out.key, model.key.c_str());
    FUZZ_CHECK(model.value == out.value, "value '%s', model '%s'", out.value, model.value.c_str());
}

void CheckRename(const std::string &text)
{
    char *line = ExactCopy(text);
    bool renamed = RenameOldSectionHeader(line);
    std::string result = line;
    free(line);
    std::string model = ModelRename(text);
    FUZZ_CHECK(result.size() == text.size(), "the line changed its length");
    FUZZ_CHECK(result == model, "'%s', model '%s'", result.c_str(), model.c_str());
    FUZZ_CHECK(renamed == (model != text), "renamed %d", (int)renamed);
}

// The next piece as fgets reads it, and the text it holds: up to its first NUL byte.
std::string NextPiece(FuzzInput &in)
{
    std::string piece;
    while (!in.Done() && piece.size() < PieceLength) {
        char c = (char)in.Byte();
        piece += c;
        if (c == '\n')
            break;
    }
    return piece.substr(0, piece.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string whole((const char *)data, size);
    CheckOverrideLine(whole.substr(0, whole.find('\0')));

    FuzzInput in(data, size);
    ModelSettings model, library;
    std::string modelSection;
    OverrideReading reading = {""};
    while (!in.Done()) {
        std::string piece = NextPiece(in);
        CheckOverrideLine(piece);
        CheckRename(piece);
        ModelApply(&model, &modelSection, piece);
        LibraryApply(&library, &reading, piece);
    }
    FUZZ_CHECK(model == library, "the settings after the override file differ from the model's");
    return 0;
}
