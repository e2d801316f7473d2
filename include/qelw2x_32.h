/**
 * @file
 * qelw2x_32.h - the contract between qelw2x_32.dll and the program that loads it.
 *
 * Every export with its exact signature, the records the program and the library share
 * (laid out for 32-bit pointers, checked below), and the result codes. Usable from C and C++.
 *
 * Call order: GetIniData first (it checks the version handshake and fills the settings
 * record); then any export, one at a time, on the program's user-interface thread.
 * Every export uses the standard Windows calling convention (the callee removes its
 * arguments), except GetHelpFileNames, which the caller cleans up after.
 *
 * Threads: the library starts no thread and every export runs to its end on the thread
 * that calls it. The dialogs run their message loops inside the call (StartKeyGroups runs
 * its own loop until its dialog closes), so the program's windows keep receiving messages
 * meanwhile, and a call they make into the library meets the busy prompts described below.
 * Callbacks are called on the calling thread, from inside the call that was given them,
 * and must return before the library goes on. Nothing here may be called from two
 * threads at once.
 *
 * Ownership: the program owns every record and buffer it passes (the settings pieces,
 * list headers, result buffers) and the library writes into them; the library frees none
 * of them. Pointers the library hands out point into the program's own lists, or into
 * the library's buffers for the length of a callback only; each comment below says which.
 * Only two pointers outlive their call: the settings record of KeySel, StartKeyGroups,
 * FillListBoxWithGroups and FlagKeyMembers (see key selection), and an open key
 * enumeration's keyring file.
 *
 * Dialog procedures (KeySelDlgProc, GroupDefDlgProc, CommonDialogBoxProc,
 * GetKeyTwiceDialogBoxProc, RandomBitsDlgProc) and the window procedures SubClassProc and
 * MiceProc are exported because the library's dialogs are made with them from the
 * library's own templates, as the export table has always named them. Each works only
 * inside the call that makes its dialog, on the state that call set up: a program never
 * calls them itself nor makes a dialog with them.
 *
 * Records: the comment of each field begins with its offset in bytes (+n) in the 32-bit
 * layout the DLL has; the checks at the end of each family hold the compiler to it.
 */
#ifndef QELW2X_32_H
#define QELW2X_32_H

#include <windows.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------------------ */
/** @defgroup version Version and file name
 *
 * Within one major version the exports, the record layouts, the result codes and the
 * message texts do not change: a program built against 1.0 runs with any 1.x. A minor
 * version adds; a patch version mends.
 * @{ */

/** The file the program loads. */
#define QEL_DLL_NAME "qelw2x_32.dll"

/** @name The library's version
 * The one place the version is kept: the build reads these lines, and the DLL's version
 * record (VERSIONINFO: FILEVERSION, PRODUCTVERSION, "FileVersion" and "ProductVersion")
 * carries the same numbers. Not to be confused with the version handshake text
 * QEL_VERSION_TEXT, which GetIniData checks and which does not change.
 * @{ */
#define QELW2X_VERSION_MAJOR        1       /**< changes when the contract does */
#define QELW2X_VERSION_MINOR        0       /**< changes when something is added */
#define QELW2X_VERSION_PATCH        0       /**< changes when something is mended */
#define QELW2X_VERSION_STRING       "1.0.0" /**< major.minor.patch, as text */
/** @} */
/** @} */

/* A compile-time check of the records' layout. Before C11 and C++11 a false condition
 * gives an array of negative size (one typedef name per line). Visual C++ knows
 * static_assert from 2010 on, whatever __cplusplus it reports. */
/** @cond */
#if defined(__cplusplus) && (__cplusplus >= 201103L || (defined(_MSC_VER) && _MSC_VER >= 1600))
#define QEL_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define QEL_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#else
#define QEL_STATIC_ASSERT_NAME2(line) QelLayoutCheck##line
#define QEL_STATIC_ASSERT_NAME(line) QEL_STATIC_ASSERT_NAME2(line)
#define QEL_STATIC_ASSERT(cond, msg) typedef char QEL_STATIC_ASSERT_NAME(__LINE__)[(cond) ? 1 : -1]
#endif
/** @endcond */

/* ------------------------------------------------------------------------------------ */
/** @defgroup results Result codes
 *
 * Result codes, by family, each with the exports that return it and what it means. 0 means
 * success almost everywhere. The same value means different things in different families:
 * read a result by the export that gave it. Exports with no family of results give counts
 * or lengths (RecCount, NextRec, PrevRec, CountKeys, PutIniData, SetKeySettings), 1 always
 * (KeySelCloseKeyRing), 1 or 0 (IsTextFile: plain text or not), or nothing. The ring modes,
 * KeySel's flags and its extra buttons are arguments, not results.
 *
 * Each family's codes are kept in the header beside its exports; they are gathered here.
 * @{ */

/** @name Keyring reading and enumeration
 * KeySelOpenKeyRing, KeySelGetNextKey (and 19 from KeySel and a guarded CountKeys as well)
 * @{ */
#define QEL_OK                      0   /**< KeySelOpenKeyRing: opened; KeySelGetNextKey: a user
                                         * ID handed out */
#define QEL_KEYRING_NOT_OPENED      7   /**< KeySelOpenKeyRing: the keyring file could not be
                                         * opened (after a message); no enumeration is open */
#define QEL_END_OF_KEYRING          8   /**< KeySelGetNextKey: no further key (or a short read);
                                         * nothing written; never shown */
#define QEL_BAD_LENGTH_FORM         9   /**< KeySelGetNextKey: a packet header with length form
                                         * 3, or a partial length of the newer form */
#define QEL_BAD_LENGTH_BYTES       10   /**< KeySelGetNextKey: the length bytes of a packet
                                         * header are missing */
#define QEL_NO_CREATION_DATE       13   /**< internal to the date step; never returned */
#define QEL_OUT_OF_MEMORY          15   /**< KeySelGetNextKey: no memory for the key */
#define QEL_KEY_WITHOUT_USER_ID    16   /**< KeySelGetNextKey: the packet after a key's trust and
                                         * signature packets is no user ID */
#define QEL_KEYSEL_BUSY_CANCELLED  19   /**< KeySelOpenKeyRing, KeySel, CountKeys (guarded): the
                                         * key reader was busy and the user cancelled the
                                         * busy prompt */
/** @} */

/** @name Record list
 * @{ */
#define QEL_LIST_ADDED              1   /**< AddRecAtHead / AddRecAtTail: added (also for n < 1:
                                         * nothing to add) */
#define QEL_LIST_NO_MEMORY          0   /**< AddRecAtHead / AddRecAtTail / FindAddTail: no
                                         * memory; the list unchanged */
#define QEL_LIST_FOUND              1   /**< FindRec / FindAddTail: found; *node and *data set */
#define QEL_LIST_NOT_FOUND          0   /**< FindRec: not found; *node and *data NULL */
#define QEL_LIST_APPENDED           2   /**< FindAddTail: not found, so appended; *node and
                                         * *data set to the new record */
/** @} */
/** @} */

