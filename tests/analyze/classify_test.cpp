// Reading a text stream line by line for an armour header, and an armoured message's body
// for its first packet. The streams are files opened in binary mode, so every byte written
// is a byte read (the exports' text mode is in export_test.cpp).
#include <string>
#include <gtest/gtest.h>
#include "qelw2x_32.h"
#include "analyze/analyze.h"
#include "temp_dir.h"

// The armour lines end in their line feeds, so a case can put text before or after one and the
// header stays a line of its own.
static const std::string Message = "-----BEGIN QEL MESSAGE-----\n";
static const std::string Signed = "-----BEGIN QEL SIGNED MESSAGE-----\n";
static const std::string KeyBlock = "-----BEGIN QEL PUBLIC KEY BLOCK-----\n";
static const std::string Body = "hQEMA1x2eXo8AQf/\n";  // first byte 0x85

// Each case writes its text to a file in the fixture's temporary directory and hands the open
// stream to the function under test.
class StreamTest : public ::testing::Test {
protected:
    // Runs fn over a binary stream of the text and closes it.
    template <typename Fn>
    int Over(const std::string &text, Fn fn)
    {
        // Binary mode keeps carriage returns, NUL bytes and byte 26 as they are, so these cases
        // see every byte they wrote.
        FILE *stream = fopen(dir.Write("stream.txt", text).c_str(), "rb");
        if (!stream) {
            ADD_FAILURE() << "cannot open the stream";
            // A failed open is reported here, and fn is never run on a null stream.
            return -99;
        }
        // The result is taken before the close, so the function's answer comes back unchanged.
        int result = fn(stream);
        fclose(stream);
        return result;
    }
    TempDir dir;
};

TEST_F(StreamTest, LinesArriveInPiecesOf249)
{
    std::string text = std::string(600, 'x') + "\nshort\n" + "last";
    // 600 x's and their line feed are 601 bytes: 249 + 249 leave 103, the last 102 x's with the
    // line feed; then "short\n" comes whole as 6.
    const size_t lengths[] = {249, 249, 103, 6};  // the third piece ends with the line feed
    Over(text, [&](FILE *stream) {
        LinePiece piece;
        for (size_t n : lengths) {
            EXPECT_TRUE(ReadLinePiece(stream, &piece));
            EXPECT_EQ(piece.length, n);
            // Each piece is terminated just past its length, though the length, not the
            // terminator, bounds it.
            EXPECT_EQ(piece.text[n], '\0');
        }
        // A line that the file ends before its line feed still fills the piece while the call
        // reports false, so a caller must read the piece before stopping.
        EXPECT_FALSE(ReadLinePiece(stream, &piece)) << "the last line meets the end of the file";
        EXPECT_EQ(std::string(piece.text, piece.length), "last");
        // Once the file is spent, the call gives false with an empty piece.
        EXPECT_FALSE(ReadLinePiece(stream, &piece));
        EXPECT_EQ(piece.length, 0u);
        return 0;
    });
    Over(std::string("a\0b\n", 4), [](FILE *stream) {
        LinePiece piece;
        EXPECT_TRUE(ReadLinePiece(stream, &piece));
        // The length carries the bytes past a NUL, where a string search would stop.
        EXPECT_EQ(std::string(piece.text, piece.length), std::string("a\0b\n", 4)) << "NUL bytes are kept";
        return 0;
    });
}

// One stream and the result it must give; name labels the failures through SCOPED_TRACE.
struct StreamCase {
    const char *name;
    std::string text;
    int expected;
};

// Only a line that begins with a whole header counts, whatever follows it on that line; a byte
// above 127 on an earlier line ends the search with nothing, even 9000 bytes into a line or behind
// a NUL. Pieces are judged apart: 249 x's fill one piece, so the header opens the next and is
// found, while 240 x's split the header across two pieces. A last line without its line feed does
// not count.
static const StreamCase TextCases[] = {
    {"plain text", "Dear Bob,\nsee you at eight.\n", QEL_ANALYZE_NOTHING},
    {"empty", "", QEL_ANALYZE_NOTHING},
    {"signed message first", Signed + "Hello\n", QEL_ANALYZE_SIGNED},
    {"key block on the third line", "line one\nline two\n" + KeyBlock + "\nmQCN\n", QEL_ANALYZE_KEY},
    {"message", Message + "Version: 1.0\n\n" + Body, QEL_ANALYZE_ENCRYPTED},
    {"message in parts", "-----BEGIN QEL MESSAGE, PART 01/02-----\n\n" + Body, QEL_ANALYZE_ENCRYPTED},
    {"the first header wins", Signed + KeyBlock, QEL_ANALYZE_SIGNED},
    {"header with more behind it", "-----BEGIN QEL PUBLIC KEY BLOCK-----xyz\n", QEL_ANALYZE_KEY},
    {"header with bytes above 127 behind it", "-----BEGIN QEL SIGNED MESSAGE-----\xE9\n", QEL_ANALYZE_SIGNED},
    {"header with a carriage return", "-----BEGIN QEL SIGNED MESSAGE-----\r\n", QEL_ANALYZE_SIGNED},
    {"small letters", "-----begin qel signed message-----\n", QEL_ANALYZE_NOTHING},
    {"not at the start of the line", " -----BEGIN QEL SIGNED MESSAGE-----\n", QEL_ANALYZE_NOTHING},
    {"a dash short", "-----BEGIN QEL SIGNED MESSAGE----\n", QEL_ANALYZE_NOTHING},
    {"a byte above 127 before the header", "Gr\xFC\xDF" "e\n" + Signed, QEL_ANALYZE_NOTHING},
    {"a byte above 127 after the header", Signed + "Gr\xFC\xDF" "e\n", QEL_ANALYZE_SIGNED},
    {"header as the last line with no line feed", "text\n-----BEGIN QEL SIGNED MESSAGE-----", QEL_ANALYZE_NOTHING},
    {"header as the last line", "text\n" + Signed, QEL_ANALYZE_SIGNED},
    {"a long line before the header", std::string(10000, 'a') + "\n" + KeyBlock, QEL_ANALYZE_KEY},
    {"a byte above 127 far into a long line", std::string(9000, 'a') + "\xA0\n" + KeyBlock, QEL_ANALYZE_NOTHING},
    // a piece of a long line is examined as a line of its own
    {"a header starting a later piece", std::string(249, 'x') + Signed, QEL_ANALYZE_SIGNED},
    {"a header straddling two pieces", std::string(240, 'x') + Signed, QEL_ANALYZE_NOTHING},
    {"NUL bytes in a line", std::string("a\0b\0\n", 5) + Signed, QEL_ANALYZE_SIGNED},
    {"a NUL byte before the header", std::string("\0", 1) + Signed, QEL_ANALYZE_NOTHING},
    {"a byte above 127 behind a NUL byte", std::string("ab\0\xE9\n", 5) + Signed, QEL_ANALYZE_NOTHING},
};

