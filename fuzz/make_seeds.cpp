// Writes the seed inputs of the fuzz targets: keyrings made with the tests' keyring
// builder (behind the keyring target's header), short operation programs for the
// record list target, armoured texts, Base64 lines and file starts for the analysis,
// settings files for the ini_lines and settings_text targets, and group files made with the
// tests' group builder for the groups target.
//   make_seeds OUTPUT_DIR    writes OUTPUT_DIR/TARGET/* for each target
#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "group_builder.h"
#include "key_versions.h"
#include "keyring_builder.h"

using kb::Bytes;

// The output root that main sets; every path Write opens starts with it.
static std::string Dir;
// Counts files that could not be written; main returns 1 when it is non-zero.
static int Failures;

// The subdirectory must already exist; main creates it first. Empty bytes skip fwrite and leave an
// empty file. A failing fopen short-circuits, so fclose never sees null, and a failing fclose is
// counted too.
static void Write(const std::string &sub, const std::string &name, const Bytes &bytes)
{
    std::string path = Dir + "/" + sub + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || (bytes.size() && fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) || fclose(f) != 0) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        Failures++;
    }
}

// ---- keyrings ----

struct Filters {
    // The values that WriteKeyring puts in front of a keyring. Below, flags 1|2 go with a signer,
    // 4 with an algorithm and 8 with a search.
    uint8_t ringMode = 0, flags = 0;
    uint32_t signer = 0;
    uint8_t alg1 = 0, alg2 = 0;
    uint32_t now = 0x40000000;  // early 2004
    std::string search;
};

// Builds a 13-byte prefix: ring mode, flags, the signer in big-endian order, two algorithms, `now`
// in big-endian order and the search length. The search text and then the keyring follow it.
static void WriteKeyring(const std::string &name, const Bytes &ring, const Filters &f = Filters())
{
    Bytes out = {f.ringMode, f.flags, (uint8_t)(f.signer >> 24), (uint8_t)(f.signer >> 16),
                 (uint8_t)(f.signer >> 8), (uint8_t)f.signer, f.alg1, f.alg2,
                 (uint8_t)(f.now >> 24), (uint8_t)(f.now >> 16), (uint8_t)(f.now >> 8), (uint8_t)f.now,
                 (uint8_t)f.search.size()};
    out.insert(out.end(), f.search.begin(), f.search.end());
    out.insert(out.end(), ring.begin(), ring.end());
    Write("keyring", name, out);
}

