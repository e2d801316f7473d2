// Reading keys from the open keyring into KeyRec, and handing out the matching ones.
//
// Every length in the file is taken as a claim, not a size to trust: only as many bytes as
// a record has room for are kept (the first 255 of a user ID, the first bytes of a body
// that the reader looks at), the rest of a body is passed over, and what a short body
// lacks reads as 0.
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include "common/ascii.h"
#include "common/notify.h"
#include "common/text.h"
#include "keyring/key_arena.h"
#include "keyring/packet_stream.h"
#include "keyring/reader.h"

KeyRecord KeyRec;
KeyringReaderState ReaderState;

static PacketStream KeyringStream;

// The bytes of a body kept: a key's up to the end of the longest modulus (65535 bits), a
// signature's up to the end of its signer's key ID, a user ID's as many as its text holds.
static const uint32_t KEY_BODY_KEPT = KEY_BODY_MODULUS + (65535 + 7) / 8,
                      SIG_BODY_KEPT = SIG_BODY_SIGNER + KEY_ID_BYTES,
                      USER_ID_KEPT = QEL_USER_ID_TEXT_SIZE - 1;

void AttachKeyringStream(FILE *stream)
{
    StreamAttach(&KeyringStream, stream);
}

void CloseKeyringStream(void)
{
    StreamClose(&KeyringStream);
}

bool KeyringStreamOpen(void)
{
    return KeyringStream.file != NULL;
}

void SetSearchText(const char *text)
{
    CopyText(ReaderState.Filters.SearchText, text ? text : "", sizeof ReaderState.Filters.SearchText);
}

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

static inline bool IsNewFormTag(int tag)
{
    return (tag & NEW_FORM_BITS) == NEW_FORM_BITS;
}

static inline uint32_t TypeOfTag(int tag)
{
    return IsNewFormTag(tag) ? (uint32_t)tag & NEW_FORM_TYPE : ((uint32_t)tag & OLD_FORM_TYPE) >> 2;
}

