/*
 * Reads bytes either from a stdio stream, one caller-supplied block at a time, or from a buffer in
 * memory; data, pos and len frame the bytes in hand, with pos never beyond len. BlockRead and
 * BlockSkip serve from that window and call BlockRefill only once it is used up.
 */
#include <string.h>
#include "common/block_reader.h"

void BlockReaderOnStream(BlockReader *r, FILE *file, unsigned char *block, uint32_t blockSize)
{
    r->file = file;
    r->data = block;
    r->pos = r->len = 0;
    r->failed = false;
    r->block = block;
    r->blockSize = blockSize;
}

void BlockReaderOnBytes(BlockReader *r, const void *bytes, size_t size)
{
    r->file = NULL;
    r->data = (const unsigned char *)bytes;
    r->pos = 0;
    // A buffer longer than UINT32_MAX bytes is cut to that length.
    r->len = size < UINT32_MAX ? (uint32_t)size : UINT32_MAX;
    r->failed = false;
    r->block = NULL;
    r->blockSize = 0;
}

bool BlockRefill(BlockReader *r)
{
    // Unread bytes in hand mean no read happens.
    if (r->pos < r->len)
        return true;
    if (!r->file || r->failed)
        return false;
    size_t n = fread(r->block, 1, r->blockSize, r->file);
    // A read error is sticky: later refills fail, but the bytes read along with it are still
    // served.
    if (n < r->blockSize && ferror(r->file))
        r->failed = true;
    r->data = r->block;
    r->pos = 0;
    r->len = (uint32_t)n;
    return n > 0;
}

uint32_t BlockRead(BlockReader *r, void *to, uint32_t n)
{
    if (n == 0)
        return 0;  // (the bytes given may be none at all, at a null address)
    // pos never exceeds len, so this difference cannot wrap.
    if (n <= r->len - r->pos) {  // the usual case: all of it is in hand
        memcpy(to, r->data + r->pos, n);
        r->pos += n;
        return n;
    }
    unsigned char *out = (unsigned char *)to;
    uint32_t done = 0;
    while (done < n && BlockRefill(r)) {
        uint32_t take = r->len - r->pos;
        if (take > n - done)
            take = n - done;
        memcpy(out + done, r->data + r->pos, take);
        r->pos += take;
        done += take;
    }
    return done;
}

bool BlockSkip(BlockReader *r, uint32_t n)
{
    if (n <= r->len - r->pos) {
        r->pos += n;
        return true;
    }
    // A skip past the window reads and drops whole blocks; false if the end comes first.
    while (n > 0) {
        if (!BlockRefill(r))
            return false;
        uint32_t take = r->len - r->pos;
        if (take > n)
            take = n;
        r->pos += take;
        n -= take;
    }
    return true;
}