static void KeyringSeeds()
{
    kb::KeyPacket alice, bob, secret, old;
    alice.keyId = 0xA11CE001;
    bob.keyId = 0x0B0B0B0B;
    bob.bits = 1023;
    bob.algorithm = 2;
    secret.type = kb::SECRET_KEY;
    secret.keyId = 0x5EC2E7FF;
    secret.algorithm = 3;
    old.created = 0x20000000;
    old.validityDays = 30;

    kb::Keyring two;
    two.SimpleKey(alice, {"Alice <alice@example.org>", "Alice at work <ALICE@EXAMPLE.COM>"});
    // Bob's trust 0x20 makes the model call his key invalid. Three signatures from one signer, one
    // of them a revocation class, make a signer count that falls and rises again.
    two.Key(bob).Trust(0x20).UserId("Bob").Sig(kb::CLASS_CERTIFICATION, 0xA11CE001).Trust(0x01)
        .Sig(kb::CLASS_CERT_REVOCATION, 0xA11CE001).Sig(kb::CLASS_CERTIFICATION, 0xA11CE001);

    kb::Keyring mixed;
    mixed.SimpleKey(secret, {"secret"}).SimpleKey(alice, {"alice"});
    // The revocation sits between the key and its user ID, so the model marks the key revoked.
    // With 30 days from 0x20000000, it is also expired at the default `now`.
    mixed.Key(old).Revocation(0x12345678).UserId("revoked and expired");

    WriteKeyring("empty", {});
    WriteKeyring("two-keys", two.bytes());
    WriteKeyring("mixed", mixed.bytes());
    // A trust packet before any key is a remark in the model.
    WriteKeyring("leading-trust", kb::Keyring().Trust(1).SimpleKey(alice, {"after trust"}).bytes());
    // No user ID follows alice, so the model's reading stops there with `end` 16 and a remark, and
    // bob is never read.
    WriteKeyring("key-after-key", kb::Keyring().Key(alice).Key(bob).UserId("b").bytes());
    WriteKeyring("bad-length-form", kb::Keyring().Raw(kb::Header(kb::PUBLIC_KEY, 4, kb::BAD_FORM)).bytes());
    // A 300-byte user ID, of which the model keeps the first 255 bytes.
    WriteKeyring("length-forms", kb::Keyring().Key(alice, kb::FOUR_BYTES).Trust(0)
                                     .UserId(std::string(300, 'u'), kb::TWO_BYTES)
                                     .UserId("short", kb::FOUR_BYTES).bytes());
    // With bits 0 the model takes the key ID from bytes 6 to 9. With 65535 bits it looks 8198
    // bytes in, and At gives zeros wherever the body is shorter.
    kb::KeyPacket tiny = alice, huge = alice, zero = alice;
    tiny.bits = 0;
    huge.bits = 65535;
    zero.created = 0;
    WriteKeyring("odd-keys", kb::Keyring().SimpleKey(tiny, {"no modulus"}).SimpleKey(zero, {"no date"})
                                 .Packet(kb::PUBLIC_KEY, Bytes{2, 1}).UserId("short body")
                                 .Packet(kb::PUBLIC_KEY, kb::KeyBody(huge)).UserId("big modulus")
                                 .bytes());
    // Key trust from a 40-byte packet of 0x20. A 3-byte trust packet follows the user ID, then a
    // class 0x10 signature from signer 1, then an empty trust packet, all of which the model
    // skips.
    WriteKeyring("long-trust", kb::Keyring().Key(alice).Packet(kb::TRUST, Bytes(40, 0x20)).UserId("u")
                                   .Packet(kb::TRUST, Bytes(3, 1)).Sig(0x10, 1).Packet(kb::TRUST, Bytes{}).bytes());
    // Truncated copies of `two`, so headers and bodies end early at different points.
    for (size_t cut : {1u, 3u, 12u, 150u, 170u, 200u}) {
        WriteKeyring("cut-" + std::to_string(cut), two.Truncated(cut));
    }

    Filters signedBy;
    signedBy.flags = 1 | 2;
    signedBy.signer = 0xA11CE001;
    WriteKeyring("signed-by", two.bytes(), signedBy);
    Filters search;
    search.flags = 8;
    search.search = "alice";
    WriteKeyring("search", two.bytes(), search);
    Filters byKeyId;
    byKeyId.flags = 8;
    // Mixed case still matches: lowered, it equals Bob's key ID text "0x0b0b0b0b".
    byKeyId.search = "0X0b0b0b0b";
    WriteKeyring("search-key-id", two.bytes(), byKeyId);
    Filters secretOnly;
    // Ring mode 2 keeps only secret keys in the model, and algorithm 3 is the secret key's
    // algorithm.
    secretOnly.ringMode = 2;
    secretOnly.flags = 4;
    secretOnly.alg1 = 3;
    WriteKeyring("secret-algorithm", mixed.bytes(), secretOnly);

    // keys of a later version among keys of versions 2 and 3, passed over whole: their user
    // IDs, signatures, trust packets and subkeys; an empty key body too; a stray subkey last
    kb::KeyPacket later = alice, third = bob, sub = alice;
    later.version = kb::LATER_KEY_VERSION;
    later.bits = 2048;
    sub.version = kb::LATER_KEY_VERSION;
    sub.keyId = 0x5B5B5B5B;
    third.version = 3;
    kb::Keyring versions;
    versions.SimpleKey(third, {"version 3"});
    versions.Key(later).Trust(0x87).UserId("later").Sig(kb::CLASS_CERTIFICATION, later.keyId).Trust(0x07)
        .Packet(kb::PUBLIC_SUBKEY, kb::KeyBody(sub)).Sig(0x18, later.keyId).Trust(0x07);
    // An empty key body is passed over in the model, together with its user ID, without a remark.
    versions.Packet(kb::PUBLIC_KEY, Bytes{}).UserId("empty key body");
    versions.SimpleKey(alice, {"version 2"}).Packet(kb::PUBLIC_SUBKEY, kb::KeyBody(sub));
    WriteKeyring("key-versions", versions.bytes());

    // keyrings as other programs write them: keys of a later version with photo IDs, or in
    // the newer header form throughout, among keys of versions 2 and 3
    for (const kv::VersionCase &c : kv::VersionCases()) {
        std::string name = "versions-";
        for (const char *p = c.name; *p; p++)
            name += isalnum((unsigned char)*p) ? *p : '-';
        WriteKeyring(name, c.ring.bytes());
    }

    // more than one 64 KiB block of the stream
    kb::Keyring many;
    // Key IDs 0, 1, 2 and so on, one key per round, until the bytes pass 70000; the size is
    // measured again every round.
    for (uint32_t i = 0; many.bytes().size() < 70000; i++) {
        kb::KeyPacket k = alice;
        k.keyId = i;
        many.SimpleKey(k, {"key " + std::to_string(i)});
    }
    WriteKeyring("many-keys", many.bytes());

    // a key body skipped across a block boundary, and a key too big for the key store's
    // first block of memory
    Bytes body = kb::KeyBody(alice);
    // Pads the body with 0xEE to 70000 bytes; the key fields at its start stay as KeyBody wrote
    // them.
    body.resize(70000, 0xEE);
    WriteKeyring("huge-key-body", kb::Keyring().Packet(kb::PUBLIC_KEY, body).UserId("after").bytes());
    kb::Keyring crowded;
    crowded.Key(alice);
    // 400 user IDs, each certified by signer i.
    for (int i = 0; i < 400; i++)
        crowded.UserId("user " + std::to_string(i)).Sig(kb::CLASS_CERTIFICATION, (uint32_t)i);
    WriteKeyring("many-user-ids", crowded.bytes());
}

