#include <string.h>
#include "keyring/packet_stream.h"

// Attaching a new keyring closes one that was left attached, so no stream is lost.
void StreamAttach(PacketStream *s, FILE *file)
{
    if (s->file && s->file != file)
        fclose(s->file);
    s->file = file;
    s->pos = 0;
    s->len = 0;
}

void StreamClose(PacketStream *s)
{
    StreamAttach(s, NULL);
}

bool StreamRefill(PacketStream *s)
{
    if (s->pos < s->len)
        return true;
    s->pos = 0;
    s->len = s->file ? (uint32_t)fread(s->block, 1, sizeof s->block, s->file) : 0;
    return s->len > 0;
}

uint32_t StreamRead(PacketStream *s, void *to, uint32_t n)
{
    if (n <= s->len - s->pos) {  // the usual case: all of it is in the block in hand
        memcpy(to, s->block + s->pos, n);
        s->pos += n;
        return n;
    }
    unsigned char *out = (unsigned char *)to;
    uint32_t done = 0;
    while (done < n && StreamRefill(s)) {
        uint32_t take = s->len - s->pos;
        if (take > n - done)
            take = n - done;
        memcpy(out + done, s->block + s->pos, take);
        s->pos += take;
        done += take;
    }
    return done;
}

bool StreamSkip(PacketStream *s, uint32_t n)
{
    if (n <= s->len - s->pos) {
        s->pos += n;
        return true;
    }
    while (n > 0) {
        if (!StreamRefill(s))
            return false;
        uint32_t take = s->len - s->pos;
        if (take > n)
            take = n;
        s->pos += take;
        n -= take;
    }
    return true;
}