// Over hands AnalyzeTextStream the stream directly; each case's name comes with any failure.
TEST_F(StreamTest, TextStreamFindsTheFirstArmourHeader)
{
    for (const StreamCase &c : TextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Over(c.text, AnalyzeTextStream), c.expected);
    }
}

// What follows a "-----BEGIN QEL MESSAGE" line.
static const StreamCase BodyCases[] = {
    {"header lines, blank line, body", "Version: 1.0\nComment: x\n\n" + Body, QEL_ANALYZE_ENCRYPTED},
    {"no header lines", "\n" + Body, QEL_ANALYZE_ENCRYPTED},
    {"conventionally encrypted", "\npgAAAAAA\n", QEL_ANALYZE_ENCRYPTED},
    {"signature first", "\niQCVAwUB\n", QEL_ANALYZE_SIGNED},
    {"compressed first", "\nowEBAAAA\n", QEL_ANALYZE_SIGNED},
    {"public key first", "\nmQCNAzAA\n", QEL_ANALYZE_KEY},
    {"secret key first", "\nlQHBAzAA\n", QEL_ANALYZE_KEY},
    {"user ID first", "\ntAVBbGlj\n", QEL_ANALYZE_NOTHING},
    {"top bit clear", "\nSGVsbG8h\n", QEL_ANALYZE_NOTHING},
    {"padded", "\nhQ==\n", QEL_ANALYZE_ENCRYPTED},
    {"padded, quoted", "\nhQ=3D=3D\n", QEL_ANALYZE_ENCRYPTED},
    {"blank line of blanks and tabs", "Version: 1.0\n \t  \n" + Body, QEL_ANALYZE_ENCRYPTED},
    {"blank line of a carriage return", "Version: 1.0\n\r\n" + Body, QEL_ANALYZE_ENCRYPTED},
    {"blank line of vertical tab and form feed", "Version: 1.0\n\v\f\n" + Body, QEL_ANALYZE_ENCRYPTED},
    // its first piece ends the header lines and its second is taken for the body
    {"a blank line longer than a piece", "Version: 1.0\n" + std::string(600, ' ') + "\n" + Body,
     QEL_ANALYZE_NOTHING},
    {"body with a carriage return", "\nhQEM\r\n", QEL_ANALYZE_NOTHING},
    {"invalid character", "\nhQE!MA1x\n", QEL_ANALYZE_NOTHING},
    {"padding in the middle", "\nhQ==hQEM\n", QEL_ANALYZE_NOTHING},
    {"empty body line", "\n\n", QEL_ANALYZE_NOTHING},
    {"no blank line", "Version: 1.0\n" + Body, QEL_ANALYZE_NOTHING},
    {"nothing after the header", "", QEL_ANALYZE_NOTHING},
    {"end after the blank line", "Version: 1.0\n\n", QEL_ANALYZE_NOTHING},
    {"body line without a line feed", "\nhQEMA1x2", QEL_ANALYZE_NOTHING},
    {"body line longer than a piece", "\n" + std::string(252, 'h') + "\n", QEL_ANALYZE_NOTHING},
};

// Header lines run up to a blank line of blanks, tabs, carriage returns, vertical tabs or form
// feeds; the next line must then decode whole, with its line feed. A 600-blank line ends the
// header lines with its first piece, and its second piece of blanks is refused as the body, as is
// a 252-character body line cut at 249.
TEST_F(StreamTest, ArmouredBodyGivesItsFirstPacket)
{
    for (const StreamCase &c : BodyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Over(c.text, ClassifyArmouredBody), c.expected);
        // The same text behind a message header must give the same answer when the whole stream is
        // searched from the top.
        EXPECT_EQ(Over(Message + c.text, AnalyzeTextStream), c.expected) << "behind the header";
    }
}
