// The exported file analysis: opens the file through the retry prompt and hands the
// platform-free classifiers a stream or the bytes read.
//
// A path is passed on to the open as it is, never copied into a buffer of its own, so a
// path of any length names the file it names.
#include "qelw2x_32.h"
#include "analyze/analyze.h"
#include "common/fileopen.h"

// The first byte of the file, or EOF when it cannot be opened or is empty.
static int ReadFirstByte(const char *path)
{
    FILE *stream = OpenFileWithRetry(path, "rb");
    if (!stream)
        return EOF;
    int c = getc(stream);
    fclose(stream);
    return c;
}

extern "C" {

LONG WINAPI Analyze(const char *path)
{
    if (!path)
        return QEL_ANALYZE_CANNOT_READ;
    int first = ReadFirstByte(path);
    if (first == EOF)
        return QEL_ANALYZE_CANNOT_READ;
    if (first & PACKET_TAG_BIT)
        return ClassifyPacketTag((unsigned char)first);

    // text mode: a carriage return and line feed arrive as a line feed, byte 26 ends the data
    FILE *stream = OpenFileWithRetry(path, "rt");
    if (!stream)
        return QEL_ANALYZE_CANNOT_READ;
    int result = AnalyzeTextStream(stream);
    fclose(stream);
    return result;
}

LONG WINAPI IsTextFile(const char *path)
{
    if (!path)
        return 0;
    FILE *stream = OpenFileWithRetry(path, "r");
    if (!stream)
        return 0;
    unsigned char sample[TEXT_SAMPLE_SIZE];
    size_t n = fread(sample, 1, sizeof sample, stream);
    fclose(stream);
    return JudgeText(sample, n) ? 1 : 0;
}

}  // extern "C"
