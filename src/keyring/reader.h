// The keyring packet reader: walks the packets of one open keyring into the one current
// key record, applies the signed-by, search and kind/algorithm filters, and hands keys out
// one user ID at a time. Platform-free: it reports through the messaging function only.
// Its files: packet_stream (the open keyring), packet_header (tag bytes, lengths, the
// look-ahead), key_record (a key's packets into KeyRec), key_filters, user_id_lines (the
// lines handed out), status (dates and the status texts), key_texts (a key's texts, made
// once) and key_arena (the key's memory).
//
// A starter opens a stream with OpenFileWithRetry ("rb"), attaches it with
// AttachKeyringStream, sets ReaderState.Filters and frees the key in hand (FreeKey, which
// also clears the cursor); then calls NextUserIdLine (or ReadNextMatchingKey) until a
// non-zero result; then closes the stream with CloseKeyringStream. Only one keyring is read
// at a time.
//
// A keyring is a sequence of packets: a tag byte (type in bits 2 to 5, length form in bits
// 0 and 1), a length of 1, 2 or 4 bytes (most significant first), a body. A tag byte with
// both top bits set is of the newer form that other programs write: the type in its low six
// bits, then a length of one byte (below 192), two (192 to 223) or five (255 and four bytes);
// a partial length (224 to 254) ends the reading as a length form 3 does. A key is a key
// packet, any run of trust and signature packets, then user IDs each with an optional trust
// packet and signatures (each with an optional trust packet). The key ends at the first
// packet after a user ID's signatures that is not a user ID.
//
// Only keys whose body has the layout below are read: versions 2 and 3. A key of a later
// version (whose body merely begins like this one) is passed over whole, with no message:
// the key packet and every packet after it up to the next key packet.
#ifndef QEL_KEYRING_READER_H
#define QEL_KEYRING_READER_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include "keyring/key_status.h"
#include "qelw2x_32.h"

// The reader's results are the keyring exports' result codes, handed on unchanged.
enum ReaderResult {
    READ_OK = 0,
    READ_END = 8,          // end of file, or a short read
    READ_BAD_FORM = 9,     // length form 3
    READ_BAD_LENGTH = 10,  // the length bytes are missing
    READ_NO_MEMORY = 15,
    READ_NO_USER_ID = 16,  // the packet after a key's trust and signatures is no user ID
};
static_assert(READ_OK == QEL_OK, "READ_OK");
static_assert(READ_END == QEL_END_OF_KEYRING, "READ_END");
static_assert(READ_BAD_FORM == QEL_BAD_LENGTH_FORM, "READ_BAD_FORM");
static_assert(READ_BAD_LENGTH == QEL_BAD_LENGTH_BYTES, "READ_BAD_LENGTH");
static_assert(READ_NO_MEMORY == QEL_OUT_OF_MEMORY, "READ_NO_MEMORY");
static_assert(READ_NO_USER_ID == QEL_KEY_WITHOUT_USER_ID, "READ_NO_USER_ID");

enum PacketKind {
    PKT_SIGNATURE = 2,
    PKT_SECRET_KEY = 5,
    PKT_PUBLIC_KEY = 6,
    PKT_TRUST = 12,
    PKT_USER_ID = 13,
};

// The versions of a key packet's body that have the layout below.
enum { KEY_VERSION_FIRST_READ = 2, KEY_VERSION_LAST_READ = 3 };

// Where the fields of a key packet's body sit; numbers are most significant byte first.
// The key ID is the last four bytes of the modulus.
enum KeyBodyOffset {
    KEY_BODY_VERSION = 0,
    KEY_BODY_CREATED = 1,       // 4 bytes: seconds since 1970
    KEY_BODY_VALIDITY = 5,      // 2 bytes: days the key is valid, 0 for ever
    KEY_BODY_ALGORITHM = 7,
    KEY_BODY_MODULUS_BITS = 8,  // 2 bytes
    KEY_BODY_MODULUS = 10,
};

// Where the fields of a signature packet's body sit.
enum SigBodyOffset {
    SIG_BODY_CLASS = 2,
    SIG_BODY_SIGNER = 11,       // 4 bytes: the signer's key ID
};

enum {
    KEY_ID_BYTES = 4,
    SIG_CLASS_CERT_REVOCATION = 0x30,  // takes back a certification by the same signer
    KEY_TRUST_DISABLED = 0x20,         // the bit of a key's trust byte that disables it
};

struct SigRec {
    unsigned char *Body;        // the first bytes of the signature body (see BodyLength)
    char SignerKeyId[QEL_KEY_ID_TEXT_SIZE];
    uint8_t SigClass;
    uint8_t Trust;
    SigRec *NextSig;
    uint32_t BodyLength;        // bytes held in Body
};

