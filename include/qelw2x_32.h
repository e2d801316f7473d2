/*
 * qelw2x_32.h - the contract between qelw2x_32.dll and the program that loads it.
 *
 * Every export with its exact signature, the records the program and the library share
 * (laid out for 32-bit pointers, checked below), and the result codes. Usable from C and C++.
 *
 * Call order: GetIniData first (it checks the version handshake and fills the settings
 * record); then any export, one at a time, on the program's user-interface thread.
 * Every export uses the standard Windows calling convention (the callee removes its
 * arguments), except GetHelpFileNames, which the caller cleans up after.
 */
#ifndef QELW2X_32_H
#define QELW2X_32_H

#include <windows.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__cplusplus)
#define QEL_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define QEL_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* ------------------------------------------------------------------------------------
 * Result codes, by family. 0 means success almost everywhere.
 * ------------------------------------------------------------------------------------ */

/* Keyring reading and enumeration */
#define QEL_OK                      0
#define QEL_KEYRING_NOT_OPENED      7   /* the keyring file could not be opened */
#define QEL_END_OF_KEYRING          8   /* no further key (or a short read); never shown */
#define QEL_BAD_LENGTH_FORM         9   /* a packet header with length form 3 */
#define QEL_BAD_LENGTH_BYTES       10   /* the length bytes of a packet header are missing */
#define QEL_NO_CREATION_DATE       13   /* internal to the date step; never returned */
#define QEL_OUT_OF_MEMORY          15
#define QEL_KEY_WITHOUT_USER_ID    16   /* a key whose first packet after it is no user ID */
#define QEL_KEYSEL_BUSY_CANCELLED  19   /* the user cancelled the busy prompt */

/* Record list */
#define QEL_LIST_ADDED              1   /* AddRecAtHead / AddRecAtTail: added, or nothing to add */
#define QEL_LIST_NO_MEMORY          0
#define QEL_LIST_FOUND              1   /* FindRec / FindAddTail */
#define QEL_LIST_NOT_FOUND          0   /* FindRec */
#define QEL_LIST_APPENDED           2   /* FindAddTail: not found, appended */

/* Key enumeration ring modes */
#define QEL_RING_PUBLIC             1
#define QEL_RING_SECRET             2
#define QEL_RING_BOTH               0

/* ------------------------------------------------------------------------------------
 * Record list
 *
 * A caller-owned header; records are byte strings copied into blocks the list allocates.
 * StartList before anything else; FreeList releases everything (StartList again to reuse).
 * ------------------------------------------------------------------------------------ */

/* The header in front of every record, free chunk and memory block. */
typedef struct RecNode {
    struct RecNode *Next;     /* following element of the chain the node is on */
    char           *Data;     /* the bytes directly behind this header */
    struct RecNode *Prev;     /* preceding element */
    struct RecNode *Greater;  /* search tree: keys comparing greater */
    struct RecNode *Less;     /* search tree: keys comparing less */
    LONG            Size;     /* record length; free bytes of a chunk; bytes of a block */
} RecNode;

typedef struct ListAnchor {
    RecNode *First;
    RecNode *Last;
    RecNode *Root;            /* root of the search tree (records only) */
    LONG     Count;
} ListAnchor;

typedef struct RecList {
    ListAnchor Blocks;        /* memory blocks obtained from malloc */
    ListAnchor Recs;          /* the records, in list order */
    ListAnchor FreeChunks;    /* free space inside the blocks */
    LONG       BlockSize;     /* at least 256 */
    LONG       FirstLastFlag; /* non-zero: the next NextRec starts at the first record */
    LONG       Started;       /* non-zero from StartList until FreeList */
} RecList;

/* A chain of keyring paths: the first two fields of a RecNode, so the first record of a
 * list of path names serves as well as a copy of those two fields. */
typedef struct KeyringList {
    struct KeyringList *Next; /* next keyring, NULL after the last */
    char               *Data; /* NUL-terminated keyring path */
} KeyringList;

QEL_STATIC_ASSERT(sizeof(void *) != 4 || sizeof(RecNode) == 24, "RecNode is 24 bytes");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecNode, Data) == 4, "RecNode.Data");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecNode, Prev) == 8, "RecNode.Prev");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecNode, Greater) == 12, "RecNode.Greater");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecNode, Less) == 16, "RecNode.Less");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecNode, Size) == 20, "RecNode.Size");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || sizeof(ListAnchor) == 16, "ListAnchor is 16 bytes");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(ListAnchor, Count) == 12, "ListAnchor.Count");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || sizeof(RecList) == 60, "RecList is 60 bytes");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecList, Recs) == 16, "RecList.Recs");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecList, FreeChunks) == 32, "RecList.FreeChunks");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecList, BlockSize) == 48, "RecList.BlockSize");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecList, FirstLastFlag) == 52, "RecList.FirstLastFlag");
QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(RecList, Started) == 56, "RecList.Started");
QEL_STATIC_ASSERT(offsetof(KeyringList, Next) == offsetof(RecNode, Next), "KeyringList.Next");
QEL_STATIC_ASSERT(offsetof(KeyringList, Data) == offsetof(RecNode, Data), "KeyringList.Data");

