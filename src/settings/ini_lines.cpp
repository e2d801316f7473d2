// The lines of the override file and of the older settings files, without platform calls.
#include "settings/ini_lines.h"
#include <string.h>
#include "common/ascii.h"
#include "settings/settings_text.h"

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A piece of the line as a start and an end, never past what the line holds.
struct Span {
    const char *begin;
    const char *end;

    size_t Length() const { return (size_t)(end - begin); }
    bool Equals(const char *text) const
    {
        return Length() == strlen(text) && memcmp(begin, text, Length()) == 0;
    }
    void TrimLeft()
    {
        while (begin < end && IsBlank(*begin))
            begin++;
    }
    void TrimRight()
    {
        while (end > begin && IsBlank(end[-1]))
            end--;
    }
    // Into a buffer of INI_LINE_SIZE bytes; a span never holds more than INI_LINE_SIZE - 1.
    void CopyTo(char *to) const
    {
        memcpy(to, begin, Length());
        to[Length()] = '\0';
    }
};

// What is left of a line once its comment, its newline and the blanks around it are gone.
static Span LineContent(const char *line)
{
    Span s = {line, line + strnlen(line, INI_LINE_SIZE - 1)};
    const char *semicolon = (const char *)memchr(s.begin, ';', s.Length());
    if (semicolon)
        s.end = semicolon;
    s.TrimLeft();
    if (s.end > s.begin && s.end[-1] == '\n')
        s.end--;
    s.TrimRight();
    return s;
}

static const char *SectionOfHeader(const Span &header)
{
    if (header.Equals("[" ENGINE_SECTION "]"))
        return ENGINE_SECTION;
    if (header.Equals("[" FRONT_END_SECTION "]"))
        return FRONT_END_SECTION;
    return "";
}

bool NextOverrideEntry(OverrideReading *reading, const char *line, OverrideLine *entry)
{
    ParseOverrideLine(line, entry);
    if (entry->kind == OVERRIDE_HEADER)
        reading->section = entry->section;
    return entry->kind == OVERRIDE_ENTRY && reading->section[0] != '\0';
}

void ParseOverrideLine(const char *line, OverrideLine *out)
{
    out->section = "";
    out->key[0] = '\0';
    out->value[0] = '\0';

    Span content = LineContent(line);
    if (content.Length() == 0) {
        out->kind = OVERRIDE_BLANK;
        return;
    }
    if (*content.begin == '[') {
        out->kind = OVERRIDE_HEADER;
        out->section = SectionOfHeader(content);
        return;
    }
    const char *equals = (const char *)memchr(content.begin, '=', content.Length());
    if (!equals) {
        out->kind = OVERRIDE_NO_EQUALS;
        return;
    }
    Span key = {content.begin, equals};
    key.TrimRight();
    if (key.Length() == 0) {
        out->kind = OVERRIDE_NO_KEY;
        return;
    }
    Span value = {equals + 1, content.end};
    value.TrimLeft();
    out->kind = OVERRIDE_ENTRY;
    key.CopyTo(out->key);
    value.CopyTo(out->value);
}

// ---- the older settings files ----------------------------------------------------------

bool RenameOldSectionHeader(char *line)
{
    static const char Old16[] = "[vqel]", New16[] = "[qel] ";
    static const char Old32[] = "[vqelw]", New32[] = "[qelw] ";
    const size_t n16 = sizeof Old16 - 1, n32 = sizeof Old32 - 1;

    size_t length = strlen(line);
    if (length < n16)
        return false;
    for (size_t p = 0; p + n16 <= length; p++) {
        if (AsciiStartsWithLower(line + p, Old16, n16)) {
            memcpy(line + p, New16, n16);
            return true;
        }
        if (p + n32 <= length && AsciiStartsWithLower(line + p, Old32, n32)) {
            memcpy(line + p, New32, n32);
            return true;
        }
    }
    return false;
}