/* ------------------------------------------------------------------------------------ */
/** @defgroup reclist Record list
 *
 * A caller-owned header (static or local: the library never allocates or frees it);
 * records are byte strings copied into blocks the list allocates itself. StartList before
 * anything else; FreeList releases every block (StartList again to reuse the header).
 * A record's node and data pointers, from NextRec, PrevRec, FindRec or FindAddTail, point
 * into the list's own blocks: they stay valid until FreeList. The bytes may be changed in
 * place through them; the length may not. Misuse (a call on a list not started) is not
 * reported: the call goes on as usual.
 * @{ */

/** The header in front of every record, free chunk and memory block. 24 bytes. */
typedef struct RecNode {
    struct RecNode *Next;     /**< +0: following element of the chain the node is on */
    char           *Data;     /**< +4: the bytes directly behind this header */
    struct RecNode *Prev;     /**< +8: preceding element */
    struct RecNode *Greater;  /**< +12: search tree: keys comparing greater */
    struct RecNode *Less;     /**< +16: search tree: keys comparing less */
    LONG            Size;     /**< +20: record length; free bytes of a chunk; bytes of a block */
} RecNode;

/** One chain of a record list: its ends, its search tree and its length. 16 bytes. */
typedef struct ListAnchor {
    RecNode *First;           /**< +0: first node of the chain, NULL when empty */
    RecNode *Last;            /**< +4: last node of the chain */
    RecNode *Root;            /**< +8: root of the search tree (records only) */
    LONG     Count;           /**< +12: nodes on the chain */
} ListAnchor;

/** The caller-owned header of a record list. 60 bytes. */
typedef struct RecList {
    ListAnchor Blocks;        /**< +0: memory blocks obtained from malloc */
    ListAnchor Recs;          /**< +16: the records, in list order */
    ListAnchor FreeChunks;    /**< +32: free space inside the blocks */
    LONG       BlockSize;     /**< +48: at least 256 */
    LONG       FirstLastFlag; /**< +52: non-zero: the next NextRec starts at the first record */
    LONG       Started;       /**< +56: non-zero from StartList until FreeList */
} RecList;

/** A chain of keyring paths: the first two fields of a RecNode, so the first record of a
 * list of path names serves as well as a copy of those two fields. 8 bytes. */
