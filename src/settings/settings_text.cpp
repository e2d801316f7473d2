#include "settings/settings_text.h"
#include <stdio.h>
#include <string.h>
#include "common/text.h"

int32_t SwitchValue(const char *text)
{
    return text[0] == 'o' && text[1] == 'n' && text[2] == '\0';
}

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int32_t ParseIniNumber(const char *text)
{
    bool negative = *text == '-';
    if (negative || *text == '+')
        text++;
    uint32_t value = 0;
    for (; IsDigit(*text); text++)
        value = value * 10 + (uint32_t)(*text - '0');
    return (int32_t)(negative ? 0u - value : value);
}

// A decimal number after any blanks, kept to its low 8 bits as it is read (so no length
// of digits can overflow).
static uint32_t ColorComponent(const char *p)
{
    while (*p == ' ')
        p++;
    uint32_t value = 0;
    for (; IsDigit(*p); p++)
        value = (value * 10 + (uint32_t)(*p - '0')) & 0xFF;
    return value;
}

// The first blank after the first character of p, or null when the text ends first.
static const char *NextBlank(const char *p)
{
    if (*p == '\0')
        return NULL;
    return strchr(p + 1, ' ');
}

uint32_t ParseColor(const char *text)
{
    uint32_t red = ColorComponent(text), green = 0, blue = 0;
    const char *p = NextBlank(text);
    if (p) {
        green = ColorComponent(p);
        p = NextBlank(p);
        if (p)
            blue = ColorComponent(p);
    }
    return red | (green << 8) | (blue << 16);
}

void FormatColor(char *text, uint32_t value)
{
    snprintf(text, COLOR_TEXT_SIZE, "%u %u %u", (unsigned)(value & 0xFF),
             (unsigned)((value >> 8) & 0xFF), (unsigned)((value >> 16) & 0xFF));
}

bool CutAtLastBackslash(char *text)
{
    char *slash = strrchr(text, '\\');
    if (!slash)
        return false;
    *slash = '\0';
    return true;
}

void JoinRingPath(char *out, size_t size, const char *dir, const char *fileName)
{
    const char *separator = strlen(dir) == ROOT_DIR_LENGTH ? "" : "\\";
    snprintf(out, size, "%s%s%s", dir, separator, fileName);
}

bool DirectoryOfPath(char *out, size_t size, const char *path)
{
    const char *slash = path ? strrchr(path, '\\') : NULL;
    if (!slash)
        return false;
    // a root keeps its backslash: c:\ rather than c:
    size_t n = (size_t)(slash - path);
    if (n > 0 && path[n - 1] == ':')
        n++;
    if (n >= size)
        n = size - 1;
    memcpy(out, path, n);
    out[n] = '\0';
    return true;
}

void HelpPathPrefix(char *out, size_t size, const char *dir)
{
    size_t n = strlen(dir);
    const char *separator = (n == 0 || dir[n - 1] == '\\') ? "" : "\\";
    snprintf(out, size, "%s%s", dir, separator);
}
