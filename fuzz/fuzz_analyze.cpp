// Runs the input through the file type analysis and checks what comes out:
//  - the line reader over a memory stream: pieces of 1 to 249 bytes, a line feed only at a
//    piece's end, and together exactly the input;
//  - the Base64 line decoder, on the input's first line (as the armoured body reader passes
//    it) and on the whole input in a buffer of exactly the size its groups need: a line
//    that decodes encodes back to itself (padding written plainly), and a buffer one byte
//    short refuses it;
//  - the text-stream classifier: a result of 0 to 3, and not 0 only when the input holds an
//    armour header;
//  - the text judge on the first 512 bytes: a signature row that really matches, and text
//    only without a match, without control bytes and with few bytes above 127.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "analyze/analyze.h"
#include "fuzz_input.h"
#include "qelw2x_32.h"

// A stream over an exact-size copy of the bytes, so that a read past the end shows.
class MemoryStream {
public:
    MemoryStream(const uint8_t *data, size_t size) : copy_(data, data + size)
    {
        stream_ = size ? fmemopen(copy_.data(), size, "rb") : fopen("/dev/null", "rb");
        FUZZ_CHECK(stream_ != NULL, "no memory stream");
    }
    ~MemoryStream() { fclose(stream_); }
    FILE *get() const { return stream_; }

private:
    std::vector<char> copy_;
    FILE *stream_;
};

static void CheckPieces(const uint8_t *data, size_t size)
{
    MemoryStream in(data, size);
    std::string all;
    LinePiece piece;
    bool more;
    do {
        memset(piece.text, 0x7F, sizeof piece.text);
        more = ReadLinePiece(in.get(), &piece);
        FUZZ_CHECK(piece.length <= LINE_PIECE_MAX && piece.text[piece.length] == '\0', "piece of %zu",
                   piece.length);
        FUZZ_CHECK(more ? piece.length > 0 : true, "an empty piece before the end");
        const char *feed = (const char *)memchr(piece.text, '\n', piece.length);
        FUZZ_CHECK(!feed || feed == piece.text + piece.length - 1, "a line feed inside a piece");
        FUZZ_CHECK(!more || feed || piece.length == LINE_PIECE_MAX, "a short piece without a line feed");
        all.append(piece.text, piece.length);
    } while (more);
    FUZZ_CHECK(all.size() == size && memcmp(all.data(), data, size) == 0, "the pieces are not the input");
}

static std::string Encode(const unsigned char *bytes, size_t n)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < n; i += 3) {
        unsigned v = bytes[i] << 16 | (i + 1 < n ? bytes[i + 1] << 8 : 0) | (i + 2 < n ? bytes[i + 2] : 0);
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += i + 1 < n ? alphabet[v >> 6 & 63] : '=';
        out += i + 2 < n ? alphabet[v & 63] : '=';
    }
    return out;
}

static std::string WithPlainPadding(std::string line)
{
    for (size_t at; (at = line.find("=3D")) != std::string::npos;)
        line.replace(at, 3, "=");
    return line;
}

// Decodes into a heap buffer of exactly outSize bytes; the bytes when it succeeds.
static bool Decode(const char *line, size_t n, size_t outSize, std::vector<unsigned char> *bytes)
{
    unsigned char *out = (unsigned char *)malloc(outSize ? outSize : 1);
    size_t decoded = (size_t)-1;
    bool ok = DecodeBase64Line(line, n, out, outSize, &decoded);
    if (ok) {
        FUZZ_CHECK(decoded <= outSize && decoded <= n / 4 * 3, "%zu bytes from %zu characters", decoded, n);
        bytes->assign(out, out + decoded);
    }
    free(out);
    return ok;
}

static void CheckDecode(const char *line, size_t n, size_t outSize)
{
    std::vector<unsigned char> bytes;
    if (!Decode(line, n, outSize, &bytes))
        return;
    std::string plain = WithPlainPadding(std::string(line, n));
    FUZZ_CHECK(Encode(bytes.data(), bytes.size()) == plain, "'%s' does not encode back", plain.c_str());
    if (!bytes.empty())
        FUZZ_CHECK(!Decode(line, n, bytes.size() - 1, &bytes), "decoded into a buffer too small");
}

static void CheckDecoder(const uint8_t *data, size_t size)
{
    const char *line = (const char *)data;
    size_t n = 0;  // the first line, as the armoured body reader passes it
    while (n < size && n < LINE_PIECE_MAX && line[n] != '\n')
        n++;
    CheckDecode(line, n, DECODED_LINE_MAX);
    CheckDecode(line, size, size / 4 * 3);
}

static bool Holds(const uint8_t *data, size_t size, const char *text)
{
    return memmem(data, size, text, strlen(text)) != NULL;
}

static void CheckTextStream(const uint8_t *data, size_t size)
{
    int result;
    {
        MemoryStream in(data, size);
        result = AnalyzeTextStream(in.get());
    }
    FUZZ_CHECK(result >= QEL_ANALYZE_NOTHING && result <= QEL_ANALYZE_KEY, "result %d", result);
    FUZZ_CHECK(result == QEL_ANALYZE_NOTHING || Holds(data, size, "-----BEGIN QEL MESSAGE") ||
                   Holds(data, size, "-----BEGIN QEL SIGNED MESSAGE-----") ||
                   Holds(data, size, "-----BEGIN QEL PUBLIC KEY BLOCK-----"),
               "result %d without an armour header", result);

    MemoryStream in(data, size);
    result = ClassifyArmouredBody(in.get());
    FUZZ_CHECK(result >= QEL_ANALYZE_NOTHING && result <= QEL_ANALYZE_KEY, "body result %d", result);
}

static void CheckTextJudge(const uint8_t *data, size_t size)
{
    size_t n = size < TEXT_SAMPLE_SIZE ? size : TEXT_SAMPLE_SIZE;
    int row = MatchFormatSignature(data, n);
    FUZZ_CHECK(row >= -1 && row < FORMAT_SIGNATURE_COUNT, "row %d", row);
    if (row >= 0) {
        const FormatSignature &s = FormatSignatures[row];
        FUZZ_CHECK(s.match ? s.match(data, n) : n >= s.leadLength && memcmp(data, s.lead, s.leadLength) == 0,
                   "row %d does not match", row);
    }
    if (!JudgeText(data, n))
        return;
    size_t above127 = 0;
    for (size_t i = 0; i < n; i++) {
        FUZZ_CHECK(data[i] >= 7 && !(data[i] > 13 && data[i] < 32), "text with byte %d", data[i]);
        above127 += data[i] > 127;
    }
    FUZZ_CHECK(row == -1 && above127 < n / 4, "text with row %d, %zu of %zu above 127", row, above127, n);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CheckPieces(data, size);
    CheckDecoder(data, size);
    CheckTextStream(data, size);
    CheckTextJudge(data, size);
    return 0;
}