// ---- record list programs (opcodes of fuzz_reclist.cpp) ----

enum { ADD_HEAD, ADD_TAIL, ADD_BIG, FIND_ADD_NAME, FIND_NAME, FIND_ADD_RAW, FIND_RAW, NEXT, PREV,
       // Values 0 to 12 in this order; they must match the opcodes the record list target reads.
       RESTART, CHECK_ALL, RESTART_LIST, WRITE_IN_PLACE };

// Writes an opcode, a length byte and the operand.
static void Put(Bytes &out, int op, const std::string &operand = "")
{
    out.push_back((uint8_t)op);
    out.push_back((uint8_t)operand.size());
    out.insert(out.end(), operand.begin(), operand.end());
}

static void RecListSeeds()
{
    Bytes names = {0x04, 0x00};  // block size 1024
    for (const char *s : {"b", "a", "c", "abc", "ABC", "ab"})
        Put(names, FIND_ADD_NAME, s);
    for (const char *s : {"abc", "zz"}) {
        names.push_back(FIND_NAME);
        names.push_back(200);  // a name of its own, not one picked from those added
        names.push_back((uint8_t)strlen(s));
        names.insert(names.end(), s, s + strlen(s));
    }
    names.push_back(CHECK_ALL);
    Write("reclist", "names", names);

    Bytes records = {0x00, 0x00};  // the smallest block size
    for (int i = 0; i < 4; i++)
        Put(records, ADD_TAIL, std::string(200, (char)('a' + i)));
    Put(records, ADD_HEAD, "head");
    records.insert(records.end(), {ADD_BIG, 0x07, 0xD0, 'x'});  // 2000 bytes
    records.insert(records.end(), {ADD_TAIL, 250, ADD_TAIL, 251});
    records.insert(records.end(), {NEXT, NEXT, PREV, RESTART, NEXT, WRITE_IN_PLACE, 0, 1, 'q', CHECK_ALL});
    Write("reclist", "records", records);

    // Keys with embedded NULs that share "ab". The lookup "ab" is a prefix of both, and an empty
    // key is added too.
    Bytes raw = {0x01, 0x01};
    Put(raw, FIND_ADD_RAW, std::string("ab\0", 3));
    Put(raw, FIND_ADD_RAW, std::string("ab\0zzz", 6));
    Put(raw, FIND_RAW, "ab");
    Put(raw, FIND_ADD_RAW, "");
    Put(raw, ADD_TAIL, std::string("ab\0", 3));
    // RESTART_LIST takes two block-size bytes. An empty raw key follows.
    raw.insert(raw.end(), {RESTART_LIST, 0x04, 0x00, FIND_ADD_RAW, 0, CHECK_ALL});
    Write("reclist", "raw-keys", raw);

    // names in sorted order: the tree is rebuilt again and again
    Bytes sorted = {0x04, 0x00};
    // Adds n000 to n199 in order, with a full check after i = 49, 99, 149 and 199. Each name needs
    // 5 bytes of the 8.
    for (int i = 0; i < 200; i++) {
        char name[8];
        snprintf(name, sizeof name, "n%03d", i);
        Put(sorted, FIND_ADD_NAME, name);
        if (i % 50 == 49)
            sorted.push_back(CHECK_ALL);
    }
    // "n1" begins many added names but was never added itself.
    Put(sorted, FIND_RAW, "n1");
    Write("reclist", "sorted-names", sorted);

    // keys that several records begin with, looked up before and after rebuilds around them
    Bytes prefixes = {0x04, 0x00};
    // Raw keys sharing "ab", some ending in NUL. The same four lookups run before and after 180
    // names are added.
    for (const std::string &s : {std::string("abcd\0", 5), std::string("ab\0", 3), std::string("abx"),
                                 std::string("abc\0", 4)})
        Put(prefixes, FIND_ADD_RAW, s);
    for (const char *s : {"ab", "a", "abc", "abx"})
        Put(prefixes, FIND_RAW, s);
    for (const char *format : {"aa%03d", "ab%03d", "ac%03d"})
        for (int i = 0; i < 60; i++) {
            char name[8];
            snprintf(name, sizeof name, format, i);
            Put(prefixes, FIND_ADD_NAME, name);
        }
    for (const char *s : {"ab", "a", "abc", "abx"})
        Put(prefixes, FIND_RAW, s);
    prefixes.push_back(CHECK_ALL);
    Write("reclist", "prefix-rebuilds", prefixes);
}