// The text comes last: once it is read, the room behind Text[Kept] goes back to the key's
// arena, so a key of many user IDs takes about the room its texts take in the file.
struct UserIdRec {
    uint32_t Kept;              // bytes of Text read from the file; Text[Kept] is 0
    uint32_t Trust;
    SigRec *Sigs;
    UserIdRec *NextUserId;
    char Text[QEL_USER_ID_TEXT_SIZE];
};

// The key ID and date texts the reader makes are empty or of this length ("0x" and eight
// digits, "yyyy/mm/dd").
enum { KEY_FIELD_TEXT_LENGTH = 10 };
static_assert(KEY_FIELD_TEXT_LENGTH < QEL_KEY_ID_TEXT_SIZE, "key ID text");
static_assert(KEY_FIELD_TEXT_LENGTH < QEL_DATE_TEXT_SIZE, "date text");

// The current key. Body holds the key packet's body (bytes past BodyLength read as 0).
struct KeyRecord {
    uint32_t PacketType;        // PKT_SECRET_KEY or PKT_PUBLIC_KEY
    unsigned char *Body;
    char Created[QEL_DATE_TEXT_SIZE];
    int32_t Bits;
    uint32_t Algorithm;
    char KeyId[QEL_KEY_ID_TEXT_SIZE];
    uint32_t Trust;
    uint32_t Revoked;
    UserIdRec *UserIds;
    uint32_t BodyLength;        // bytes held in Body
};

// Which keys the reader hands out. Whoever borrows the reader (CountKeys does) saves these
// with one copy and puts them back the same way.
struct KeyFilters {
    char SearchText[QEL_USER_ID_TEXT_SIZE];  // empty: no search filter
    const char *SignerKeyId;                 // null or empty: no signed-by filter
    const uint32_t *AlgorithmList;           // null or first entry 0: all algorithms
    int32_t RingMode;                        // QEL_RING_PUBLIC, QEL_RING_SECRET, other: both
};

// The reader state, library-wide. The cursor and the serial belong to the key in hand and
// are not part of a save: put back after that key was freed, the cursor would point into
// freed storage and the serial could name texts made for another key. FreeKey clears the
// cursor.
struct KeyringReaderState {
    KeyFilters Filters;
    UserIdRec *UserIdCursor;    // the user ID handed out last; null: none of this key yet
    uint32_t KeySerial;         // changes with every key read
};

extern KeyRecord KeyRec;
extern KeyringReaderState ReaderState;

// The open keyring. Attaching takes over the stream; closing fcloses it.
void AttachKeyringStream(FILE *stream);
void CloseKeyringStream(void);

// Sets the search text filter, cutting a text longer than 255 characters.
void SetSearchText(const char *text);

int ReadNextKey(void);
int ReadNextMatchingKey(void);
void FreeKey(void);
int NextUserIdLine(char *userId, char *keyId, char *created, int32_t *bits);

// CopyText of a key ID or date text the reader made (KeyRec.KeyId, KeyRec.Created) into a
// buffer of its size, without measuring it: its length is 0 or KEY_FIELD_TEXT_LENGTH.
inline void CopyKeyFieldText(char *to, const char *from)
{
    if (from[0])
        memcpy(to, from, KEY_FIELD_TEXT_LENGTH + 1);
    else
        to[0] = '\0';
}

// The current key's creation time and validity period, from its body (0 where it is short).
uint32_t KeyCreationTime(void);
uint32_t KeyValidityDays(void);

// "%4d/%02d/%02d" of a time in UTC (no time zone), for any time from 1970 on, into a
// caller's buffer of QEL_DATE_TEXT_SIZE bytes.
void FormatDateInto(int64_t t, char *out);

// The current key's status as of the time `now`. For a key that is neither revoked nor
// disabled the expiry text is written ("Never", or its expiry date); a revoked or disabled
// key leaves the caller's text. *daysLeft is the days left for KEY_STATUS_DAYS_LEFT, else 0.
KeyStatus KeyStatusAt(int64_t now, char *expiry, uint32_t *daysLeft);
// The status text of QEL_STATUS_TEXT_SIZE bytes: "   ", the days left by "%3d", or an old
// status's text.
void FormatStatusText(KeyStatus status, uint32_t daysLeft, char *text);

// The usage text alone; an algorithm other than 1 to 3 leaves the caller's text.
void FormatKeyUsage(char *usage);
// The algorithm whose usage text this is (1 to 3), or 0 for any other text.
uint32_t AlgorithmOfUsage(const char *usage);

// ---- for tests only ----

// One packet header (type and length), or the type of the next packet without taking it, of
// the open keyring: the reader's own steps, on their own.
int ReadPacketHeader(uint32_t *type, uint32_t *length);
int PeekPacketType(uint32_t *type);
// Whether a keyring is attached.
bool KeyringStreamOpen(void);
// Status ("rev", "dis", "exp", "   " or "%3d" days), usage ("es", "e ", "s ") and expiry
// texts of the current key, as of the time `now`, in one call (the library makes them once a
// key, in key_texts.h).
void FormatKeyStatusAt(int64_t now, char *status, char *usage, char *expiry);

#endif
