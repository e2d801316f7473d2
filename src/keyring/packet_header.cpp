// The packet headers read byte by byte: the newer form's lengths, and headers cut by the
// end of the block in hand.
#include "keyring/packet_header.h"

constexpr TagTable Tags;

// `count` length bytes, most significant first.
static int ReadLengthBytes(int count, uint32_t *length)
{
    uint32_t value = 0;
    for (int i = 0; i < count; i++) {
        int b = BlockGet(&KeyringStream.in);
        if (b < 0)
            return READ_BAD_LENGTH;
        value = (value << 8) | (uint32_t)b;
    }
    *length = value;
    return READ_OK;
}

// The length of a header of the newer form. A partial length reads as a length form that is
// not accepted: it ends the reading as damage does.
static int ReadNewFormLength(uint32_t *length)
{
    int first = BlockGet(&KeyringStream.in);
    if (first < 0)
        return READ_BAD_LENGTH;
    if (first < NEW_LENGTH_TWO_BYTES) {
        *length = (uint32_t)first;
        return READ_OK;
    }
    if (first < NEW_LENGTH_PARTIAL) {
        int second = BlockGet(&KeyringStream.in);
        if (second < 0)
            return READ_BAD_LENGTH;
        *length = ((uint32_t)(first - NEW_LENGTH_TWO_BYTES) << 8) + (uint32_t)second + NEW_LENGTH_TWO_BYTES;
        return READ_OK;
    }
    if (first == NEW_LENGTH_FOUR_BYTES)
        return ReadLengthBytes(4, length);
    return READ_BAD_FORM;
}

int ReadHeaderByBytes(uint32_t *type, uint32_t *length)
{
    int tag = BlockGet(&KeyringStream.in);
    if (tag < 0)
        return READ_END;
    *type = TypeOfTag(tag);
    switch (Tags.tag[tag].length) {
    case TAG_LENGTH_1: return ReadLengthBytes(1, length);
    case TAG_LENGTH_2: return ReadLengthBytes(2, length);
    case TAG_LENGTH_4: return ReadLengthBytes(4, length);
    case TAG_LENGTH_BAD: return READ_BAD_FORM;
    default: return ReadNewFormLength(length);
    }
}

int ReadTrustBody(uint32_t length, uint32_t *trust)
{
    unsigned char byte = 0;
    if (!ReadBodyPrefix(length, &byte, 1))
        return READ_END;
    *trust = byte;
    return READ_OK;
}

// ---- for tests only: a header and the look-ahead on their own ----

int ReadPacketHeader(uint32_t *type, uint32_t *length)
{
    return ReadHeader(type, length);
}

int PeekPacketType(uint32_t *type)
{
    return PeekType(type);
}
