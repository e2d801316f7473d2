// The packet headers of the open keyring, read where they lie: the tag byte's two forms, the
// lengths, the one-packet look-ahead and the bodies kept in part. Inline: the reader reads
// several packets a key, nearly always whole in the block in hand. Internal to the reader.
#ifndef QEL_KEYRING_PACKET_HEADER_H
#define QEL_KEYRING_PACKET_HEADER_H

#include <stdint.h>
#include <string.h>
#include "keyring/packet_stream.h"
#include "keyring/reader.h"

// A tag byte with both top bits set begins a header of the newer form: the type is its low
// six bits, and one, two or five length bytes follow. Any other tag is of the older form,
// read as keyrings have always been read: the type is bits 2 to 5 (bits 6 and 7 are not
// looked at) and the length form bits 0 and 1. Keys of versions 2 and 3 are written in the
// older form; keys of later versions, which are passed over, often in the newer one.
// (The file analysis has a reading of its own: there a tag of the newer form must not pass
// for a known type.)
enum { NEW_FORM_BITS = 0xC0, NEW_FORM_TYPE = 0x3F, OLD_FORM_TYPE = 0x3C, OLD_FORM_LENGTH = 3 };

// The newer form's first length byte: below 192 it is the length; 192 to 223 begin a
// two-byte length; 255 comes before a four-byte length; 224 to 254 begin a partial length,
// which key material never uses.
enum { NEW_LENGTH_TWO_BYTES = 192, NEW_LENGTH_PARTIAL = 224, NEW_LENGTH_FOUR_BYTES = 255 };

// What a tag byte says, looked up: the reader takes a tag for every packet and peeks at one
// for most, and one load costs less than telling the forms apart each time.
enum TagLength {
    TAG_LENGTH_1 = 0,      // the older form with one length byte
    TAG_LENGTH_2 = 1,      // two
    TAG_LENGTH_4 = 2,      // four
    TAG_LENGTH_BAD = 3,    // the older form's length form 3, which is not accepted
    TAG_LENGTH_NEWER = 4,  // the newer form: its length is read byte by byte
};
struct TagInfo {
    uint8_t type;
    uint8_t length;        // a TagLength
};
struct TagTable {
    TagInfo tag[256];
    constexpr TagTable() : tag()
    {
        for (int t = 0; t < 256; t++) {
            bool newer = (t & NEW_FORM_BITS) == NEW_FORM_BITS;
            tag[t].type = (uint8_t)(newer ? t & NEW_FORM_TYPE : (t & OLD_FORM_TYPE) >> 2);
            tag[t].length = (uint8_t)(newer ? TAG_LENGTH_NEWER : t & OLD_FORM_LENGTH);
        }
    }
};
extern const TagTable Tags;

inline uint32_t TypeOfTag(int tag)
{
    return Tags.tag[tag].type;
}

// A header of the newer form, or one cut by the end of the block in hand (or of the file),
// taken byte by byte.
int ReadHeaderByBytes(uint32_t *type, uint32_t *length);

// Inlined into every packet read: the header is nearly always of the older form and whole in
// the block in hand.
inline int ReadHeader(uint32_t *type, uint32_t *length)
{
    BlockReader *s = &KeyringStream.in;
    if (BlockInHand(s) < 5)
        return ReadHeaderByBytes(type, length);
    const unsigned char *p = s->data + s->pos;
    TagInfo tag = Tags.tag[p[0]];
    *type = tag.type;
    switch (tag.length) {
    case TAG_LENGTH_1: *length = p[1]; s->pos += 2; return READ_OK;
    case TAG_LENGTH_2: *length = (uint32_t)p[1] << 8 | p[2]; s->pos += 3; return READ_OK;
    case TAG_LENGTH_4: *length = (uint32_t)p[1] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 8 | p[4]; s->pos += 5; return READ_OK;
    case TAG_LENGTH_BAD: s->pos += 1; return READ_BAD_FORM;
    default: return ReadHeaderByBytes(type, length);
    }
}

inline int PeekType(uint32_t *type)
{
    int tag = BlockPeek(&KeyringStream.in);
    if (tag < 0)
        return READ_END;
    *type = TypeOfTag(tag);
    return READ_OK;
}

// Keeps up to `kept` bytes of a body of `length` bytes and passes over the rest; false when
// the file ends inside the body.
inline bool ReadBodyPrefix(uint32_t length, unsigned char *to, uint32_t kept)
{
    BlockReader *s = &KeyringStream.in;
    uint32_t want = length < kept ? length : kept;
    if (length <= BlockInHand(s)) {  // the body is whole in the block in hand
        memcpy(to, s->data + s->pos, want);
        s->pos += length;
        return true;
    }
    return BlockRead(s, to, want) == want && BlockSkip(s, length - want);
}

// A trust packet's body of any length: its first byte kept (0 for an empty body), the rest
// passed over.
int ReadTrustBody(uint32_t length, uint32_t *trust);

// A trust packet's one byte (0 for an empty body; a longer body is passed over). Inlined, as
// a key has several: the usual packet (a one-byte length of 1 or more, and all of it in hand)
// is read in place.
inline int ReadTrustPacket(uint32_t *trust)
{
    BlockReader *s = &KeyringStream.in;
    const unsigned char *p = s->data + s->pos;
    if (BlockInHand(s) >= 5 && Tags.tag[p[0]].length == TAG_LENGTH_1 && p[1] >= 1 && p[1] <= BlockInHand(s) - 2) {
        *trust = p[2];
        s->pos += 2 + p[1];
        return READ_OK;
    }
    uint32_t type, length;
    int r = ReadHeader(&type, &length);
    if (r != READ_OK)
        return r;
    return ReadTrustBody(length, trust);
}

#endif