typedef struct KeyringList {
    struct KeyringList *Next; /**< +0: next keyring, NULL after the last */
    char               *Data; /**< +4: NUL-terminated keyring path */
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

/** Empties the header (blocks it held are not freed: FreeList first) and sets the block
 * size, blockSize or 256, whichever is larger. */
void WINAPI StartList(RecList *list, LONG blockSize);
/** Frees every block: each record's node and data pointer is then gone. */
void WINAPI FreeList(RecList *list);
/** The number of records in the list. */
LONG WINAPI RecCount(RecList *list);
/** @name Adding records
 * @{ */
/** Copies n bytes from rec into a new record at the head or the tail of the list (rec
 * stays the caller's). QEL_LIST_ADDED (also for n < 1: nothing to add), or
 * QEL_LIST_NO_MEMORY with the list unchanged. */
LONG WINAPI AddRecAtHead(RecList *list, const void *rec, LONG n);
LONG WINAPI AddRecAtTail(RecList *list, const void *rec, LONG n);
/** @} */
/** the next NextRec restarts at the first record */
void WINAPI SetFirstLastFlag(RecList *list);
/** @name Walking the records
 * @{ */
/** A walk: *cursor is the caller's, the current record's node (PrevRec from NULL starts at
 * the last record). The length of the record reached, with *cursor and *data set to it;
 * 0 at the end, with both set to NULL. *data stays valid until FreeList. */
LONG WINAPI NextRec(RecList *list, RecNode **cursor, char **data);
LONG WINAPI PrevRec(RecList *list, RecNode **cursor, char **data);
/** @} */
/** @name Finding records by key
 * @{ */
/** Keys are compared with the first k bytes of a record, like memcmp: pass strings with
 * their NUL (k = strlen + 1). Only records added by FindAddTail are found.
 * FindRec: QEL_LIST_FOUND with *node and *data set, or QEL_LIST_NOT_FOUND with both NULL.
 * FindAddTail: QEL_LIST_FOUND as FindRec, or QEL_LIST_APPENDED (the key's k bytes copied
 * into a new record at the tail, *node and *data set to it), or QEL_LIST_NO_MEMORY
 * (nothing added). *data stays valid until FreeList. */
LONG WINAPI FindRec(RecList *list, const void *key, LONG k, RecNode **node, char **data);
LONG WINAPI FindAddTail(RecList *list, const void *key, LONG k, RecNode **node, char **data);
/** @} */
/** @} */

/* ------------------------------------------------------------------------------------ */
/** @defgroup keyring Key enumeration and counting
 *
 * KeySelOpenKeyRing (QEL_OK = open); KeySelGetNextKey until it returns other than QEL_OK
 * (QEL_END_OF_KEYRING at the end); KeySelCloseKeyRing. One key reader serves every key
 * list of the library: an open enumeration holds it, with its keyring file open, until
 * KeySelCloseKeyRing, and meanwhile another open, KeySel, or CountKeys with its guard
 * shows the busy prompt ("Retry" waits for the close, "Cancel" gives
 * QEL_KEYSEL_BUSY_CANCELLED).
 * @{ */

/** @name Key enumeration ring modes (arguments)
 * @{ */
#define QEL_RING_PUBLIC             1   /**< public keys only */
#define QEL_RING_SECRET             2   /**< secret keys only */
#define QEL_RING_BOTH               0   /**< keys of both kinds (so does any other value) */
/** @} */

/** window owns the prompts. keyringPath is read during the call only. ringMode:
 * QEL_RING_PUBLIC or QEL_RING_SECRET keys only, any other value both.
 * QEL_OK opened; QEL_KEYRING_NOT_OPENED (after a message; no enumeration is open);
 * QEL_KEYSEL_BUSY_CANCELLED. */
LONG WINAPI KeySelOpenKeyRing(HWND window, const char *keyringPath, LONG ringMode);

/** @name The text buffers KeySelGetNextKey fills, in bytes with the terminator.
 * @{ */
#define QEL_USER_ID_TEXT_SIZE     256   /**< the user ID */
#define QEL_KEY_ID_TEXT_SIZE       12   /**< "0x" and eight hexadecimal digits */
#define QEL_DATE_TEXT_SIZE         12   /**< "yyyy/mm/dd", or "Never" for the expiry */
#define QEL_USAGE_TEXT_SIZE         3   /**< "es", "e " or "s " */
#define QEL_STATUS_TEXT_SIZE        4   /**< "rev", "dis", "exp", "   " or days left */
/** @} */

/** One call per user ID of each key, the key's data repeated. Every buffer is the caller's,
 * of at least: userId QEL_USER_ID_TEXT_SIZE, keyId QEL_KEY_ID_TEXT_SIZE, created and
 * expiry QEL_DATE_TEXT_SIZE, usage QEL_USAGE_TEXT_SIZE, status QEL_STATUS_TEXT_SIZE bytes.
 * expiry is not written for a revoked or disabled key; usage is left alone for an
 * algorithm other than 1 to 3, and *algorithmCode is then 0 unless usage already held one
 * of the three texts. *validityDays: 0 = never expires. window is not used.
 * QEL_OK; QEL_END_OF_KEYRING (nothing written); or, for a damaged keyring,
 * QEL_BAD_LENGTH_FORM, QEL_BAD_LENGTH_BYTES, QEL_OUT_OF_MEMORY or QEL_KEY_WITHOUT_USER_ID
 * (nothing written; no message: the caller decides what to show). */
LONG WINAPI KeySelGetNextKey(HWND window, char *userId, char *keyId, LONG *bits,
                             char *created, char *expiry, LONG *validityDays,
                             LONG *algorithmCode, char *usage, char *status);

/** Closes the keyring file and frees the key reader. 1, always. window is not used. */
LONG WINAPI KeySelCloseKeyRing(HWND window);

/** The number of matching keys over every keyring of the chain (one that cannot be opened
 * or read is reported in a message and skipped, or counted up to the fault), or
 * QEL_KEYSEL_BUSY_CANCELLED when the busy prompt was cancelled: with useBusyGuard
 * non-zero a count of 19 looks the same. Every argument is read during the call only.
 * keyringList: NULL counts nothing. searchText: at most 255 characters, "" for none.
 * algorithmList: zero-terminated, or NULL for all algorithms. signerKeyId: NULL for any
 * key. skipInvalid non-zero: revoked, disabled and expired keys are not counted.
 * useBusyGuard non-zero: wait for the key reader (busy prompt) and hold it for the call. */
LONG WINAPI CountKeys(LONG ringMode, const KeyringList *keyringList, const char *searchText,
                      const DWORD *algorithmList, const char *signerKeyId,
                      LONG skipInvalid, LONG useBusyGuard);
/** @} */

/* ------------------------------------------------------------------------------------ */
/** @defgroup settings Settings
 *
 * The program's settings, kept in QELW_32.INI in the Windows directory ([QEL]: engine
 * options, [QELW]: front-end options, feature switches, colours, directories and the
 * keyring lists). GetIniData fills the six pieces below from the file (a default for every
 * missing key); PutIniData writes back what the user can change; SetKeySettings and
 * SetDefaultDir write smaller parts. Switches are 1 (on) or 0 (off). All six pieces are
 * the program's: the text pointers GetIniData sets point into the caller's IniStrings, and
 * the keyring heads of EngineOptions (PubRingHead, NotaryHead, SecRingHead) into the first
 * records of the three lists, so they stay valid while IniStrings lives and until FreeList
 * of those lists. The three lists hold 256-byte records (a lower-cased path and its NUL)
 * and must have been started with StartList.
 * @{ */

/** The version text GetIniData expects. */
#define QEL_VERSION_TEXT "Version: November 27, 1996"

/** @} */
/** @addtogroup results
 * @{ */
/** @name GetIniData results
 * @{ */
#define QEL_INI_FILLED              1   /**< the six pieces filled */
#define QEL_INI_VERSION_MISMATCH    0   /**< another version text: the user was told, nothing
                                         * filled */
/** @} */
/** @} */
/** @addtogroup settings
 * @{ */

/** Engine options: section [QEL] and the heads of the three path lists. Each field holds the
 * [QEL] key of its name unless its comment says otherwise; the numbers after the offsets
 * count the record's 4-byte fields from 1. 196 bytes. */
typedef struct EngineOptions {
    LONG  TextMode;             /**< +0, field  1: switch */
    LONG  ClearSig;             /**< +4: switch */
    LONG  Compress;             /**< +8: switch */
    LONG  PkcsCompat;           /**< +12: number */
    LONG  EncryptToSelf;        /**< +16, field  5: switch */
    LONG  Armor;                /**< +20: switch */
    LONG  ArmorBytes;           /**< +24: "ArmorLines" x 48 */
    char *Comment;              /**< +28: text in IniStrings */
    LONG  CertDepth;            /**< +32: number */
    LONG  CompletesNeeded;      /**< +36, field 10: number */
    LONG  MarginalsNeeded;      /**< +40: number */
    KeyringList PubRingHead;    /**< +44, fields 12-13: Next and Data of PubRingList's first record */
    KeyringList NotaryHead;     /**< +52, fields 14-15: the same of NotaryList */
    KeyringList SecRingHead;    /**< +60, fields 16-17: the same of SecRingList */
    char *RandSeed;             /**< +68, field 18: text in IniStrings */
    char *BakRing;              /**< +72: text in IniStrings */
    char *MyName;               /**< +76, field 20: text in IniStrings */
    char *MyEncryptToSelfName;  /**< +80: text in IniStrings */
    char *TempDir;              /**< +84: text in IniStrings */
    char *CharSet;              /**< +88: text in IniStrings */
    char *Language;             /**< +92: text in IniStrings */
    BYTE  Reserved25[4];        /**< +96, field 25: cleared by GetIniData */
    LONG  Reserved26[6];        /**< +100, fields 26-31: the program's own */
    char *CertificationAuthorityKeyID;  /**< +124, field 32: copy of the FrontEndOptions field */
    LONG  Reserved33;           /**< +128: cleared by GetIniData */
    char *CorporateAccessKeyID; /**< +132, field 34: copy of the FrontEndOptions field */
    LONG  Reserved35;           /**< +136: cleared by GetIniData */
    LONG  Reserved36[14];       /**< +140, fields 36-49: cleared by GetIniData */
} EngineOptions;

/** The program's feature switches, fields 1 to 61 of FrontEndOptions in field order; each is
 * read from the [QELW] key of the same name. X(name) is applied to each. */
#define QEL_FEATURE_SWITCHES(X) \
    X(EncryptEnabled) X(SignEnabled) X(EncrSignEnabled) \
    X(DecryptEnabled) X(VerfSigEnabled) X(KeyMgmtEnabled) \
    X(GenKeyEnabled) X(AddKeyEnabled) X(ExtractKeyEnabled) \
    X(RmvKeyEnabled) X(RmvKeySigEnabled) X(RevokeKeyEnabled) \
    X(DisableKeyEnabled) X(ListPubKeysEnabled) X(ListSecKeysEnabled) \
    X(FingerprintEnabled) X(ChkKeySigEnabled) X(EditKeyEnabled) \
    X(SignKeyEnabled) X(EditKeyTrustEnabled) X(WipeEnabled) \
    X(TextSourceEnabled) X(CompressEnabled) X(ArmorEnabled) \
    X(ClearsigEnabled) X(SameNameEnabled) X(ArmorLinesEnabled) \
    X(CommentEnabled) X(IdeaOnlyEnabled) X(MyNameEnabled) \
    X(MyEncryptToSelfNameEnabled) X(EncryptToSelfEnabled) X(PubringEnabled) \
    X(SecringEnabled) X(NotaryEnabled) X(RandseedEnabled) \
    X(BakRingEnabled) X(CompletesEnabled) X(MarginalsEnabled) \
    X(CertDepthEnabled) X(ShowKeyDetailsEnabled) X(ShowOnly1FKeysEnabled) \
    X(ShowpassEnabled) X(MinLengthEnabled) X(MinNumCharEnabled) \
    X(TempDirEnabled) X(CharsetEnabled) X(PKCSCompatEnabled) \
    X(AdvancedOptionsEnabled) X(BackgroundColorEnabled) X(TextColorEnabled) \
    X(EyesOnlyEnabledEncrypt) X(EyesOnlyEnabledDecrypt) X(SeparateSignatureEnabledSign) \
    X(SeparateSignatureEnabledVerify) X(SeparateSignatureEnabledDecrypt) X(DiscardPlaintextEnabled) \
    X(WriteLogFileEnabled) X(TimeZoneSettingEnabled) X(DisplayFontBoldEnabled) \
    X(ShowAllRecipsEnabled)

/** One feature switch's field: what QEL_FEATURE_SWITCHES is applied to in FrontEndOptions. */
#define QEL_SWITCH_FIELD(name) LONG name;

/** Front-end options: section [QELW]. Fields 1 to 61 are the program's feature switches
 * (default on, never written by the library). Each field holds the [QELW] key of its name
 * unless its comment says otherwise; the numbers after the offsets count the record's
 * 4-byte fields from 1. 392 bytes. */
typedef struct FrontEndOptions {
    /** @name Feature switches
     * +0 to +240, fields 1 to 61: one LONG each, in the order of QEL_FEATURE_SWITCHES
     * (EncryptEnabled at +0, SignEnabled at +4, ..., ShowAllRecipsEnabled at +240).
     * @{ */
    /** a feature switch: the [QELW] key of its name, on by default */
    QEL_FEATURE_SWITCHES(QEL_SWITCH_FIELD)
    /** @} */
    COLORREF BGColor;           /**< +244, field 62: "255 255 255" in the file */
    COLORREF FGColor;           /**< +248: "R G B" in the file */
    LONG  ShowAdvOptions;       /**< +252: switch */
    LONG  ShowKeyDetails;       /**< +256, field 65: switch */
    LONG  SameNameIfDifferentDirs;      /**< +260: switch */
    LONG  PubRingCount;         /**< +264: entries GetIniData reads: set to 1 */
    LONG  SecRingCount;         /**< +268: set to 1 */
    LONG  NotaryCount;          /**< +272: set to 1 */
    char *EncryptFileOpenDefaultDir;    /**< +276, field 70: text in IniStrings */
    char *EncryptFileSaveAsDefaultDir;  /**< +280: text in IniStrings */
    char *DecryptFileOpenDefaultDir;    /**< +284: text in IniStrings */
    char *DecryptFileSaveAsDefaultDir;  /**< +288: text in IniStrings */
    char *KeyFileOpenDefaultDir;        /**< +292: text in IniStrings */
    char *KeyFileSaveAsDefaultDir;      /**< +296, field 75: text in IniStrings */
    char *CorporateAccessKeyID;         /**< +300: read only */
    char *CertificationAuthorityKeyID;  /**< +304: read only */
    char *TZ;                   /**< +308: text in IniStrings */
    char *Editor;               /**< +312: text in IniStrings */
    char *GroupDefDir;          /**< +316, field 80: read only */
    LONG  EyesOnlyEncrypt;      /**< +320: switch */
    LONG  EyesOnlyDecrypt;      /**< +324: switch */
    LONG  IdeaOnly;             /**< +328: switch */
    LONG  WipeInputFile;        /**< +332: switch */
    LONG  SeparateSignatureSign;        /**< +336, field 85: switch */
    LONG  SeparateSignatureVerify;      /**< +340: switch */
    LONG  SeparateSignatureDecrypt;     /**< +344: switch */
    LONG  DiscardPlaintext;     /**< +348: switch */
    LONG  SignatureActionCode;  /**< +352: number */
    LONG  ShowPassword;         /**< +356, field 90: switch */
    LONG  ShowOnly1FKeys;       /**< +360: switch */
    LONG  MinLength;            /**< +364: number: a new pass phrase's least length */
    LONG  MinNumChar;           /**< +368: number: a new pass phrase's least characters that
                                 * are not ASCII letters */
    LONG  WriteLogFile;         /**< +372: switch */
    LONG  QuitAfterCmdLineExec; /**< +376, field 95: switch */
    LONG  DisplayFontBold;      /**< +380: switch: the dialogs' text bold */
    LONG  ShowAllRecips;        /**< +384: switch */
    LONG  MAPIDelimitChar;      /**< +388, field 98: number */
} FrontEndOptions;

/** The text buffers the pointer fields of the two records point into; a value read into a
 * buffer keeps at most its size minus one characters. Each buffer holds the key of its
 * name; the numbers after the offsets count the buffers from 1. 4528 bytes. */
typedef struct IniStrings {
    char Reserved1[24];         /**< +0: not used by the library */
    char MyName[256];           /**< +24 */
    char MyEncryptToSelfName[256];      /**< +280 */
    char Reserved4[256];        /**< +536: not used by the library */
    char BakRing[256];          /**< +792, buffer  5 */
    char CharSet[12];           /**< +1048 */
    char Comment[256];          /**< +1060 */
    char RandSeed[256];         /**< +1316 */
    char TempDir[256];          /**< +1572 */
    char Language[12];          /**< +1828, buffer 10 */
    char EncryptFileOpenDefaultDir[256];        /**< +1840 */
    char EncryptFileSaveAsDefaultDir[256];      /**< +2096 */
    char DecryptFileOpenDefaultDir[256];        /**< +2352 */
    char DecryptFileSaveAsDefaultDir[256];      /**< +2608 */
    char KeyFileOpenDefaultDir[256];    /**< +2864, buffer 15 */
    char KeyFileSaveAsDefaultDir[256];  /**< +3120 */
    char TZ[128];               /**< +3376 */
    char Editor[256];           /**< +3504 */
    char GroupDefDir[256];      /**< +3760 */
    char CorporateAccessKeyID[256];     /**< +4016, buffer 20 */
    char CertificationAuthorityKeyID[256];      /**< +4272 */
} IniStrings;

/** The size of each help path, in bytes with the terminator. */
#define QEL_HELP_PATH_SIZE 261
/** The four help files, full paths in the program's directory. 1044 bytes. */
typedef struct HelpFileNames {
    char MainHelp[QEL_HELP_PATH_SIZE];      /**< +0: qelw45_32.hlp */
    char KeyMgmtHelp[QEL_HELP_PATH_SIZE];   /**< +261: keymgmt_32.hlp */
    char ContextHelp[QEL_HELP_PATH_SIZE];   /**< +522: qelw32ctx.hlp */
    char SettingsHelp[QEL_HELP_PATH_SIZE];  /**< +783: settings_32.hlp */
} HelpFileNames;

/** @cond */
#define QEL_FIELD_AT(type, field, n) \
    QEL_STATIC_ASSERT(sizeof(void *) != 4 || offsetof(type, field) == 4 * ((n) - 1), #type "." #field)
/** @endcond */
QEL_STATIC_ASSERT(sizeof(void *) != 4 || sizeof(EngineOptions) == 49 * 4, "EngineOptions is 49 fields");
QEL_FIELD_AT(EngineOptions, ArmorBytes, 7);
QEL_FIELD_AT(EngineOptions, Comment, 8);
QEL_FIELD_AT(EngineOptions, MarginalsNeeded, 11);
QEL_FIELD_AT(EngineOptions, PubRingHead, 12);
QEL_FIELD_AT(EngineOptions, NotaryHead, 14);
QEL_FIELD_AT(EngineOptions, SecRingHead, 16);
QEL_FIELD_AT(EngineOptions, RandSeed, 18);
QEL_FIELD_AT(EngineOptions, Language, 24);
QEL_FIELD_AT(EngineOptions, Reserved25, 25);
QEL_FIELD_AT(EngineOptions, Reserved26, 26);
QEL_FIELD_AT(EngineOptions, CertificationAuthorityKeyID, 32);
QEL_FIELD_AT(EngineOptions, CorporateAccessKeyID, 34);
QEL_FIELD_AT(EngineOptions, Reserved36, 36);
QEL_STATIC_ASSERT(sizeof(void *) != 4 || sizeof(FrontEndOptions) == 98 * 4, "FrontEndOptions is 98 fields");
QEL_FIELD_AT(FrontEndOptions, SignEnabled, 2);
QEL_FIELD_AT(FrontEndOptions, PKCSCompatEnabled, 48);
QEL_FIELD_AT(FrontEndOptions, ShowAllRecipsEnabled, 61);
QEL_FIELD_AT(FrontEndOptions, BGColor, 62);
QEL_FIELD_AT(FrontEndOptions, PubRingCount, 67);
QEL_FIELD_AT(FrontEndOptions, EncryptFileOpenDefaultDir, 70);
QEL_FIELD_AT(FrontEndOptions, CorporateAccessKeyID, 76);
QEL_FIELD_AT(FrontEndOptions, GroupDefDir, 80);
QEL_FIELD_AT(FrontEndOptions, DiscardPlaintext, 88);
QEL_FIELD_AT(FrontEndOptions, MAPIDelimitChar, 98);
QEL_STATIC_ASSERT(sizeof(IniStrings) == 4528, "IniStrings is 4528 bytes");
QEL_STATIC_ASSERT(offsetof(IniStrings, MyName) == 24, "IniStrings.MyName");
QEL_STATIC_ASSERT(offsetof(IniStrings, CharSet) == 1048, "IniStrings.CharSet");
QEL_STATIC_ASSERT(offsetof(IniStrings, Comment) == 1060, "IniStrings.Comment");
QEL_STATIC_ASSERT(offsetof(IniStrings, Language) == 1828, "IniStrings.Language");
QEL_STATIC_ASSERT(offsetof(IniStrings, EncryptFileOpenDefaultDir) == 1840, "IniStrings.EncryptFileOpenDefaultDir");
QEL_STATIC_ASSERT(offsetof(IniStrings, TZ) == 3376, "IniStrings.TZ");
QEL_STATIC_ASSERT(offsetof(IniStrings, Editor) == 3504, "IniStrings.Editor");
QEL_STATIC_ASSERT(offsetof(IniStrings, CertificationAuthorityKeyID) == 4272, "IniStrings.CertificationAuthorityKeyID");
QEL_STATIC_ASSERT(sizeof(HelpFileNames) == 4 * 261, "HelpFileNames is 4 x 261 bytes");
QEL_STATIC_ASSERT(offsetof(HelpFileNames, SettingsHelp) == 3 * 261, "HelpFileNames.SettingsHelp");

/** The first call. program: the program's own module (its folder, or the one the registry
 * names for the program, holds the default files and the help files); window owns the version message; version must be QEL_VERSION_TEXT.
 * QEL_INI_FILLED; or QEL_INI_VERSION_MISMATCH after a message, with nothing filled. The
 * three lists get one record appended each, on every call. */
LONG WINAPI GetIniData(HINSTANCE program, HWND window, const char *version,
                       EngineOptions *engine, FrontEndOptions *frontEnd, RecList *pubRingList,
                       RecList *secRingList, RecList *notaryList, IniStrings *strings);

/** Writes every setting the user can change, from the records GetIniData filled (read
 * during the call only). The first argument and strings are not used. Returns the number
 * of Notary entries written. */
LONG WINAPI PutIniData(HWND unused, EngineOptions *engine, FrontEndOptions *frontEnd,
                       RecList *pubRingList, RecList *secRingList, RecList *notaryList,
                       IniStrings *strings);

/** Writes the trust parameters, BakRing, RandSeed and the three lists only. Same arguments
 * and result as PutIniData. */
LONG WINAPI SetKeySettings(HWND unused, EngineOptions *engine, FrontEndOptions *frontEnd,
                           RecList *pubRingList, RecList *secRingList, RecList *notaryList,
                           IniStrings *strings);

/** Remembers the last directory of a file dialog: copies directory (at most 255 characters)
 * into the IniStrings buffer the matching FrontEndOptions field points to, and writes it
 * to the settings file. operation: "Encrypt", "Decrypt" or "Key" (exactly; anything else
 * is ignored); saveAs: 0 an open dialog, non-zero a save-as one. */
void WINAPI SetDefaultDir(const char *directory, const char *operation, LONG saveAs,
                          FrontEndOptions *frontEnd);

/** Removes TZ from the environment and takes the runtime's time zone from the system.
 * The argument is not used. */
void WINAPI PutTZ2x(LONG unused);

/** Fills the caller's four help paths (from the program's folder that GetIniData found).
 * The caller cleans up the argument (cdecl). */
void __cdecl GetHelpFileNames(HelpFileNames *paths);
/** @} */

/* ------------------------------------------------------------------------------------ */
/** @defgroup keysel Key selection
 *
 * FillListBoxWithKeys fills a pair of list boxes with one line per user ID of the keys of a
 * chain of keyrings: a details list (key ID, bits, created, usage and status, user ID,
 * expiry) and a short list (usage and status, user ID, key ID), line i of one standing for
 * line i of the other. A further user ID of a key is a continuation line that begins with a
 * tab. It adds lines and never empties the lists.
 *
 * KeySel lets the user choose keys in a modal dialog and hands each chosen key to the
 * result callback as key ID text ("0x" and eight hexadecimal digits) and user ID text. It
 * counts the matching keys first (revoked, disabled and expired ones left out): none gives
 * QEL_KEYSEL_NO_KEY without a dialog, and a single secret key is chosen without a dialog
 * unless the fingerprint flag is set. In fingerprint mode the dialog stays open and hands
 * the selection over at each press of its Fingerprint button, calling the after-callback
 * after each hand-over. Another key selection or an open enumeration brings up the busy
 * prompt first (QEL_KEYSEL_BUSY_CANCELLED when the user cancels it).
 *
 * The settings record stays in use after the call: KeySel, StartKeyGroups,
 * FillListBoxWithGroups and FlagKeyMembers each keep the pointer they were given, and
 * later key list fills that show groups (FillListBoxWithKeys after a KeySel with
 * QEL_KEYSEL_SHOW_GROUPS, or after any StartKeyGroups) read the group folder through it.
 * Pass the program's own long-lived FrontEndOptions, whose GroupDefDir points into its
 * IniStrings, never a copy on the stack. Every other argument is read during the call
 * only: KeySel keeps its own copies of the search text, the algorithm list and the signer.
 * @{ */

/** Called once per chosen key, on the calling thread, from inside KeySel (in fingerprint
 * mode from the dialog's handling of the button): non-zero goes on to the next key, 0
 * stops the hand-over. keyId and userId are the library's texts, valid until the callback
 * returns: copy what is kept. When KeySel takes the one usable secret key without a
 * dialog, the answer changes nothing. */
typedef LONG (CALLBACK *QelKeySelResultCallback)(const char *keyId, const char *userId);
/** Called after each hand-over in fingerprint mode, from the dialog's message handling. */
typedef void (CALLBACK *QelKeySelAfterCallback)(void);

/** @} */
/** @addtogroup results
 * @{ */
/** @name KeySel results
 * @{ */
#define QEL_KEYSEL_OK               0   /**< the chosen keys handed to the callback (none with
                                         * Check Entire Keyring) */
#define QEL_KEYSEL_BAD_RING_MODE    2   /**< ringMode is neither 1 nor 2; no dialog */
#define QEL_KEYSEL_BAD_ALGORITHM    3   /**< an algorithm number outside 1 to 4; no dialog */
#define QEL_KEYSEL_NO_KEYRING_PATH  4   /**< the first keyring has no path, or an empty one; no
                                         * dialog */
#define QEL_KEYSEL_CANCELLED        5   /**< Cancel (Close in fingerprint mode) */
#define QEL_KEYSEL_NO_KEY           7   /**< no usable key matches; no dialog */
#define QEL_KEYSEL_MISSING_ARGUMENT 17  /**< no keyrings, options, algorithm list (or an empty
                                         * one) or callback; no dialog */