void WINAPI StartList(RecList *list, LONG blockSize);
void WINAPI FreeList(RecList *list);
LONG WINAPI RecCount(RecList *list);
/* 1 = added (or n < 1: nothing to add); 0 = out of memory */
LONG WINAPI AddRecAtHead(RecList *list, const void *rec, LONG n);
LONG WINAPI AddRecAtTail(RecList *list, const void *rec, LONG n);
/* the next NextRec restarts at the first record */
void WINAPI SetFirstLastFlag(RecList *list);
/* length of the record reached, 0 at the end (cursor and data then NULL) */
LONG WINAPI NextRec(RecList *list, RecNode **cursor, char **data);
LONG WINAPI PrevRec(RecList *list, RecNode **cursor, char **data);
/* keys are compared with the first k bytes of a record; pass strings with their NUL.
 * FindRec: 1 found, 0 not found.  FindAddTail: 1 found, 2 appended, other: not added. */
LONG WINAPI FindRec(RecList *list, const void *key, LONG k, RecNode **node, char **data);
LONG WINAPI FindAddTail(RecList *list, const void *key, LONG k, RecNode **node, char **data);

/* ------------------------------------------------------------------------------------
 * Key enumeration and counting
 *
 * KeySelOpenKeyRing (0 = open); KeySelGetNextKey until non-zero (8 = end of keyring);
 * KeySelCloseKeyRing. One enumeration at a time: a second open shows the busy prompt.
 * ------------------------------------------------------------------------------------ */

/* 0 opened; 7 could not open; 19 busy and the user cancelled */
LONG WINAPI KeySelOpenKeyRing(HWND window, const char *keyringPath, LONG ringMode);

/* One call per user ID of each key. Buffers: userId 256, keyId 12, created 12, expiry 12,
 * usage 3, status 4 bytes. expiry is not written for a revoked or disabled key; usage is
 * left alone for an algorithm other than 1 to 3. 0, or 8 at the end, or 9, 10, 15, 16. */
LONG WINAPI KeySelGetNextKey(HWND window, char *userId, char *keyId, LONG *bits,
                             char *created, char *expiry, LONG *validityDays,
                             LONG *algorithmCode, char *usage, char *status);

/* always 1 */
LONG WINAPI KeySelCloseKeyRing(HWND window);

/* The number of matching keys over every keyring of the chain, or 19 when the busy prompt
 * was cancelled. algorithmList: zero-terminated, or NULL for all algorithms. */
LONG WINAPI CountKeys(LONG ringMode, const KeyringList *keyringList, const char *searchText,
                      const DWORD *algorithmList, const char *signerKeyId,
                      LONG skipInvalid, LONG useBusyGuard);

/* ---- settings ---- */

/* ---- key selection ---- */

/* ---- key groups ---- */

/* ---- pass phrases ---- */

/* ---- random bits ---- */

/* ---- file analysis ----
 *
 * Analyze looks at the first byte of a binary file (a packet tag) or at the armour header
 * lines of a text file; IsTextFile samples the first 512 bytes of a file (read in text
 * mode) and rules out well-known archive and image formats. A file another task holds
 * brings up the retry prompt; Cancel there counts as a file that cannot be opened. */

/* What Analyze finds */
#define QEL_ANALYZE_NOTHING         0   /* plain text, unknown data, damaged armour */
#define QEL_ANALYZE_ENCRYPTED       1   /* an encrypted message */
#define QEL_ANALYZE_SIGNED          2   /* a signed (or clear-signed) message */
#define QEL_ANALYZE_KEY             3   /* a key file or an armoured public key block */
#define QEL_ANALYZE_CANNOT_READ     4   /* the file cannot be opened, or is empty */

LONG WINAPI Analyze(const char *path);
/* 1 = the file looks like plain text; 0 = it does not, or cannot be opened, or is empty */
LONG WINAPI IsTextFile(const char *path);

#ifdef __cplusplus
}
#endif

#endif /* QELW2X_32_H */
