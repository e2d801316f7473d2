// File type analysis: what a file holds (an encrypted or signed message, a key, nothing
// known) and whether it is plain text. Platform-free: the callers open the files (through
// OpenFileWithRetry) and hand over stdio streams or bytes, so this also builds natively.
//
// Analyze's order: open "rb", take the first byte and close; a byte with its top bit set is
// a packet tag (ClassifyPacketTag); any other first byte means the file is read again in
// text mode ("rt") and AnalyzeTextStream looks for an armour header line. IsTextFile's order:
// open "r", read up to TEXT_SAMPLE_SIZE bytes, close, JudgeText.
//
// Results are the QEL_ANALYZE_* codes of the public header.
#ifndef QEL_ANALYZE_ANALYZE_H
#define QEL_ANALYZE_ANALYZE_H

#include <stddef.h>
#include <stdio.h>

enum {
    LINE_PIECE_MAX = 249,     // characters of one line read at a time; a longer line
                              // arrives in pieces, each examined as a line
    DECODED_LINE_MAX = 187,   // room for the bytes of one decoded piece (249 / 4 * 3 = 186)
    TEXT_SAMPLE_SIZE = 512,   // bytes IsTextFile looks at
    FORMAT_SIGNATURE_COUNT = 10,
    PACKET_TAG_BIT = 0x80,    // set in the first byte of every packet
};

// The result for a first byte: a packet tag's type (bits 2 to 6) decides; a byte with its
// top bit clear is no packet tag and gives QEL_ANALYZE_NOTHING.
int ClassifyPacketTag(unsigned char byte);

// One piece of a line: up to LINE_PIECE_MAX bytes, ending at (and holding) a line feed when
// one came in time. NUL bytes are kept; length counts every byte read.
struct LinePiece {
    char text[LINE_PIECE_MAX + 1];  // the bytes read, then a NUL
    size_t length;
};

// Reads the next piece. false when the end of the file (or a read error) was met during
// this read: the piece may then hold bytes, but a caller does not examine them.
bool ReadLinePiece(FILE *stream, LinePiece *piece);

// Decodes one line of Base64 (no line feed) into out, writing nothing beyond outSize bytes.
// true with *decoded set on success (an empty line decodes to no bytes); false for an
// invalid character, a group cut short, padding anywhere but at the very end, padding with
// bits set under it, or output that would not fit.
bool DecodeBase64Line(const char *line, size_t n, unsigned char *out, size_t outSize, size_t *decoded);

// Classifies an armoured message from the stream standing just behind its
// "-----BEGIN QEL MESSAGE" line: the first byte of the body's first line decides.
// Any damage (no blank line, bad Base64, an early end) gives QEL_ANALYZE_NOTHING.
int ClassifyArmouredBody(FILE *stream);

// Looks for an armour header line in a text stream, from its current position. Leaves the
// stream open.
int AnalyzeTextStream(FILE *stream);

// A well-known archive or image format that IsTextFile rules out.
struct FormatSignature {
    const char *name;
    const char *extension;
    const char *lead;      // the leading bytes (unused when match is set)
    size_t leadLength;
    bool (*match)(const unsigned char *bytes, size_t n);  // for a pattern with gaps
};
extern const FormatSignature FormatSignatures[FORMAT_SIGNATURE_COUNT];

// The row of the first signature the n bytes match, or -1. Bytes beyond n never match.
int MatchFormatSignature(const unsigned char *bytes, size_t n);

// true when the n bytes sampled from a file look like plain text: no known format, no
// control byte other than 7 to 13, and fewer than n / 4 bytes above 127.
bool JudgeText(const unsigned char *bytes, size_t n);

#endif