#define QEL_KEYSEL_IDEA_CHOSEN      18  /**< "Encrypt Using Secret Key (IDEA) Only": no key */
/* 19: QEL_KEYSEL_BUSY_CANCELLED, above: another key selection, or an enumeration not yet
 * closed, held the key reader, and the user cancelled the busy prompt */
#define QEL_KEYSEL_NO_DIALOG      (-1)  /**< the dialog could not be made */
/** @} */

/** @name FillListBoxWithKeys results (and AddGroupName's)
 * @{ */
#define QEL_KEYS_LISTED             1   /**< every keyring listed, or the lists ran full */
#define QEL_KEYS_RING_NOT_OPENED    0   /**< a keyring could not be opened (after a message),
                                         * those after it not listed; AddGroupName also while
                                         * no key selection dialog is open */
/** @} */
/** @} */
/** @addtogroup keysel
 * @{ */

/** @name KeySel flags (bits of the key lists' flags word)
 * @{ */
#define QEL_KEYSEL_SHOW_GROUPS      0x100   /**< the groups are listed before the keys */
#define QEL_KEYSEL_SHOW_EXPIRED     0x200   /**< expired keys are listed */
#define QEL_KEYSEL_SHOW_DISABLED    0x400   /**< disabled keys are listed */
#define QEL_KEYSEL_SHOW_REVOKED     0x800   /**< revoked keys are listed */
#define QEL_KEYSEL_FINGERPRINT      0x1000  /**< the dialog stays and hands over at each press */
/** @} */

