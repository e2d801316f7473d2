// What the first byte of a binary file or the armour header lines of a text file say the
// file holds.
#include <string.h>
#include "qelw2x_32.h"
#include "analyze/analyze.h"

int ClassifyPacketTag(unsigned char byte)
{
    if (!(byte & PACKET_TAG_BIT))
        return QEL_ANALYZE_NOTHING;
    // The type is bits 2 to 6, on purpose: a tag with bit 6 set (a header of the newer form)
    // reads as type 16 or above and is recognised as nothing. The keyring reader looks at
    // bits 2 to 5 only; each keeps what it has always done.
    switch (byte & 0x7C) {
    case 0x04:              // type 1, public-key encrypted session key
    case 0x24:              // type 9, conventionally encrypted data
        return QEL_ANALYZE_ENCRYPTED;
    case 0x08:              // type 2, signature
    case 0x20:              // type 8, compressed data
        return QEL_ANALYZE_SIGNED;
    case 0x14:              // type 5, secret key
    case 0x18:              // type 6, public key
        return QEL_ANALYZE_KEY;
    default:
        return QEL_ANALYZE_NOTHING;
    }
}

bool ReadLinePiece(FILE *stream, LinePiece *piece)
{
    size_t n = 0;
    bool ended = false;
    while (n < LINE_PIECE_MAX) {
        int c = getc(stream);
        if (c == EOF) {
            ended = true;
            break;
        }
        piece->text[n++] = (char)c;
        if (c == '\n')
            break;
    }
    piece->text[n] = '\0';
    piece->length = n;
    return !ended;
}

static bool StartsWith(const LinePiece &piece, const char *text)
{
    size_t n = strlen(text);
    return piece.length >= n && memcmp(piece.text, text, n) == 0;
}

// Blank, tab, line feed, vertical tab, form feed and carriage return only.
static bool IsBlank(const LinePiece &piece)
{
    for (size_t i = 0; i < piece.length; i++)
        if (!memchr(" \t\n\v\f\r", piece.text[i], 6))
            return false;
    return true;
}

static bool HasByteAbove127(const LinePiece &piece)
{
    for (size_t i = 0; i < piece.length; i++)
        if ((unsigned char)piece.text[i] > 127)
            return true;
    return false;
}

int ClassifyArmouredBody(FILE *stream)
{
    LinePiece piece;
    do {  // the header lines end at a blank line
        if (!ReadLinePiece(stream, &piece))
            return QEL_ANALYZE_NOTHING;
    } while (!IsBlank(piece));

    if (!ReadLinePiece(stream, &piece))
        return QEL_ANALYZE_NOTHING;
    size_t n = piece.length;
    if (n > 0 && piece.text[n - 1] == '\n')
        n--;
    unsigned char bytes[DECODED_LINE_MAX];
    size_t decoded;
    if (!DecodeBase64Line(piece.text, n, bytes, sizeof bytes, &decoded) || decoded == 0)
        return QEL_ANALYZE_NOTHING;
    return ClassifyPacketTag(bytes[0]);
}

enum { BODY_DECIDES = -1 };

// Compared with the start of a line over their whole length, in this order. A message's
// header may go on (a part number follows it in a message sent in parts).
struct ArmourHeader {
    const char *text;
    int result;
};
static const ArmourHeader ArmourHeaders[] = {
    {"-----BEGIN QEL MESSAGE", BODY_DECIDES},
    {"-----BEGIN QEL SIGNED MESSAGE-----", QEL_ANALYZE_SIGNED},
    {"-----BEGIN QEL PUBLIC KEY BLOCK-----", QEL_ANALYZE_KEY},
};

int AnalyzeTextStream(FILE *stream)
{
    LinePiece piece;
    // a piece read together with the end of the file is not examined
    while (ReadLinePiece(stream, &piece)) {
        for (const ArmourHeader &header : ArmourHeaders)
            if (StartsWith(piece, header.text))
                return header.result == BODY_DECIDES ? ClassifyArmouredBody(stream) : header.result;
        if (HasByteAbove127(piece))
            return QEL_ANALYZE_NOTHING;  // not plain text: no armour to look for
    }
    return QEL_ANALYZE_NOTHING;
}
