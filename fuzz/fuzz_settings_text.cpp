// The text forms of the settings file on any input: colours, numbers and switches as the
// profile functions hand them over, and the paths made from a directory of any length.
// Checks that a colour survives its own text form, that made paths always fit their
// buffers, and (under the sanitizers) that nothing reads or writes outside a buffer.
#include <string.h>
#include <string>
#include "fuzz_input.h"
#include "common/ascii.h"
#include "settings/settings_text.h"

static void Require(bool condition, const char *what)
{
    if (!condition) {
        fprintf(stderr, "check failed: %s\n", what);
        abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const size_t bufferSize = 1 + in.Byte();          // 1 to 256 bytes
    size_t n;
    const uint8_t *rest = in.Rest(&n);
    std::string text((const char *)rest, n);
    text = text.c_str();                               // up to the first NUL, as a value is

    uint32_t color = ParseColor(text.c_str());
    Require(color <= 0xFFFFFF, "a colour has three bytes");
    char formatted[COLOR_TEXT_SIZE];
    FormatColor(formatted, color);
    Require(ParseColor(formatted) == color, "a colour reads back from its text");
    ParseIniNumber(text.c_str());
    SwitchValue(text.c_str());

    // the made paths, in buffers exactly as large as the fuzzer says
    std::string copy = text;
    AsciiLowerInPlace(&copy[0]);
    for (char c : copy)
        Require(!(c >= 'A' && c <= 'Z'), "lower case");
    char *out = new char[bufferSize];
    JoinRingPath(out, bufferSize, text.c_str(), "pubring.pubkr");
    Require(strlen(out) < bufferSize, "ring path fits");
    if (DirectoryOfPath(out, bufferSize, text.c_str()))
        Require(strlen(out) < bufferSize, "directory fits");
    HelpPathPrefix(out, bufferSize, text.c_str());
    Require(strlen(out) < bufferSize, "help prefix fits");
    delete[] out;
    std::string cut = text;
    CutAtLastBackslash(&cut[0]);
    return 0;
}
