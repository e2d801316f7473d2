// Group records: the bounded reader, the writer, definitions built in memory, and the
// member a line pair is stored as.
#include <stdlib.h>
#include <string.h>
#include "common/alloc.h"
#include "groupfile/group_file.h"
#include "keylines/line_columns.h"

// ---- reading ----

void GroupReaderFromStream(GroupReader *reader, FILE *stream)
{
    // The stream is read in blocks through the reader's own buffer, and the state starts at
    // GROUP_READ_RECORD so that the first ReadGroupRec reads.
    BlockReaderOnStream(&reader->in, stream, reader->block, sizeof reader->block);
    reader->state = GROUP_READ_RECORD;
}

void GroupReaderFromMemory(GroupReader *reader, const void *bytes, size_t size)
{
    BlockReaderOnBytes(&reader->in, bytes, size);
    reader->state = GROUP_READ_RECORD;
}

int32_t GroupRecLengthAt(const unsigned char *p)
{
    // The bytes are little-endian and pass through int16_t. Bytes 0x00 0x80 give -32768, which
    // GroupRecLengthValid rejects.
    return (int16_t)(uint16_t)(p[0] | p[1] << 8);
}

bool GroupRecLengthValid(int32_t length)
{
    // 5 is a record with an empty text (four header bytes and the terminator). 356 fills the
    // GroupRec buffer.
    return length >= GROUP_REC_MIN_LENGTH && length <= GROUP_REC_SIZE;
}

static GroupRead Stop(GroupReader *reader, GroupRead how)
{
    reader->state = how;
    return how;
}

GroupRead ReadGroupRec(GroupRec *rec, GroupReader *reader)
{
    // Once the end or damage has been met, the same result comes back with nothing read.
    if (reader->state != GROUP_READ_RECORD)
        return reader->state;
    unsigned char *bytes = (unsigned char *)rec;
    size_t got = BlockRead(&reader->in, bytes, GROUP_REC_LENGTH_BYTES);
    // No bytes at all is a clean end unless the block reader failed.
    if (got == 0)
        return Stop(reader, reader->in.failed ? GROUP_READ_DAMAGED : GROUP_READ_END);
    if (got < GROUP_REC_LENGTH_BYTES)
        return Stop(reader, GROUP_READ_DAMAGED);
    int32_t length = GroupRecLengthAt(bytes);
    size_t rest = (size_t)length - GROUP_REC_LENGTH_BYTES;
    // The validity check runs first, so BlockRead only ever gets a rest from 3 (length 5) to 354
    // (length 356).
    if (!GroupRecLengthValid(length) || BlockRead(&reader->in, bytes + GROUP_REC_LENGTH_BYTES, (uint32_t)rest) < rest)
        return Stop(reader, GROUP_READ_DAMAGED);
    // For length 10, bytes[9] becomes the zero, which leaves a text of 5 characters at bytes 4 to
    // 8.
    bytes[length - 1] = '\0';
    return GROUP_READ_RECORD;
}

// ---- writing ----

void SetGroupRec(GroupRec *rec, char kind, char sub, const char *text)
{
    size_t n = strnlen(text, GROUP_TEXT_MAX);
    rec->Kind = kind;
    rec->Sub = sub;
    memcpy(rec->Text, text, n);
    rec->Text[n] = '\0';
    // The length is the text plus 5: a text of 7 characters stores 12 in the low byte and 0 in the
    // high byte.
    rec->Length[0] = (unsigned char)(n + GROUP_REC_MIN_LENGTH);
    rec->Length[1] = (unsigned char)((n + GROUP_REC_MIN_LENGTH) >> 8);
}

size_t GroupRecLength(const GroupRec *rec)
{
    return (size_t)(rec->Length[0] | rec->Length[1] << 8);
}

bool WriteGroupRec(GroupRec *rec, FILE *out)
{
    SetGroupRec(rec, rec->Kind, rec->Sub, rec->Text);
    size_t length = GroupRecLength(rec);
    return fwrite(rec, 1, length, out) == length;
}

void GroupDefStart(GroupDef *def)
{
    memset(def, 0, sizeof *def);
}

bool GroupDefAdd(GroupDef *def, char kind, char sub, const char *text)
{
    if (def->failed)
        return false;
    // The block grows while less than a whole record buffer is free, starting at 1424 bytes and
    // then doubling, so the copy below always fits.
    if (def->size - def->used < GROUP_REC_SIZE) {
        size_t size = def->size ? def->size * 2 : 4 * GROUP_REC_SIZE;
        // If the doubling wrapped, the size would not grow; that counts as no memory.
        unsigned char *bytes = size > def->size ? (unsigned char *)QelRealloc(def->bytes, size) : NULL;
        if (!bytes) {
            // The flag sticks, and later additions refuse. The old bytes stay with the block until
            // GroupDefFree.
            def->failed = true;
            return false;
        }
        def->bytes = bytes;
        def->size = size;
    }
    GroupRec rec;
    SetGroupRec(&rec, kind, sub, text);
    memcpy(def->bytes + def->used, &rec, GroupRecLength(&rec));
    def->used += GroupRecLength(&rec);
    return true;
}

void GroupDefFree(GroupDef *def)
{
    QelFree(def->bytes);
    GroupDefStart(def);
}

// ---- members ----

bool StoredMemberSub(const char *shortLine, char *sub)
{
    ShortLineKind kind = KindOfShortLine(shortLine);
    *sub = kind == SHORT_LINE_GROUP ? GROUP_SUB_GROUP : GROUP_SUB_KEY;
    return kind != SHORT_LINE_BLANK;
}
