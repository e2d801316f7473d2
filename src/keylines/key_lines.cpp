// Building the key lists' lines by hand, within their buffers: a fill writes two lines for
// every user ID of a keyring, so no printf.
#include <string.h>
#include "qelw2x_32.h"
#include "keylines/key_lines.h"

namespace {

// Appends to a line, cutting what does not fit; the line stays terminated.
struct LineWriter {
    char *line;
    size_t length;

    explicit LineWriter(char *to) : line(to), length(0) { line[0] = '\0'; }

    void Append(const char *text, size_t n)
    {
        size_t room = LIST_LINE_SIZE - 1 - length;
        if (n > room)
            n = room;
        memcpy(line + length, text, n);
        length += n;
        line[length] = '\0';
    }
    // A text from a buffer of `size` bytes: read up to its terminator or the buffer's end.
    void Field(const char *text, size_t size) { Append(text, strnlen(text, size - 1)); }
    void Char(char c) { Append(&c, 1); }
    void Number(int32_t value)
    {
        char digits[12];
        size_t i = sizeof digits;
        uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
        do {
            digits[--i] = (char)('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0)
            digits[--i] = '-';
        Append(digits + i, sizeof digits - i);
    }
};

const size_t LABEL_SIZE = sizeof "groupx";
static_assert(KEY_ID_LENGTH < QEL_KEY_ID_TEXT_SIZE, "a key ID and its terminator fit a key ID text");

}  // namespace

void FormatFirstKeyLines(const KeyLineFields &key, char *details, char *shortLine)
{
    LineWriter d(details);
    d.Field(key.keyId, QEL_KEY_ID_TEXT_SIZE);
    d.Char('\t');
    d.Number(key.bits);
    d.Char('\t');
    d.Field(key.created, QEL_DATE_TEXT_SIZE);
    d.Char('\t');
    d.Field(key.usage, QEL_USAGE_TEXT_SIZE);
    d.Char(' ');
    d.Field(key.status, QEL_STATUS_TEXT_SIZE);
    d.Char('\t');
    d.Field(key.userId, QEL_USER_ID_TEXT_SIZE);
    d.Char('\t');
    d.Field(key.expiry, QEL_DATE_TEXT_SIZE);

    LineWriter s(shortLine);
    s.Field(key.usage, QEL_USAGE_TEXT_SIZE);
    s.Char(' ');
    s.Field(key.status, QEL_STATUS_TEXT_SIZE);
    s.Char('\t');
    s.Field(key.userId, QEL_USER_ID_TEXT_SIZE);
    s.Char('\t');
    s.Field(key.keyId, QEL_KEY_ID_TEXT_SIZE);
}

void FormatContinuationLines(const KeyLineFields &key, char *details, char *shortLine)
{
    LineWriter d(details);
    d.Append("\t\t\t\t", COLUMN_USER_ID);  // the tabs before the user ID column
    d.Field(key.userId, QEL_USER_ID_TEXT_SIZE);

    LineWriter s(shortLine);
    s.Char('\t');
    s.Field(key.userId, QEL_USER_ID_TEXT_SIZE);
    s.Char('\t');
    s.Field(key.keyId, QEL_KEY_ID_TEXT_SIZE);
}

void FormatGroupLines(const char *name, bool holdsOldKey, char *details, char *shortLine)
{
    // the label's last character tells whether the group holds old keys
    const char *label = holdsOldKey ? "groupx" : "group ";
    LineWriter d(details);
    d.Append("\t\t\t", COLUMN_TYPE);  // the label stands in the type column
    d.Field(label, LABEL_SIZE);
    d.Char('\t');
    d.Field(name, LIST_LINE_SIZE);

    LineWriter s(shortLine);
    s.Field(label, LABEL_SIZE);
    s.Char('\t');
    s.Field(name, LIST_LINE_SIZE);
}

// The headers name the columns the way the lines fill them: "Type" and two blanks over usage
// and status.
void FormatDetailsHeader(char *line)
{
    static const char Header[] = "Key ID\tbits\tCreated\tType  \tUser ID";
    LineWriter(line).Append(Header, sizeof Header - 1);
}

void FormatShortHeader(char *line)
{
    static const char Header[] = "Type  \tUser ID";
    LineWriter(line).Append(Header, sizeof Header - 1);
}

void SplitChosenKeyLine(const char *line, size_t length, char *keyId, char *userId)
{
    size_t end = strnlen(line, length);
    size_t n = end < (size_t)KEY_ID_LENGTH ? end : (size_t)KEY_ID_LENGTH;
    memcpy(keyId, line, n);
    keyId[n] = '\0';

    size_t i = 0;
    for (int tabs = 0; tabs < COLUMN_USER_ID && i < end; i++)
        if (line[i] == '\t')
            tabs++;
    LineWriter(userId).Append(line + i, end - i);
}