/** @name KeySel's extra button; any other value shows none
 * @{ */
#define QEL_KEYSEL_NO_EXTRA_BUTTON      0   /**< none */
#define QEL_KEYSEL_DEFINE_GROUPS        1   /**< "Define Groups": the group dialog over it */
#define QEL_KEYSEL_COPY_TO_DEF_KEYRING  2   /**< ends the dialog with the chosen keys */
#define QEL_KEYSEL_CHECK_ENTIRE_KEYRING 3   /**< ends the dialog: QEL_KEYSEL_OK, no key handed over */
#define QEL_KEYSEL_DEFINE_GROUPS_OFF    4   /**< Define Groups shown, never enabled */
/** @} */

/** window owns the messages; searchText (at most 255 characters, NULL or "" for none) filters
 * by user ID substring or key ID for this call only. The flags of the last KeySel choose
 * which revoked, disabled and expired keys are listed; its ring mode, algorithms and signer
 * filter the keys as well. keyringList is read during the call only; the lines are copies.
 * QEL_KEYS_LISTED, or QEL_KEYS_RING_NOT_OPENED after a message. */
LONG WINAPI FillListBoxWithKeys(HWND window, HWND detailsList, HWND shortList,
                                const KeyringList *keyringList, const char *searchText);

/** parent owns the dialog and every prompt. multiSelect non-zero: several keys may be
 * chosen. ringMode: QEL_RING_PUBLIC or QEL_RING_SECRET. algorithmList: zero-terminated,
 * each 1 to 4, not empty. searchText filters the first list (the search field starts
 * empty); signerKeyId (or NULL) keeps only keys it signed. ideaButton 0 removes the IDEA
 * button; showDetails 0 starts with the short list. options->DisplayFontBold makes the
 * dialog's text bold; options is kept after the call (see above). title and keyringList
 * are read until KeySel returns. flags: QEL_KEYSEL_SHOW_* and QEL_KEYSEL_FINGERPRINT;
 * extraButton: one of QEL_KEYSEL_NO_EXTRA_BUTTON to QEL_KEYSEL_DEFINE_GROUPS_OFF.
 * Results: QEL_KEYSEL_OK (the chosen keys handed to resultCallback), QEL_KEYSEL_CANCELLED,
 * QEL_KEYSEL_IDEA_CHOSEN, QEL_KEYSEL_NO_KEY, QEL_KEYSEL_BUSY_CANCELLED,
 * QEL_KEYSEL_NO_DIALOG, or, checked in this order (after the busy prompt, without a dialog),
 * QEL_KEYSEL_BAD_RING_MODE, QEL_KEYSEL_MISSING_ARGUMENT, QEL_KEYSEL_NO_KEYRING_PATH,
 * QEL_KEYSEL_BAD_ALGORITHM. */