// `count` length bytes, most significant first.
static int ReadLengthBytes(int count, uint32_t *length)
{
    uint32_t value = 0;
    for (int i = 0; i < count; i++) {
        int b = StreamGet(&KeyringStream);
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
    int first = StreamGet(&KeyringStream);
    if (first < 0)
        return READ_BAD_LENGTH;
    if (first < NEW_LENGTH_TWO_BYTES) {
        *length = (uint32_t)first;
        return READ_OK;
    }
    if (first < NEW_LENGTH_PARTIAL) {
        int second = StreamGet(&KeyringStream);
        if (second < 0)
            return READ_BAD_LENGTH;
        *length = ((uint32_t)(first - NEW_LENGTH_TWO_BYTES) << 8) + (uint32_t)second + NEW_LENGTH_TWO_BYTES;
        return READ_OK;
    }
    if (first == NEW_LENGTH_FOUR_BYTES)
        return ReadLengthBytes(4, length);
    return READ_BAD_FORM;
}

// A header of the newer form, or one cut by the end of the block in hand (or of the file),
// taken byte by byte.
static int ReadHeaderByBytes(uint32_t *type, uint32_t *length)
{
    int tag = StreamGet(&KeyringStream);
    if (tag < 0)
        return READ_END;
    *type = TypeOfTag(tag);
    if (IsNewFormTag(tag))
        return ReadNewFormLength(length);
    int form = tag & OLD_FORM_LENGTH;
    if (form == 3)
        return READ_BAD_FORM;
    return ReadLengthBytes(form == 0 ? 1 : form == 1 ? 2 : 4, length);
}

// Inlined into every packet read: the header is nearly always of the older form and whole in
// the block in hand.
static inline int ReadHeader(uint32_t *type, uint32_t *length)
{
    PacketStream *s = &KeyringStream;
    if (StreamInHand(s) < 5 || IsNewFormTag(s->block[s->pos]))
        return ReadHeaderByBytes(type, length);
    const unsigned char *p = s->block + s->pos;
    *type = TypeOfTag(p[0]);
    switch (p[0] & OLD_FORM_LENGTH) {
    case 0: *length = p[1]; s->pos += 2; return READ_OK;
    case 1: *length = (uint32_t)p[1] << 8 | p[2]; s->pos += 3; return READ_OK;
    case 2: *length = (uint32_t)p[1] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 8 | p[4]; s->pos += 5; return READ_OK;
    default: s->pos += 1; return READ_BAD_FORM;
    }
}

int ReadPacketHeader(uint32_t *type, uint32_t *length)
{
    return ReadHeader(type, length);
}

static inline int PeekType(uint32_t *type)
{
    int tag = StreamPeek(&KeyringStream);
    if (tag < 0)
        return READ_END;
    *type = TypeOfTag(tag);
    return READ_OK;
}

int PeekPacketType(uint32_t *type)
{
    return PeekType(type);
}

// Keeps up to `kept` bytes of a body of `length` bytes and passes over the rest; false when
// the file ends inside the body.
static inline bool ReadBodyPrefix(uint32_t length, unsigned char *to, uint32_t kept)
{
    PacketStream *s = &KeyringStream;
    uint32_t want = length < kept ? length : kept;
    if (length <= StreamInHand(s)) {  // the body is whole in the block in hand
        memcpy(to, s->block + s->pos, want);
        s->pos += length;
        return true;
    }
    return StreamRead(s, to, want) == want && StreamSkip(s, length - want);
}

// A trust packet's body of any length: its first byte kept (0 for an empty body), the rest
// passed over.
static int ReadTrustBody(uint32_t length, uint32_t *trust)
{
    unsigned char byte = 0;
    if (!ReadBodyPrefix(length, &byte, 1))
        return READ_END;
    *trust = byte;
    return READ_OK;
}

// A trust packet's one byte (0 for an empty body; a longer body is passed over). Inlined, as
// a key has several: the usual packet (a one-byte length of 1 or more, and all of it in hand)
// is read in place.
static inline int ReadTrustPacket(uint32_t *trust)
{
    PacketStream *s = &KeyringStream;
    const unsigned char *p = s->block + s->pos;
    if (StreamInHand(s) >= 5 && !IsNewFormTag(p[0]) && (p[0] & OLD_FORM_LENGTH) == 0 && p[1] >= 1 &&
        p[1] <= StreamInHand(s) - 2) {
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

// The two hexadecimal digits of each byte value, "00" to "FF".
struct HexPairTable {
    char pair[256][2];
    constexpr HexPairTable() : pair()
    {
        const char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < 256; i++) {
            pair[i][0] = digits[i >> 4];
            pair[i][1] = digits[i & 15];
        }
    }
};
static constexpr HexPairTable HexPairs;

// "0x%02X%02X%02X%02X" of four bytes, written by hand: it runs for every key and signature.
static void FormatKeyIdText(char *out, unsigned b0, unsigned b1, unsigned b2, unsigned b3)
{
    out[0] = '0';
    out[1] = 'x';
    memcpy(out + 2, HexPairs.pair[b0 & 0xFF], 2);
    memcpy(out + 4, HexPairs.pair[b1 & 0xFF], 2);
    memcpy(out + 6, HexPairs.pair[b2 & 0xFF], 2);
    memcpy(out + 8, HexPairs.pair[b3 & 0xFF], 2);
    out[KEY_FIELD_TEXT_LENGTH] = '\0';
}

// Body byte i of the current key (0 past what the body holds).
static unsigned KeyBodyByte(uint32_t i)
{
    return i < KeyRec.BodyLength ? KeyRec.Body[i] : 0;
}

static uint32_t KeyBodyNumber(uint32_t offset, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++)
        v = (v << 8) | KeyBodyByte(offset + (uint32_t)i);
    return v;
}

uint32_t KeyCreationTime(void)
{
    return KeyBodyNumber(KEY_BODY_CREATED, 4);
}

uint32_t KeyValidityDays(void)
{
    return KeyBodyNumber(KEY_BODY_VALIDITY, 2);
}

static void ShowSkippedPacket(uint32_t type)
{
    char text[96];
    snprintf(text, sizeof text,
             "Expected key packet, found other packet, type %d.  Skipping it.  Keyring possibly corupt.",
             (int)type);
    QelMessage(NULL, text, "", QEL_MB_OK);
}

static void ShowMissingUserId(uint32_t type)
{
    char text[64];
    snprintf(text, sizeof text, "Expected 1st UID for key, got Bad Packet, type = %02X", (unsigned)type);
    QelMessage(NULL, text, "", QEL_MB_OK);
}

// True while KeyRec and the arena hold nothing: a walk frees each key and then reads the
// next, which would otherwise empty them twice.
static bool KeyRecEmpty = true;

static void EmptyKeyRecord(void)
{
    if (KeyRecEmpty)
        return;
    KeyArenaReset();
    memset(&KeyRec, 0, sizeof KeyRec);
    KeyRecEmpty = true;
}

// Whether the key packet whose header was just read has a body of the layout read here: its
// version byte, looked at in place, is 2 or 3. A body too short to hold a version byte has
// no layout to read either.
static bool KeyOfReadVersion(uint32_t length)
{
    if (length == 0)
        return false;
    int version = StreamPeek(&KeyringStream);
    return version >= KEY_VERSION_FIRST_READ && version <= KEY_VERSION_LAST_READ;
}

// Skips packets up to the next key packet of a version read here, and reads its body and the
// fields taken from it. A packet that is no key is remarked on, unless it belongs to a key of
// another version: such a key is passed over with all that follows it up to the next key
// packet (its user IDs, signatures, trust packets and subkeys).
static int ReadKeyPacket(void)
{
    uint32_t type, length;
    bool inOtherKey = false;
    for (;;) {
        int r = ReadHeader(&type, &length);
        if (r != READ_OK)
            return r;
        bool isKey = type == PKT_SECRET_KEY || type == PKT_PUBLIC_KEY;
        if (isKey && KeyOfReadVersion(length))
            break;
        if (isKey)
            inOtherKey = true;
        else if (!inOtherKey)
            ShowSkippedPacket(type);
        StreamSkip(&KeyringStream, length);  // the end of the file shows at the next header
    }
    KeyRec.PacketType = type;
    uint32_t kept = length < KEY_BODY_KEPT ? length : KEY_BODY_KEPT;
    KeyRec.Body = (unsigned char *)KeyAllocRaw(kept ? kept : 1);
    if (!KeyRec.Body)
        return READ_NO_MEMORY;
    KeyRec.BodyLength = kept;
    if (!ReadBodyPrefix(length, KeyRec.Body, kept))
        return READ_END;

    KeyRec.Algorithm = KeyBodyByte(KEY_BODY_ALGORITHM);
    KeyRec.Bits = (int32_t)KeyBodyNumber(KEY_BODY_MODULUS_BITS, 2);
    uint32_t keyIdAt = KEY_BODY_MODULUS + ((uint32_t)KeyRec.Bits + 7) / 8 - KEY_ID_BYTES;
    FormatKeyIdText(KeyRec.KeyId, KeyBodyByte(keyIdAt), KeyBodyByte(keyIdAt + 1), KeyBodyByte(keyIdAt + 2),
                    KeyBodyByte(keyIdAt + 3));
    // FormatDate's text, made in place (copying it right after it was written costs a stall)
    uint32_t created = KeyCreationTime();
    if (created && created <= (uint32_t)INT32_MAX)
        FormatDateWide(created, KeyRec.Created);
    return READ_OK;
}

// The key's own trust packets and revocations, up to its first user ID.
static int ReadKeyTrustAndRevocations(uint32_t *next)
{
    for (;;) {
        if (PeekType(next) != READ_OK)
            return READ_END;  // a keyring that ends right after a key ends the enumeration
        if (*next == PKT_TRUST) {
            uint32_t trust = 0;
            int r = ReadTrustPacket(&trust);
            if (r != READ_OK)
                return r;
            KeyRec.Trust = (KeyRec.Trust & ~0xFFu) | trust;
        } else if (*next == PKT_SIGNATURE) {
            uint32_t type, length;
            int r = ReadHeader(&type, &length);
            if (r != READ_OK)
                return r;
            KeyRec.Revoked = 1;
            if (!StreamSkip(&KeyringStream, length))
                return READ_END;
        } else {
            return READ_OK;
        }
    }
}

// A signature record with the first bytes of its body right behind it, in one allocation.
struct SigWithBody {
    SigRec sig;
    unsigned char body[SIG_BODY_KEPT];
};

static int ReadSignature(SigRec ***tail)
{
    uint32_t type, length;
    int r = ReadHeader(&type, &length);
    if (r != READ_OK)
        return r;
    SigWithBody *made = (SigWithBody *)KeyAllocRaw(sizeof(SigWithBody));
    if (!made)
        return READ_NO_MEMORY;
    SigRec *sig = &made->sig;
    sig->Body = made->body;
    sig->SignerKeyId[0] = '\0';  // as it stays when the file ends inside the body
    sig->SigClass = 0;
    sig->Trust = 0;
    sig->NextSig = NULL;
    **tail = sig;
    *tail = &sig->NextSig;
    sig->BodyLength = length < SIG_BODY_KEPT ? length : SIG_BODY_KEPT;
    PacketStream *s = &KeyringStream;
    if (length >= SIG_BODY_KEPT && length <= StreamInHand(s)) {  // the usual body, whole in hand
        memcpy(sig->Body, s->block + s->pos, SIG_BODY_KEPT);
        s->pos += length;
    } else {
        memset(sig->Body, 0, SIG_BODY_KEPT);  // what a short body lacks reads as 0
        if (!ReadBodyPrefix(length, sig->Body, SIG_BODY_KEPT))
            return READ_END;
    }
    const unsigned char *signer = sig->Body + SIG_BODY_SIGNER;
    FormatKeyIdText(sig->SignerKeyId, signer[0], signer[1], signer[2], signer[3]);
    sig->SigClass = sig->Body[SIG_BODY_CLASS];

    uint32_t next;
    if (PeekType(&next) == READ_OK && next == PKT_TRUST) {
        uint32_t trust = 0;
        r = ReadTrustPacket(&trust);
        sig->Trust = (uint8_t)trust;
        if (r != READ_OK && r != READ_END)
            return r;
    }
    return READ_OK;
}

// One user ID with its trust and signatures. *more: another user ID follows.
static int ReadUserId(UserIdRec *uid, bool *more)
{
    *more = false;
    uint32_t type, length;
    int r = ReadHeader(&type, &length);
    if (r != READ_OK)
        return r;
    PacketStream *s = &KeyringStream;
    uint32_t want = length < USER_ID_KEPT ? length : USER_ID_KEPT, got = want;
    bool whole = true;
    if (length <= StreamInHand(s)) {
        CopyBytes(uid->Text, s->block + s->pos, want);
        s->pos += length;
    } else {
        got = StreamRead(s, uid->Text, want);
        whole = got == want && StreamSkip(s, length - want);
    }
    uid->Text[got] = '\0';
    uid->Kept = got;
    // nothing was taken from the arena since the record: its text's room past the end is free
    KeyArenaShrinkLast(uid, sizeof(UserIdRec), offsetof(UserIdRec, Text) + got + 1);
    if (!whole)
        return READ_OK;  // the key ends with this user ID

    uint32_t next;
    if (PeekType(&next) != READ_OK)
        return READ_OK;
    if (next == PKT_TRUST) {
        r = ReadTrustPacket(&uid->Trust);
        if (r == READ_END)
            return READ_OK;
        if (r != READ_OK)
            return r;
    }
    SigRec **tail = &uid->Sigs;
    for (;;) {
        if (PeekType(&next) != READ_OK)
            return READ_OK;
        if (next != PKT_SIGNATURE)
            break;
        r = ReadSignature(&tail);
        if (r != READ_OK)
            return r;
    }
    *more = next == PKT_USER_ID;  // anything else begins the next key and stays unread
    return READ_OK;
}

int ReadNextKey(void)
{
    EmptyKeyRecord();
    KeyRecEmpty = false;
    ReaderState.KeySerial++;
    int r = ReadKeyPacket();
    if (r != READ_OK)
        return r;
    uint32_t next;
    r = ReadKeyTrustAndRevocations(&next);
    if (r != READ_OK)
        return r;
    if (next != PKT_USER_ID) {
        ShowMissingUserId(next);
        return READ_NO_USER_ID;
    }
    UserIdRec **tail = &KeyRec.UserIds;
    for (bool more = true; more;) {
        UserIdRec *uid = (UserIdRec *)KeyAllocRaw(sizeof(UserIdRec));  // the text is read into
        if (!uid)
            return READ_NO_MEMORY;
        uid->Text[0] = '\0';
        uid->Kept = 0;
        uid->Trust = 0;
        uid->Sigs = NULL;
        uid->NextUserId = NULL;
        *tail = uid;
        tail = &uid->NextUserId;
        r = ReadUserId(uid, &more);
        if (r != READ_OK)
            return r;
    }
    return READ_OK;
}

// Certifications by the signer count one each, its revocations of a certification minus one.
static bool PassesSignedBy(const char *signerKeyId)
{
    if (!signerKeyId || !*signerKeyId)
        return true;
    int count = 0;
    for (UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId)
        for (SigRec *s = u->Sigs; s; s = s->NextSig)
            if (AsciiSameIgnoringCase(s->SignerKeyId, signerKeyId))
                count += s->SigClass == SIG_CLASS_CERT_REVOCATION ? -1 : 1;
    return count > 0;
}

// The search text is the whole key ID or a part of any user ID, in any case.
static bool PassesSearch(const char *searchText)
{
    if (!searchText[0])
        return true;
    char search[QEL_USER_ID_TEXT_SIZE], text[QEL_USER_ID_TEXT_SIZE];
    AsciiLowerCopy(search, searchText, sizeof search);
    AsciiLowerCopy(text, KeyRec.KeyId, sizeof text);
    if (strcmp(text, search) == 0)
        return true;
    for (UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId) {
        AsciiLowerCopy(text, u->Text, sizeof text);
        if (strstr(text, search))
            return true;
    }
    return false;
}

static bool PassesKindAndAlgorithm(int32_t ringMode, const uint32_t *algorithmList)
{
    if (ringMode == QEL_RING_PUBLIC && KeyRec.PacketType == PKT_SECRET_KEY)
        return false;
    if (ringMode == QEL_RING_SECRET && KeyRec.PacketType == PKT_PUBLIC_KEY)
        return false;
    if (!algorithmList || !algorithmList[0])
        return true;
    for (const uint32_t *a = algorithmList; *a; a++)
        if (*a == KeyRec.Algorithm)
            return true;
    return false;
}

int ReadNextMatchingKey(void)
{
    for (;;) {
        int r = ReadNextKey();
        if (r != READ_OK)
            return r;
        const KeyFilters &f = ReaderState.Filters;
        if (PassesSignedBy(f.SignerKeyId) && PassesSearch(f.SearchText) &&
            PassesKindAndAlgorithm(f.RingMode, f.AlgorithmList))
            return READ_OK;
        FreeKey();
    }
}

void FreeKey(void)
{
    EmptyKeyRecord();
    ReaderState.UserIdCursor = NULL;
}

// The bits 0x80 of ZeroBits(w) are set where w has a zero byte (and maybe above one).
static inline uint32_t ZeroBits(uint32_t w)
{
    return (w - 0x01010101u) & ~w;
}

// Eight bytes at a time up to the eight that hold the text's end, then byte by byte: the
// text is measured while it is copied, and only the bytes read from the file are looked at.
// (Two words in locals, not an array: an array would be kept on the stack.)
void CopyUserIdText(char *to, const UserIdRec *uid)
{
    const char *from = uid->Text, *end = uid->Text + uid->Kept;
    while (end - from >= 8) {
        uint32_t low, high;
        memcpy(&low, from, 4);
        memcpy(&high, from + 4, 4);
        if ((ZeroBits(low) | ZeroBits(high)) & 0x80808080u)
            break;
        memcpy(to, &low, 4);
        memcpy(to + 4, &high, 4);
        from += 8;
        to += 8;
    }
    while (from < end && *from)
        *to++ = *from++;
    *to = '\0';
}

int NextUserIdLine(char *userId, char *keyId, char *created, int32_t *bits)
{
    UserIdRec *&cursor = ReaderState.UserIdCursor;
    if (cursor && cursor->NextUserId) {
        cursor = cursor->NextUserId;
    } else {
        if (cursor)
            FreeKey();
        int r = ReadNextMatchingKey();
        if (r != READ_OK)
            return r;
        cursor = KeyRec.UserIds;
    }
    CopyUserIdText(userId, cursor);
    CopyKeyFieldText(keyId, KeyRec.KeyId);
    CopyKeyFieldText(created, KeyRec.Created);
    *bits = KeyRec.Bits;
    return READ_OK;
}