// ---- file type analysis ----

static void WriteText(const std::string &target, const std::string &name, const std::string &text)
{
    // The string's length carries over, so embedded NULs reach the file.
    Write(target, name, Bytes(text.begin(), text.end()));
}

static void AnalyzeSeeds()
{
    const std::string message = "-----BEGIN QEL MESSAGE-----\n";
    WriteText("analyze", "message", message + "Version: 1.0\n\nhQEMA1x2eXo8AQf/\n=AbCd\n-----END QEL MESSAGE-----\n");
    WriteText("analyze", "message-crlf", "-----BEGIN QEL MESSAGE-----\r\nVersion: 1.0\r\n\r\nhQEMA1x2eXo8AQf/\r\n");
    WriteText("analyze", "message-in-parts", "-----BEGIN QEL MESSAGE, PART 01/02-----\n \t\n" "iQCVAwUB\n");
    WriteText("analyze", "message-padded", message + "\nhQ==\n");
    WriteText("analyze", "message-quoted-padding", message + "\r\nhQE=3D\n");
    WriteText("analyze", "message-bad-body", message + "\nhQ==hQEM\n");
    WriteText("analyze", "message-no-blank-line", message + "Version: 1.0\nhQEM\n");
    WriteText("analyze", "signed", "Dear Bob,\n-----BEGIN QEL SIGNED MESSAGE-----\n\nSee you.\n");
    WriteText("analyze", "key-block", "-----BEGIN QEL PUBLIC KEY BLOCK-----\nVersion: 1.0\n\nmQCNAzAA\n");
    WriteText("analyze", "header-last", "text\n-----BEGIN QEL SIGNED MESSAGE-----");
    WriteText("analyze", "high-byte-first", "Gr\xFC\xDF" "e\n-----BEGIN QEL SIGNED MESSAGE-----\n");
    // A 600-byte line before the header, a line of 300 spaces, then a 248-character line.
    WriteText("analyze", "long-line", std::string(600, 'x') + "\n" + message + std::string(300, ' ') + "\n" +
                               std::string(248, 'A') + "\n");
    WriteText("analyze", "nul-bytes", std::string("a\0b\n", 4) + message + std::string("\n\0\n", 3));
    WriteText("analyze", "base64-line", "TWFuTWFuTQ==");
    WriteText("analyze", "base64-alphabet", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    WriteText("analyze", "plain", "Shopping list\n\n- bread\n\tcheese\f\n");
    WriteText("analyze", "zip", std::string("PK\x03\x04\x0A\0\0\0", 8) + "readme.txt");
    WriteText("analyze", "lharc", std::string("\x21\x00-lh5-\x10\x00\x00\x00", 11));
    WriteText("analyze", "gif", std::string("GIF89a\x01\x00\x01\x00", 10));
    WriteText("analyze", "high-bytes", std::string(384, 'a') + std::string(128, '\xE9'));
    Write("analyze", "key", Bytes{0x99, 0x01, 0x0D, 0x02, 0x35, 0x0B, 0x1A, 0x00});
}

// ---- settings files (fuzz_ini_lines.cpp) ----

static void IniLinesSeeds()
{
    // Comment lines, section names in other cases and with spaces, and entries with spaces or tabs
    // around '='. Also an empty value, an entry with no name, a line without '=', and a section
    // other than QEL or QELW.
    WriteText("ini_lines", "override",
              "; forced settings\n[QEL]\nArmor = off ; forced\nComment=\n[QELW]\n"
              " \tEditor \t=\t vi.exe \t\n=value\nno equals\n[qel]\n[ QEL ]\n[Other]\nKey=x\n");
    // CRLF line ends, a bracket inside a value, and a section name left open at the very end with
    // no newline.
    WriteText("ini_lines", "old-settings",
              "[VQEL]\r\nMyName=Old Name\r\n[vqelw]\r\nComment=see [vqel] notes\r\n[vqe]\n[vqel");
    // names and entries at and across the end of a 127-character piece
    WriteText("ini_lines", "long-lines", std::string(121, 'a') + "[vqel]" + "[VQELW]\n" + std::string(124, 'b') +
                                "[vqel]\nComment=" + std::string(119, 'x') + "Armor=off\n" +
                                std::string(125, 'K') + "=v\n" + std::string(300, 'z'));
    // The explicit length of 22 keeps the two NULs and the text after them.
    WriteText("ini_lines", "nul-bytes", std::string("[QEL]\nKey=a\0b\n[vq\0el]\n", 22));
    WriteText("ini_lines", "empty", "");
}

// ---- settings text forms (fuzz_settings_text.cpp: a buffer-size byte, then the text) ----

static void SettingsTextSeeds()
{
    // Colour triplets, an out-of-range component, a single number, leading spaces, a negative
    // value and paths. Each file starts with the byte 200, which gives 201-byte buffers in the
    // target.
    static const char *const texts[] = {
        "255 255 255", "300 0 0", "7", "  10 20 30", "-12", "c:\\keys\\pub.pubkr", "c:\\",
    };
    int i = 0;
    for (const char *text : texts)
        WriteText("settings_text", "text" + std::to_string(i++), std::string(1, (char)200) + text);
    // The byte 3 gives a 4-byte buffer, far shorter than the path.
    WriteText("settings_text", "small-buffer", std::string(1, (char)3) + "c:\\main\\file");
}

// ---- group files (fuzz_groups.cpp: 64 bytes of choices, then the file) ----

enum { GROUP_CHOICES = 64, PICK_LITERAL = 0xF0 };

// Picks by index into the file's header names or record texts, or literals of their own.
struct GroupChoices {
    uint8_t options = 0;
    Bytes chosen = {2, 0, 1};                 // two names: the first and second header
    Bytes direct = {1, 3};                    // one key: the fourth record text
    Bytes saveName = {0};                     // the first header's name
    Bytes members = {2, 0, 3, 1, 5};          // two members: a key, and a group
    std::string search = "fri";
    Bytes flagKey = {3};
    std::string status = "rev";
};

// Writes the literal mark, the length and the text.
static void Literal(Bytes &out, const std::string &text)
{
    out.push_back(PICK_LITERAL);
    out.push_back((uint8_t)text.size());
    out.insert(out.end(), text.begin(), text.end());
}

static void WriteGroups(const std::string &name, const Bytes &file, const GroupChoices &c = GroupChoices())
{
    Bytes out = {c.options};
    for (const Bytes *part : {&c.chosen, &c.direct, &c.saveName, &c.members})
        out.insert(out.end(), part->begin(), part->end());
    out.push_back((uint8_t)c.search.size());
    out.insert(out.end(), c.search.begin(), c.search.end());
    out.insert(out.end(), c.flagKey.begin(), c.flagKey.end());
    out.push_back((uint8_t)c.status.size());
    out.insert(out.end(), c.status.begin(), c.status.end());
    // Pads the choices with zeros to 64 bytes, or drops any bytes past 64, so the file always
    // starts at byte 64.
    out.resize(GROUP_CHOICES, 0);
    out.insert(out.end(), file.begin(), file.end());
    Write("groups", name, out);
}

static void GroupSeeds()
{
    const std::string alice = gb::KeyLine("0xA11CE001", "Alice", " 20", "2030/01/01");
    const std::string bob = gb::KeyLine("0x0B0B0B0B", "Bob", "   ", "2024/05/10");
    const std::string carol = gb::KeyLine("0xCA201000", "Carol", "rev");
    gb::GroupFile friends;
    // Headers repeat ("Work" twice, and "friends" beside "Friends"), and some group references
    // have no header ("Nowhere").
    friends.Key(carol).Group("Work")  // before the first header
        .Header("Friends").Key(alice).Continuation("Alice at work").Group("Work").Key(bob)
        .Header("Work").Key(carol).Group("Friends").Group("Nowhere").Group("Old", true)
        .Header("Old").Key(gb::KeyLine("0xD0000001", "d", "exp")).Key(gb::KeyLine("0xD0000002", "d", "  7"))
        .Header("Work").Key(bob).Header("friends").Key(alice);
    WriteGroups("friends", friends.bytes());
    GroupChoices stream;
    stream.options = 1 | 2;
    WriteGroups("friends-stream", friends.bytes(), stream);
    // Each copy drops the last 1, 2, 7 or 40 bytes of the file.
    for (size_t cut : {1u, 2u, 7u, 40u})
        WriteGroups("cut-" + std::to_string(cut), friends.Truncated(friends.bytes().size() - cut));
    // A copy of `friends` with a record appended whose length field is 0xFFFF.
    WriteGroups("bad-length", gb::GroupFile(friends).Raw(gb::RawRecord(0xFFFF, 'M', 'K', "x")).bytes());
    WriteGroups("short-length", gb::GroupFile().Header("A").Raw(gb::RawRecord(3, 'M', 'K', "")).bytes());
    WriteGroups("longest-record", gb::GroupFile().Header(std::string(351, 'n')).Key(std::string(351, 'k')).bytes());
    WriteGroups("empty", {});

    GroupChoices literals;
    // One chosen name and the save name are given as literals rather than indexes.
    literals.chosen = {1};
    Literal(literals.chosen, "g0");
    literals.saveName.clear();
    Literal(literals.saveName, "New");
    literals.status = "x";
    gb::GroupFile chain;
    // Headers g0 to g59, each naming the next group, so g59 refers to g60, which has no header.
    // Key IDs are i + 1 times an odd constant, wrapped to 32 bits, so all 60 differ.
    for (int i = 0; i < 60; i++)
        chain.Header("g" + std::to_string(i)).Group("g" + std::to_string(i + 1))
            .Key(gb::KeyLine(gb::KeyIdText(0x9E3779B1u * (uint32_t)(i + 1)), "member " + std::to_string(i)));
    WriteGroups("chain", chain.bytes(), literals);

    gb::GroupFile big;  // more than one block of the stream reader
    // Headers G0 to G39 cycle, each with a key whose name is 200 bytes long, until the file passes
    // 20000 bytes.
    for (int i = 0; big.bytes().size() < 20000; i++)
        big.Header("G" + std::to_string(i % 40)).Key(gb::KeyLine(gb::KeyIdText((uint32_t)i), std::string(200, 'u')));
    WriteGroups("big", big.bytes(), stream);
}

// ---- list lines ----

// A field as the list-lines target reads it: a length byte, then the bytes.
static void AddField(Bytes &out, const std::string &text)
{
    out.push_back((uint8_t)text.size());
    out.insert(out.end(), text.begin(), text.end());
}

static void ListLinesSeeds()
{
    Bytes key = {1};  // realistic: the key's first and further lines
    for (const char *f : {"0xA11CE001", "1998/03/15"})
        AddField(key, f);
    key.push_back(0);  // usage "es"
    for (const char *f : {" 20", "Alice Example <alice@example.org>", "2030/01/01"})
        AddField(key, f);
    key.insert(key.end(), {0, 0, 8, 0});  // 2048 bits
    Write("list_lines", "alice", key);

    Bytes group = {3};  // realistic: a group's lines
    AddField(group, "Friends");
    group.push_back(1);  // holds an old key
    Write("list_lines", "group", group);

    Bytes raw = {0};  // any bytes, tabs and zeros among them
    // Tabs and a NUL inside fields, and one field of 255 tabs, the longest a length byte allows.
    for (const std::string &f : {std::string("0x\t1"), std::string("\t\t"), std::string("g"), std::string(" x"),
                                 std::string(255, '\t'), std::string("y\0z", 3)})
        AddField(raw, f);
    Write("list_lines", "raw", raw);

    // The three programs run back to back as one input.
    Bytes both = key;
    both.insert(both.end(), group.begin(), group.end());
    both.insert(both.end(), raw.begin(), raw.end());
    Write("list_lines", "all", both);
}

int main(int argc, char **argv)
{
    // Returns 2 on a wrong argument count, before anything is written.
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    Dir = argv[1];
    // mkdir errors are ignored, so existing directories are fine. A directory that cannot be made
    // shows up later as a failed Write.
    for (const std::string &d : {Dir, Dir + "/keyring", Dir + "/reclist", Dir + "/analyze",
                                 Dir + "/ini_lines", Dir + "/settings_text", Dir + "/groups", Dir + "/list_lines"})
        mkdir(d.c_str(), 0777);
    KeyringSeeds();
    RecListSeeds();
    AnalyzeSeeds();
    IniLinesSeeds();
    SettingsTextSeeds();
    GroupSeeds();
    ListLinesSeeds();
    return Failures ? 1 : 0;
}