LONG WINAPI KeySel(HWND parent, LONG unused, const char *title, LONG multiSelect, LONG ringMode,
                   const KeyringList *keyringList, const FrontEndOptions *options,
                   const char *searchText, const DWORD *algorithmList, const char *signerKeyId,
                   LONG ideaButton, LONG showDetails, QelKeySelResultCallback resultCallback,
                   LONG flags, LONG extraButton, QelKeySelAfterCallback afterCallback);
/** KeySel's dialog procedure: not for the program to call (see the top of this file). */
INT_PTR CALLBACK KeySelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
/** @} */

/* ------------------------------------------------------------------------------------ */
/** @defgroup groups Key groups
 *
 * Named groups of keys and groups, kept in GROUPDEF.QEL in the directory of the GroupDefDir
 * setting. FillListBoxWithGroups adds one line per group to a pair of lists ("group", or
 * "groupx" when the group holds an expired, revoked, disabled or removed key) before the
 * keys; FlagKeyMembers writes a status into a key's member records in every group;
 * StartKeyGroups runs the modeless group definition dialog in its own message loop and
 * returns when the dialog closes. One group operation at a time: StartKeyGroups and
 * FlagKeyMembers bring up a busy prompt while the dialog or another FlagKeyMembers runs
 * (QEL_GROUPS_BUSY_CANCELLED when the user cancels it).
 * @{ */

/** Called with a group's name after it was saved, or deleted, in the group dialog: on the
 * calling thread, from the dialog's message handling inside StartKeyGroups. groupName is
 * the library's text, valid until the callback returns. */
typedef void (CALLBACK *QelGroupCallback)(const char *groupName);

/** @} */
/** @addtogroup results
 * @{ */
/** @name Key groups: StartKeyGroups, FlagKeyMembers
 * @{ */
#define QEL_GROUPS_BUSY_CANCELLED  26   /**< the group dialog or a FlagKeyMembers was running
                                         * and the user cancelled the busy prompt */
/** @} */

/** @name FillListBoxWithGroups results
 * @{ */
#define QEL_GROUPS_LISTED           1   /**< the group lines added */
#define QEL_GROUPS_NO_FILE          0   /**< no group file could be opened (or NULL settings):
                                         * nothing listed */
/** @} */

/** @name FlagKeyMembers results (and QEL_GROUPS_BUSY_CANCELLED)
 * @{ */
#define QEL_FLAG_CHANGED            1   /**< member records changed, the group file replaced */
#define QEL_FLAG_UNCHANGED          0   /**< no member record matched, a file could not be
                                         * opened, or an argument was NULL */
/** @} */

/** @name StartKeyGroups results (and QEL_GROUPS_BUSY_CANCELLED)
 * @{ */
#define QEL_GROUPS_CLOSED           1   /**< the dialog has closed (also NULL settings: no
                                         * dialog) */
/** @} */
/** @} */
/** @addtogroup groups
 * @{ */

/** window and keyringList are not used. searchText (or NULL): only groups whose name holds
 * it, ignoring case. settings->GroupDefDir names the group file's directory; the pointer
 * is kept as the key lists' settings (NULL settings: nothing listed, QEL_GROUPS_NO_FILE).
 * Groups that hold an old key are marked so in the group file, which is rewritten then.
 * QEL_GROUPS_LISTED, or QEL_GROUPS_NO_FILE. */
LONG WINAPI FillListBoxWithGroups(HWND window, HWND detailsList, HWND shortList,
                                  const KeyringList *keyringList, const char *searchText,
                                  const FrontEndOptions *settings);
/** key->Data begins with the key's ID text (a record of a key line serves); the first (at
 * most three) characters of status are written over the status of each of its member
 * records, in every group. key and status are read during the call only; settings is
 * kept, as for FillListBoxWithGroups. spare is not used. QEL_FLAG_CHANGED,
 * QEL_FLAG_UNCHANGED, or QEL_GROUPS_BUSY_CANCELLED. A NULL key, key->Data, status or
 * settings: QEL_FLAG_UNCHANGED at once. */
LONG WINAPI FlagKeyMembers(const RecNode *key, const char *status, LONG spare,
                           const FrontEndOptions *settings);
/** @name The key selection dialog's group callbacks
 * @{ */
/** The key selection dialog's own on-saved and on-deleted callbacks: its lists are filled
 * again (the fill's result, QEL_KEYS_LISTED or QEL_KEYS_RING_NOT_OPENED), or the deleted
 * group's line is taken out of them. While no key selection dialog is open they touch no
 * list (AddGroupName gives QEL_KEYS_RING_NOT_OPENED). groupName is read during the call. */
LONG WINAPI AddGroupName(const char *groupName);
void WINAPI DeleteGroup(const char *groupName);
/** @} */
/** owner is disabled while the dialog runs. spare is not used. ringMode, keyringList,
 * searchText, algorithmList and signerKeyId choose the keys listed, as for KeySel; they are
 * put back as they were when the dialog closes. keyringList, algorithmList and
 * signerKeyId are read until the call returns (not copied); settings is kept, as for
 * FillListBoxWithGroups. onSaved and onDeleted may be NULL. The
 * call returns as soon as the dialog has closed; a WM_QUIT that arrives meanwhile closes it
 * (without asking to save) and is posted again for the program's own loop. NULL settings:
 * no dialog, QEL_GROUPS_CLOSED. Results: QEL_GROUPS_CLOSED, or QEL_GROUPS_BUSY_CANCELLED
 * (no dialog). */
LONG WINAPI StartKeyGroups(HWND owner, LONG spare, LONG ringMode, const KeyringList *keyringList,
                           const FrontEndOptions *settings, const char *searchText,
                           const DWORD *algorithmList, const char *signerKeyId,
                           QelGroupCallback onSaved, QelGroupCallback onDeleted);
/** The group dialog's procedure: not for the program to call (see the top of this file). */
INT_PTR CALLBACK GroupDefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
/** @} */

/* ------------------------------------------------------------------------------------ */
/** @defgroup passphrase Pass phrases
 *
 * Modal dialogs that ask for a pass phrase once (sign, decrypt, unlock, custom prompts) or
 * twice (a new pass phrase, held to a minimum length and a minimum number of characters
 * that are not ASCII letters). The library never checks a pass phrase itself: a caller
 * that finds it wrong asks again with a first-try flag other than 1, which shows the error
 * line. Texts are shown as given (line feeds break lines). The buffer is the caller's:
 * bufferSize counts the terminator; *length receives the pass phrase's length. The last
 * argument owns the dialog (may be NULL). The library clears its own copies of a typed
 * pass phrase before it returns; the caller's buffer is the caller's to clear. The texts
 * shown are read during the call only.
 *
 * Results of every pass-phrase call: QEL_PWD_OK (the pass phrase in buffer, its length in
 * *length), QEL_PWD_CANCELLED (buffer "", *length 0), QEL_PWD_TOO_LONG (nothing copied,
 * *length the typed length), QEL_PWD_NO_DIALOG; or, checked before any dialog in the
 * order listed with each call, a missing argument: QEL_PWD_NO_USER_ID,
 * QEL_PWD_NO_SIGNED_USER_ID, QEL_PWD_NO_FILE_NAME, QEL_PWD_NO_PROMPT, QEL_PWD_NO_BUFFER.
 * @{ */
/** @} */

/** @addtogroup results
 * @{ */
/** @name Pass-phrase results
 * Every pass-phrase export gives 0, 1, 2, 4 and -1, the others as said.
 * @{ */
#define QEL_PWD_OK                  0   /**< the pass phrase in the buffer, its length in *length */
#define QEL_PWD_CANCELLED           1   /**< buffer "", *length 0 */
#define QEL_PWD_TOO_LONG            2   /**< longer than bufferSize - 1: nothing copied, *length
                                         * the typed length */
#define QEL_PWD_NO_DIALOG         (-1)  /**< the dialog could not be created */
#define QEL_PWD_NO_USER_ID          3   /**< GetPwdForSignFile, GetPwdForSignKey,
                                         * GetPwdForDecryptFile, GetPwdForAccess,
                                         * GetPwdForCustom, GetPwdForKeyGen: user ID null or
                                         * empty; no dialog */
#define QEL_PWD_NO_BUFFER           4   /**< buffer null; no dialog */
#define QEL_PWD_NO_FILE_NAME        5   /**< GetPwdForSignFile, GetPwdForDecryptFile,
                                         * GetIDEADecryptPwd, GetIDEAEncryptPwd: file name null
                                         * or empty; no dialog */
#define QEL_PWD_NO_SIGNED_USER_ID   6   /**< GetPwdForSignKey: user ID of the key to be signed
                                         * null or empty; no dialog */
#define QEL_PWD_NO_PROMPT           7   /**< GetPwdForCustom: both prompts null; no dialog */
/** @} */
/** @} */
/** @addtogroup passphrase
 * @{ */

/** The longest pass phrase a dialog takes, in characters. */
#define QEL_PWD_MAX_LENGTH        254

/** Clears the dialog owner and makes the dialogs' text bold from now on. The colours and
 * the other two values change nothing. */
void WINAPI SetPWColors(COLORREF foreground, COLORREF background, LONG unused3, LONG unused4);

/** @name One entry
 * @{ */
/** One entry. showFlag 0: typed characters show as blanks. firstTry 1: the error line stays
 * empty; any other value shows "Invalid Passphrase. ...". Checks: SignFile and DecryptFile
 * NO_USER_ID, NO_FILE_NAME, NO_BUFFER; SignKey NO_USER_ID, NO_SIGNED_USER_ID, NO_BUFFER;
 * IDEADecrypt NO_FILE_NAME, NO_BUFFER; Access NO_USER_ID, NO_BUFFER. */
LONG WINAPI GetPwdForSignFile(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                              const char *fileName, LONG showFlag, LONG firstTry, HWND owner);
LONG WINAPI GetPwdForSignKey(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                             const char *signedUserId, LONG showFlag, LONG firstTry, HWND owner);
LONG WINAPI GetPwdForDecryptFile(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                                 const char *fileName, LONG showFlag, LONG firstTry, HWND owner);
LONG WINAPI GetIDEADecryptPwd(char *buffer, LONG bufferSize, LONG *length, const char *fileName,
                              LONG showFlag, LONG firstTry, HWND owner);
LONG WINAPI GetPwdForAccess(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                            LONG showFlag, LONG firstTry, HWND owner);
/** @} */
/** Either prompt may be NULL (the template's own text stays), not both. Checks:
 * NO_USER_ID, NO_PROMPT, NO_BUFFER. */
LONG WINAPI GetPwdForCustom(const char *prompt1, const char *userId, const char *prompt2,
                            char *buffer, LONG bufferSize, LONG *length, LONG showFlag,
                            LONG firstTry, HWND owner);
/** The one-entry dialogs' procedure: not for the program to call (see the top of this file). */
INT_PTR CALLBACK CommonDialogBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/** @name Two entries
 * @{ */
/** Two entries that must match and meet the minimums (0 or below: no minimum). Checks:
 * IDEAEncrypt NO_FILE_NAME, NO_BUFFER; KeyGen NO_USER_ID, NO_BUFFER. */
LONG WINAPI GetIDEAEncryptPwd(char *buffer, LONG bufferSize, LONG *length, const char *fileName,
                              LONG showFlag, LONG minLength, LONG minNonLetters, HWND owner);
LONG WINAPI GetPwdForKeyGen(const char *userId, char *buffer, LONG bufferSize, LONG *length,
                            LONG showFlag, LONG minLength, LONG minNonLetters, HWND owner);
/** @} */
/** The two-entry runner: uses the owner, show flag and minimums of the last call above.
 * userIdText and fileNameText may be NULL; templateId is one of the two-entry templates.
 * No checks of its own. */
LONG WINAPI CommonGetPwdTwice(const char *userIdText, char *buffer, LONG bufferSize, LONG *length,
                              const char *fileNameText, LONG templateId);
/** The two-entry dialogs' procedure: not for the program to call (see the top of this file). */
INT_PTR CALLBACK GetKeyTwiceDialogBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
/** @} */

/* ------------------------------------------------------------------------------------ */
/** @defgroup random Random bits
 *
 * QELW_Rand_Accum shows "Random Bits Needed" and calls the accumulator once per key press
 * in its edit field and once per mouse move over the dialog, until the accumulator answers
 * 0 or less. Key press: (virtual-key code, GetTickCount() / QEL_RAND_TICK_MS, the key data
 * (lParam) in unsigned decimal, its number of digits). Mouse move: (client x | y << 16,
 * GetTickCount() / QEL_RAND_TICK_MS, "", 0). The answer is the number of bits still needed.
 * The accumulator is called on the calling thread, from the dialog's message handling
 * inside QELW_Rand_Accum; extra is the library's text, valid until it returns.
 * @{ */

/** An event's time stamp counts ticks of this many milliseconds (the 18.2 a second of the
 * PC's clock), as the program's accumulator expects. */
#define QEL_RAND_TICK_MS           54
/** The accumulator: called once per event with its value, its time stamp and its extra
 * text; answers the number of random bits still needed. */
typedef LONG (CALLBACK *QelRandAccumulator)(DWORD eventValue, DWORD timeStamp,
                                            const char *extra, LONG extraLength);

/** @} */
/** @addtogroup results
 * @{ */
/** @name Random-bits results
 * @{ */
#define QEL_RAND_DONE               0   /**< the accumulator needs no more bits */
#define QEL_RAND_CANCELLED          1   /**< the user cancelled */
#define QEL_RAND_NO_DIALOG        (-1)  /**< the dialog could not be made */
/** @} */
/** @} */
/** @addtogroup random
 * @{ */

/** owner owns the dialog (may be NULL). QEL_RAND_DONE, QEL_RAND_CANCELLED, or
 * QEL_RAND_NO_DIALOG. */
LONG WINAPI QELW_Rand_Accum(LONG bitsNeeded, QelRandAccumulator accumulator, HWND owner);
/** @name The dialog's procedures
 * @{ */
/** The dialog's procedure, and the window procedures put in place of the edit field's and
 * of the dialog's own: not for the program to call (see the top of this file). */
INT_PTR CALLBACK RandomBitsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SubClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MiceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/** @} */
/** @} */

/* ------------------------------------------------------------------------------------ */
/** @defgroup analyze File analysis
 *
 * Analyze looks at the first byte of a binary file (a packet tag) or at the armour header
 * lines of a text file; IsTextFile samples the first 512 bytes of a file (read in text
 * mode) and rules out well-known archive and image formats. A file another task holds
 * brings up the retry prompt; Cancel there counts as a file that cannot be opened.
 * @{ */
/** @} */

/** @addtogroup results
 * @{ */
/** @name What Analyze finds
 * @{ */
#define QEL_ANALYZE_NOTHING         0   /**< plain text, unknown data, damaged armour */
#define QEL_ANALYZE_ENCRYPTED       1   /**< an encrypted message */
#define QEL_ANALYZE_SIGNED          2   /**< a signed (or clear-signed) message */
#define QEL_ANALYZE_KEY             3   /**< a key file or an armoured public key block */
#define QEL_ANALYZE_CANNOT_READ     4   /**< the file cannot be opened, or is empty */
/** @} */
/** @} */
/** @addtogroup analyze
 * @{ */

/** One of QEL_ANALYZE_NOTHING to QEL_ANALYZE_CANNOT_READ. The file is opened, read and
 * closed within the call. */
LONG WINAPI Analyze(const char *path);
/** 1 = the file looks like plain text; 0 = it does not, or cannot be opened, or is empty */
LONG WINAPI IsTextFile(const char *path);
/** @} */

#ifdef __cplusplus
}
#endif

#endif /* QELW2X_32_H */
