// shapes_bench: the cost per byte of the worst input shapes against a well-formed keyring or
// group file of the same size, each shape at two sizes, to show that no input makes the
// readers' work grow faster than the input.
//
//   shapes_bench [--repeat N] [--only TEXT] KEYRING
//
// --only TEXT measures only the shapes whose name holds TEXT (to look into one).
//
// KEYRING is a well-formed keyring (genkeyrings'); its first bytes, cut before the first
// key at or past a shape's size, are that shape's reference. The keyring shapes are made
// with the tests' keyring builder and read through qelw2x_32.dll as the main program reads
// them: CountKeys, the KeySelOpenKeyRing / KeySelGetNextKey walk and FillListBoxWithKeys into
// list boxes made like the dialog's. The group shapes are made with the tests' group builder
// and read by FillListBoxWithGroups through the DLL and by the confirm's expansion,
// GetSelectedKeys, which is internal: the library's code is linked in for it.
//
// A packet where a key should start is remarked on in a message box. The DLL's message
// boxes go to a stand-in that counts them and answers OK at once, so that the reading is
// measured, not the boxes; the shape with a box per key is measured once more with real
// boxes, answered by the tools' answerer, at sizes a run can afford.
//
// Beside each key list fill, "its lines alone": the lines it made, added to the same list
// boxes without the library, as bench/keylist.sh measures them.
//
// Each figure is the best of N runs (default 7; 3 for runs over 50 ms). One table row per
// input, reader and size: bytes, ms, ns per byte, for a shape that against the reference's
// ns per byte at the same size, and at the larger size the growth of the time against the
// growth of the size. The last line, "verdict", gives the largest ratio and growth seen and
// the costliest fill against its walk and lines. Exit code: 0 done, 1 a fault, 2 bad
// arguments.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <functional>
#include <string>
#include <vector>
#include "bench_support.h"
#include "group_builder.h"
#include "iat_patch.h"
#include "keyring_builder.h"
#include "msgbox_answer.h"
#include "qel_dll.h"
#include "groupfile/group_file.h"
#include "groupfile/group_paths.h"
#include "keysel/selected_keys.h"

static int Repeat = 7;
static QelDll Dll;
static decltype(&::FillListBoxWithGroups) DllFillGroups;
static std::string Dir;
static FrontEndOptions Options;  // kept by the library after FillListBoxWithGroups
static const char *Only = "";

// ---- message boxes ----

static long StandInBoxes;

static int WINAPI StandInBox(HWND, LPCSTR, LPCSTR, UINT)
{
    StandInBoxes++;
    return IDOK;
}

// ---- the table ----

// Shapes within this many times the reference's cost per byte, and growing at most this
// much faster than their size, are as the readers should be.
static const double RATIO_LIMIT = 10.0, GROWTH_LIMIT = 1.5;
static double WorstRatio, WorstGrowth, WorstRefGrowth, WorstFillOverLines;
// Short runs are looped up to MIN_RUN_MS; runs longer than LONG_RUN_MS are taken at most
// LONG_RUN_REPEAT times. On a loaded machine many short runs find a quiet one sooner than a
// few long ones.
static const double MIN_RUN_MS = 5.0, LONG_RUN_MS = 50.0;
enum { LONG_RUN_REPEAT = 3 };
// Off for the rows with real message boxes: their time is the boxes', told as ms a box.
static bool InVerdict = true;

struct Point {
    double bytes, ms;
    long boxes;  // message boxes a run showed
};

// A shape at one size, and the well-formed input of its size.
struct Measured {
    Point shape, ref;
};

static double NsPerByte(const Point &p)
{
    return p.ms * 1e6 / p.bytes;
}

static void PrintHeader()
{
    printf("best of %d (of %d for runs over %.0f ms); a shorter run looped to take %.0f ms\n", Repeat, LONG_RUN_REPEAT,
           LONG_RUN_MS, MIN_RUN_MS);
    printf("%-40s %-19s %9s %9s %8s %7s %15s %7s\n", "shape, size", "reader", "bytes", "ms", "ns/B", "x ref",
           "growth (size)", "boxes");
}

// growth / size: how much faster than the input the time grew.
static double PrintRow(const std::string &name, const char *reader, const Point &p, const Point *ref,
                       const Point *smaller)
{
    printf("%-40s %-19s %9.0f %9.3f %8.2f", name.c_str(), reader, p.bytes, p.ms, NsPerByte(p));
    if (ref)
        printf(" %7.2f", NsPerByte(p) / NsPerByte(*ref));
    else
        printf(" %7s", "");
    double growth = 0, size = 1;
    if (smaller) {
        growth = p.ms / smaller->ms;
        size = p.bytes / smaller->bytes;
        printf(" %6.2f (%5.2f)", growth, size);
    } else {
        printf(" %15s", "");
    }
    if (ref)
        printf(" %7ld", p.boxes);
    if (ref && !InVerdict && p.boxes > 0)
        printf("  %.1f ms a box", p.ms / (double)p.boxes);
    printf("\n");
    return growth / size;
}

// The well-formed input at both sizes, then the shape at both sizes.
// What of a case counts in the verdict: the lines alone are a reference, not a reader, and
// a key list fill's cost per byte is its list boxes' (judged against the walk and its lines
// alone).
enum Judged { JUDGE_ALL, JUDGE_GROWTH, JUDGE_NONE };

static void PrintCase(const char *shape, int small, int large, const char *reader, const Measured &a,
                      const Measured &b, Judged judged = JUDGE_ALL)
{
    PrintRow("  well-formed, same size", reader, a.ref, NULL, NULL);
    double refGrowth = PrintRow("  well-formed, same size", reader, b.ref, NULL, &a.ref);
    PrintRow(std::string(shape) + ", " + std::to_string(small), reader, a.shape, &a.ref, NULL);
    double growth = PrintRow(std::string(shape) + ", " + std::to_string(large), reader, b.shape, &b.ref, &a.shape);
    fflush(stdout);
    if (!InVerdict || judged == JUDGE_NONE)
        return;
    // where packets bring up boxes, the boxes' cost (even stood in for) is told, not judged
    double ratio = NsPerByte(b.shape) / NsPerByte(b.ref);
    if (b.shape.boxes == 0 && judged == JUDGE_ALL)
        WorstRatio = ratio > WorstRatio ? ratio : WorstRatio;
    WorstGrowth = growth > WorstGrowth ? growth : WorstGrowth;
    WorstRefGrowth = refGrowth > WorstRefGrowth ? refGrowth : WorstRefGrowth;
}

// The best time of Repeat runs, in ms; a run shorter than MIN_RUN_MS is repeated in a loop
// that takes about that long, and its time is the loop's over its count.
static double TimedMs(const std::function<void()> &run)
{
    double t0 = BenchSeconds();
    run();
    double once = (BenchSeconds() - t0) * 1e3;
    int loops = once >= MIN_RUN_MS ? 1 : once <= 0 ? 1000 : (int)(MIN_RUN_MS / once) + 1;
    int repeat = once > LONG_RUN_MS && Repeat > LONG_RUN_REPEAT ? LONG_RUN_REPEAT : Repeat;
    return BestMs(repeat, [&] {
        for (int i = 0; i < loops; i++)
            run();
    }) / loops;
}

// ---- files ----

static bool SaveBytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f)
        ok = fclose(f) == 0 && ok;
    if (!ok)
        fprintf(stderr, "shapes_bench: cannot write %s\n", path.c_str());
    return ok;
}

static std::vector<unsigned char> ReadAll(const char *path)
{
    std::vector<unsigned char> bytes;
    FILE *f = fopen(path, "rb");
    unsigned char block[65536];
    size_t n;
    while (f && (n = fread(block, 1, sizeof block, f)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    if (f)
        fclose(f);
    return bytes;
}

// Where the first key packet at or past `at` starts (the end when there is none), read
// from the packets' headers.
static size_t KeyBoundary(const std::vector<unsigned char> &ring, size_t at)
{
    size_t p = 0;
    while (p < ring.size()) {
        int tag = ring[p], type = (tag & 0x3C) >> 2, count = 1 << (tag & 3);
        if (p >= at && (type == kb::PUBLIC_KEY || type == kb::SECRET_KEY))
            return p;
        uint32_t length = 0;
        for (int i = 1; i <= count && p + i < ring.size(); i++)
            length = length << 8 | ring[p + i];
        p += 1 + count + length;
    }
    return ring.size();
}

// ---- the keyring readers, through the DLL ----

typedef bool (*KeyReader)(const std::string &path);

static bool Count(const std::string &path)
{
    KeyringList entry = {NULL, (char *)path.c_str()};
    return Dll.CountKeys(QEL_RING_BOTH, &entry, "", NULL, NULL, 0, 0) >= 0;
}

static bool Walk(const std::string &path)
{
    if (Dll.KeySelOpenKeyRing(NULL, path.c_str(), QEL_RING_BOTH) != QEL_OK)
        return false;
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
    char expiry[QEL_DATE_TEXT_SIZE], usage[QEL_USAGE_TEXT_SIZE] = "", status[QEL_STATUS_TEXT_SIZE];
    LONG bits, validityDays, algorithmCode, result;
    while ((result = Dll.KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry, &validityDays,
                                          &algorithmCode, usage, status)) == QEL_OK)
        ;
    Dll.KeySelCloseKeyRing(NULL);
    return result == QEL_END_OF_KEYRING;
}

static BenchLists KeyLists;

static bool Fill(const std::string &path)
{
    SendMessageA(KeyLists.details, LB_RESETCONTENT, 0, 0);
    SendMessageA(KeyLists.shortList, LB_RESETCONTENT, 0, 0);
    KeyringList entry = {NULL, (char *)path.c_str()};
    return Dll.FillListBoxWithKeys(KeyLists.owner, KeyLists.details, KeyLists.shortList, &entry, "") ==
           QEL_KEYS_LISTED;
}

// The lines of the last fill, to add them again without the library: what the list boxes
// alone take.
static std::vector<std::string> FilledLines[2];

static void TakeLines(HWND list, std::vector<std::string> *lines)
{
    lines->clear();
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    std::vector<char> line;
    for (LRESULT i = 0; i < n; i++) {
        line.assign((size_t)SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)line.data());
        lines->push_back(line.data());
    }
}

static bool FillAndTakeLines(const std::string &path)
{
    bool ok = Fill(path);
    TakeLines(KeyLists.details, &FilledLines[0]);
    TakeLines(KeyLists.shortList, &FilledLines[1]);
    return ok;
}

// The same lines into the same lists, held still as the fill holds them.
static bool LinesAlone(const std::string &)
{
    SendMessageA(KeyLists.details, LB_RESETCONTENT, 0, 0);
    SendMessageA(KeyLists.shortList, LB_RESETCONTENT, 0, 0);
    SendMessageA(KeyLists.details, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < FilledLines[0].size(); i++) {
        SendMessageA(KeyLists.details, LB_ADDSTRING, 0, (LPARAM)FilledLines[0][i].c_str());
        SendMessageA(KeyLists.shortList, LB_ADDSTRING, 0, (LPARAM)FilledLines[1][i].c_str());
    }
    SendMessageA(KeyLists.details, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(KeyLists.details, NULL, TRUE);
    return true;
}

struct NamedKeyReader {
    const char *name;
    KeyReader read;
    KeyReader prepare;  // run before the timing, or NULL
    Judged judged;
};
static const NamedKeyReader KeyReaders[] = {{"CountKeys", Count, NULL, JUDGE_ALL},
                                            {"walk", Walk, NULL, JUDGE_ALL},
                                            {"FillListBoxWithKeys", Fill, NULL, JUDGE_GROWTH},
                                            {"its lines alone", LinesAlone, FillAndTakeLines, JUDGE_NONE}};
enum { WALK_READER = 1, FILL_READER = 2, LINES_READER = 3 };

// The best time of a reader on a file, and the boxes of one run; ms < 0 on a fault.
static Point MeasureKeyring(const NamedKeyReader &reader, const std::string &path, double bytes)
{
    KeyReader read = reader.read;
    bool ok = !reader.prepare || reader.prepare(path);
    long boxesBefore = StandInBoxes + MessageBoxesAnswered();
    read(path);  // the warm-up, and the boxes of one run
    long boxes = StandInBoxes + MessageBoxesAnswered() - boxesBefore;
    double ms = TimedMs([&] { ok = read(path) && ok; });
    return {bytes, ok ? ms : -1, boxes};
}

// ---- the keyring shapes ----

typedef kb::Keyring (*KeyringShape)(int n);

static kb::Keyring SignaturesOnOneUserId(int n)
{
    kb::Keyring ring;
    ring.Key(kb::MakeKey(0x11111111)).Trust(0x87).UserId("Signed Often <often@example.org>").Trust(0x03);
    for (int i = 0; i < n; i++)
        ring.Sig(kb::CLASS_CERTIFICATION, 0x20000000u + (uint32_t)i).Trust(0x07);
    return ring;
}

static kb::Keyring UserIdsOnOneKey(int n)
{
    kb::Keyring ring;
    ring.Key(kb::MakeKey(0x22222222)).Trust(0x87);
    for (int i = 0; i < n; i++)
        ring.UserId("Many Names " + std::to_string(i) + " <many" + std::to_string(i) + "@example.org>").Trust(0x03);
    return ring;
}

// Trust packets of one byte between a key and its first user ID: read one by one, silently.
static kb::Keyring TrustPacketsInOneKey(int n)
{
    kb::Keyring ring;
    ring.Key(kb::MakeKey(0x33333333));
    for (int i = 0; i < n; i++)
        ring.Trust(0x87);
    ring.UserId("Trusted Often <trusted@example.org>").Trust(0x03);
    return ring;
}

// Empty packets of an unknown type where a key should start: each one remarked on.
static kb::Keyring StrayPackets(int n)
{
    kb::Keyring ring;
    ring.SimpleKey(kb::MakeKey(0x44444444), {"Before The Strays <strays@example.org>"});
    for (int i = 0; i < n; i++)
        ring.Packet(7, {});
    ring.SimpleKey(kb::MakeKey(0x44444445), {"After The Strays <strays@example.org>"});
    return ring;
}

// Empty packets inside a key of a later version, which is passed over whole, silently.
static kb::Keyring PacketsInLaterKey(int n)
{
    kb::KeyPacket later = kb::MakeKey(0x55555555);
    later.version = kb::LATER_KEY_VERSION;
    kb::Keyring ring;
    ring.Key(later);
    for (int i = 0; i < n; i++)
        ring.Packet(7, {});
    ring.SimpleKey(kb::MakeKey(0x55555556), {"After The Later Key <later@example.org>"});
    return ring;
}

static std::string Person(int i)
{
    return "Person " + std::to_string(i) + " <person" + std::to_string(i) + "@example.org>";
}

// A valid key, then one whose packets are cut short: a key body of its version byte alone, a
// signature of two bytes, trust packets with no body; then a key of a later version. The
// reader takes what the short bodies lack as zeros and passes the later key over whole.
static kb::Keyring ValidAndDamaged(int n)
{
    kb::KeyPacket later = kb::MakeKey(0x66666666);
    later.version = kb::LATER_KEY_VERSION;
    kb::Keyring ring;
    for (int i = 0; i < n; i++) {
        ring.SimpleKey(kb::MakeKey(0x60000000u + (uint32_t)i), {Person(2 * i)});
        ring.Packet(kb::PUBLIC_KEY, {2}).Packet(kb::TRUST, {}).UserId(Person(2 * i + 1)).Packet(kb::SIGNATURE, {2, 5});
        ring.Packet(kb::TRUST, {}).Key(later).UserId("Later <later@example.org>").Trust(0x03);
    }
    return ring;
}

// A valid key, then a stray packet where the next key should start: one box per key.
static kb::Keyring ValidAndStray(int n)
{
    kb::Keyring ring;
    for (int i = 0; i < n; i++)
        ring.SimpleKey(kb::MakeKey(0x70000000u + (uint32_t)i), {Person(i)}).Packet(7, {0});
    return ring;
}

struct KeyringCase {
    const char *name;
    KeyringShape make;
    int small, large;
};

static const std::vector<unsigned char> *Reference;

static std::string ReferenceOfSize(double bytes, double *cut)
{
    size_t at = KeyBoundary(*Reference, (size_t)bytes);
    *cut = (double)at;
    std::string path = Dir + "\\reference.pkr";
    SaveBytes(path, std::vector<unsigned char>(Reference->begin(), Reference->begin() + at));
    return path;
}

enum { KEY_READERS = sizeof KeyReaders / sizeof KeyReaders[0] };

// With real boxes the lines alone are left out: their fill would bring up the boxes again.
static int KeyReadersMeasured()
{
    return InVerdict ? KEY_READERS : KEY_READERS - 1;
}

// The shape at one size with each reader, and the reference of its size; false on a fault.
static bool MeasureKeyringShape(const KeyringCase &c, int n, Measured *points)
{
    kb::Keyring ring = c.make(n);
    std::string path = Dir + "\\shape.pkr";
    double bytes = (double)ring.bytes().size(), refBytes = 0;
    if (!SaveBytes(path, ring.bytes()))
        return false;
    std::string ref = ReferenceOfSize(bytes, &refBytes);
    for (int r = 0; r < KeyReadersMeasured(); r++) {
        points[r].ref = MeasureKeyring(KeyReaders[r], ref, refBytes);
        points[r].shape = MeasureKeyring(KeyReaders[r], path, bytes);
        if (points[r].shape.ms < 0 || points[r].ref.ms < 0) {
            fprintf(stderr, "shapes_bench: %s failed on %s (%d)\n", KeyReaders[r].name, c.name, n);
            return false;
        }
    }
    return true;
}

static bool MeasureKeyringCase(const KeyringCase &c)
{
    if (!strstr(c.name, Only))
        return true;
    Measured small[KEY_READERS], large[KEY_READERS];
    if (!MeasureKeyringShape(c, c.small, small) || !MeasureKeyringShape(c, c.large, large))
        return false;
    for (int r = 0; r < KeyReadersMeasured(); r++)
        PrintCase(c.name, c.small, c.large, KeyReaders[r].name, small[r], large[r], KeyReaders[r].judged);
    if (InVerdict) {
        // as bench/keylist.sh judges a fill: against the walk and the same lines added alone
        const Measured &f = large[FILL_READER], &w = large[WALK_READER], &l = large[LINES_READER];
        double fill = f.shape.ms / (w.shape.ms + l.shape.ms);
        printf("%-40s the fill over the walk and its lines alone: %.2f (well-formed %.2f)\n", "", fill,
               f.ref.ms / (w.ref.ms + l.ref.ms));
        WorstFillOverLines = fill > WorstFillOverLines ? fill : WorstFillOverLines;
    }
    return true;
}

static const KeyringCase KeyringCases[] = {
    {"signatures on one user ID", SignaturesOnOneUserId, 25000, 100000},
    {"user IDs on one key", UserIdsOnOneKey, 10000, 40000},
    {"1-byte trust packets in one key", TrustPacketsInOneKey, 250000, 1000000},
    {"empty packets in a later key", PacketsInLaterKey, 250000, 1000000},
    {"stray packets where a key starts", StrayPackets, 250000, 1000000},
    {"keys valid and damaged, pairs", ValidAndDamaged, 2500, 10000},
    {"keys each followed by a stray packet", ValidAndStray, 5000, 20000},
};
// Real boxes cost milliseconds each: this shape again with them, at sizes a run affords.
static const KeyringCase BoxedCase = {"the same, real boxes answered", ValidAndStray, 25, 100};

static bool MeasureKeyrings()
{
    ImportPatch boxes(Dll.module, "user32.dll", "MessageBoxA", (void *)StandInBox);
    if (!boxes.ok()) {
        fprintf(stderr, "shapes_bench: the DLL's MessageBoxA import was not found\n");
        return false;
    }
    for (const KeyringCase &c : KeyringCases)
        if (!MeasureKeyringCase(c))
            return false;
    return true;
}

// ---- the group readers ----

static std::string GroupName(const std::string &prefix, int i)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%05d", i);
    return prefix + digits;
}

static std::string MemberKey(uint32_t keyId)
{
    return gb::KeyLine(gb::KeyIdText(keyId), "Member " + std::to_string(keyId) + " <member@example.org>");
}

static HWND HiddenList()
{
    return CreateWindowA("LISTBOX", "", WS_POPUP | LBS_HASSTRINGS | LBS_EXTENDEDSEL, 0, 0, 300, 200, NULL, NULL,
                         GetModuleHandleA(NULL), NULL);
}

// The chosen group lines, selected in a pair of hidden lists.
struct Chosen {
    HWND details, shortList;
};

static Chosen Choose(const std::vector<std::string> &names)
{
    Chosen c = {HiddenList(), HiddenList()};
    for (size_t i = 0; i < names.size(); i++) {
        SendMessageA(c.details, LB_ADDSTRING, 0, (LPARAM)gb::GroupLine(names[i]).c_str());
        SendMessageA(c.shortList, LB_ADDSTRING, 0, (LPARAM)gb::ShortGroupLine(names[i]).c_str());
    }
    SendMessageA(c.details, LB_SETSEL, TRUE, -1);
    return c;
}

static bool Expand(const Chosen &c)
{
    RecList selected = {};
    StartList(&selected, 1024);
    LONG lines = GetSelectedKeys(ListPair{{c.details, c.shortList}}, FORM_DETAILS, &Options, &selected);
    bool ok = lines > 0 && RecCount(&selected) > 0;
    FreeList(&selected);
    return ok;
}

static BenchLists GroupLists;

static bool ListGroups()
{
    SendMessageA(GroupLists.details, LB_RESETCONTENT, 0, 0);
    SendMessageA(GroupLists.shortList, LB_RESETCONTENT, 0, 0);
    return DllFillGroups(GroupLists.owner, GroupLists.details, GroupLists.shortList, NULL, "", &Options) ==
           QEL_GROUPS_LISTED;
}

// ---- the group shapes ----

// A group file and the groups chosen to expand from it.
struct GroupInput {
    gb::GroupFile file;
    std::vector<std::string> chosen;
};

typedef GroupInput (*GroupShape)(int n);

// Group i holds group i+1 and a key; the top is chosen. wrap: the last holds the first.
static GroupInput Chain(int n, bool wrap)
{
    GroupInput in;
    for (int i = 0; i < n; i++) {
        int next = i + 1 < n ? i + 1 : wrap ? 0 : n;
        in.file.Header(GroupName("g", i)).Group(GroupName("g", next)).Key(MemberKey(0x10000000u + (uint32_t)i));
    }
    in.chosen.push_back(GroupName("g", 0));
    return in;
}

static GroupInput DeepChain(int n)
{
    return Chain(n, false);
}

static GroupInput Ring(int n)
{
    return Chain(n, true);
}

// n groups, each holding every other one and a key; the first is chosen.
static GroupInput EachHoldsAll(int n)
{
    GroupInput in;
    for (int i = 0; i < n; i++) {
        in.file.Header(GroupName("g", i)).Key(MemberKey(0x10000000u + (uint32_t)i));
        for (int j = 0; j < n; j++)
            if (j != i)
                in.file.Group(GroupName("g", j));
    }
    in.chosen.push_back(GroupName("g", 0));
    return in;
}

// Names of the longest length a save stores, alike up to their last five characters.
static const std::string LongPrefix(GROUP_NAME_MAX - 5, 'p');

// n groups of two keys with names alike but for their ends; all chosen.
static GroupInput LongCommonPrefixes(int n)
{
    GroupInput in;
    for (int i = 0; i < n; i++) {
        in.chosen.push_back(GroupName(LongPrefix, i));
        in.file.Header(in.chosen.back());
        in.file.Key(MemberKey(0x10000000u + 2 * (uint32_t)i)).Key(MemberKey(0x10000001u + 2 * (uint32_t)i));
    }
    return in;
}

// The well-formed file: groups of 20 keys, two of them holding a further group, all
// chosen; as many groups as reach `bytes`.
enum { REFERENCE_MEMBERS = 20 };
static GroupInput WellFormedGroups(double bytes)
{
    GroupInput in;
    for (int g = 0; in.file.bytes().size() < bytes; g++) {
        in.chosen.push_back(GroupName("r", g));
        in.file.Header(in.chosen.back());
        for (int m = 0; m < REFERENCE_MEMBERS; m++)
            in.file.Key(MemberKey(0x30000000u + (uint32_t)(g * REFERENCE_MEMBERS + m)));
        if (g > 0)
            in.file.Group(GroupName("r", g - 1));
    }
    return in;
}

struct GroupCase {
    const char *name;
    GroupShape make;
    int small, large;
    bool list;  // FillListBoxWithGroups measured as well
};

static const GroupCase GroupCases[] = {
    {"chain of groups, deep", DeepChain, 2500, 10000, false},
    {"ring of groups, long", Ring, 2500, 10000, false},
    {"groups each holding all others", EachHoldsAll, 50, 100, false},
    {"long common name prefixes, groups", LongCommonPrefixes, 2500, 10000, true},
};

static std::string GroupPath()
{
    return Dir + "\\" + GroupFileName;
}

// The expansion (and the listing) of a group input: its points at index 0 and 1.
static bool MeasureGroupInput(const GroupInput &in, bool list, Point *points)
{
    if (!SaveBytes(GroupPath(), in.file.bytes()))
        return false;
    double bytes = (double)in.file.bytes().size();
    Chosen c = Choose(in.chosen);
    bool ok = Expand(c);
    points[0] = {bytes, TimedMs([&] { ok = Expand(c) && ok; }), 0};
    DestroyWindow(c.details);
    DestroyWindow(c.shortList);
    if (list) {
        ok = ListGroups() && ok;
        points[1] = {bytes, TimedMs([&] { ok = ListGroups() && ok; }), 0};
    }
    return ok;
}

static const char *const GroupReaders[] = {"GetSelectedKeys", "FillListBoxWithGr."};

static bool MeasureGroupShape(const GroupCase &c, int n, Measured *points)
{
    GroupInput in = c.make(n);
    Point ref[2], shape[2];
    if (!MeasureGroupInput(WellFormedGroups((double)in.file.bytes().size()), c.list, ref) ||
        !MeasureGroupInput(in, c.list, shape)) {
        fprintf(stderr, "shapes_bench: the groups failed on %s (%d)\n", c.name, n);
        return false;
    }
    for (int r = 0; r < 2; r++)
        points[r] = {shape[r], ref[r]};
    return true;
}

static bool MeasureGroupCase(const GroupCase &c)
{
    if (!strstr(c.name, Only))
        return true;
    Measured small[2], large[2];
    if (!MeasureGroupShape(c, c.small, small) || !MeasureGroupShape(c, c.large, large))
        return false;
    for (int r = 0; r < (c.list ? 2 : 1); r++)
        PrintCase(c.name, c.small, c.large, GroupReaders[r], small[r], large[r]);
    return true;
}

// ---- running them ----

static bool LoadTheDll()
{
    if (!LoadQelDll(&Dll) || !HaveExport((void *)Dll.CountKeys, "CountKeys") ||
        !HaveExport((void *)Dll.KeySelOpenKeyRing, "KeySelOpenKeyRing") ||
        !HaveExport((void *)Dll.KeySelGetNextKey, "KeySelGetNextKey") ||
        !HaveExport((void *)Dll.KeySelCloseKeyRing, "KeySelCloseKeyRing") ||
        !HaveExport((void *)Dll.FillListBoxWithKeys, "FillListBoxWithKeys"))
        return false;
    DllFillGroups = (decltype(DllFillGroups))(void *)GetProcAddress(Dll.module, "FillListBoxWithGroups");
    return HaveExport((void *)DllFillGroups, "FillListBoxWithGroups");
}

static bool RunAll()
{
    PrintHeader();
    for (const GroupCase &c : GroupCases)
        if (!MeasureGroupCase(c))
            return false;
    if (!MeasureKeyrings())
        return false;
    StartAnsweringMessageBoxes("shapes_bench: ");
    InVerdict = false;
    bool ok = MeasureKeyringCase(BoxedCase);
    StopAnsweringMessageBoxes();
    return ok;
}

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    const char *keyring;
    std::vector<char *> args(argv, argv + argc);
    for (size_t i = 1; i + 1 < args.size(); i++)
        if (strcmp(args[i], "--only") == 0) {
            Only = args[i + 1];
            args.erase(args.begin() + (long)i, args.begin() + (long)i + 2);
            break;
        }
    if (!ParseRepeatAndKeyring((int)args.size(), args.data(), &Repeat, &keyring)) {
        fprintf(stderr, "usage: shapes_bench [--repeat N] [--only TEXT] KEYRING\n");
        return 2;
    }
    std::vector<unsigned char> reference = ReadAll(keyring);
    Reference = &reference;
    if (!LoadTheDll())
        return 1;

    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    Dir = std::string(base) + "qel-shapes-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(Dir.c_str(), NULL);
    Options.GroupDefDir = &Dir[0];
    KeyLists = MakeBenchLists("shapes_bench");
    GroupLists = MakeBenchLists("shapes_bench");

    bool ok = RunAll();
    printf("verdict\tworst x ref %.2f (limit %.0f)\tworst growth / size %.2f (limit %.1f; well-formed %.2f)\t"
           "worst key list fill over the walk and its lines alone %.2f\n",
           WorstRatio, RATIO_LIMIT, WorstGrowth, GROWTH_LIMIT, WorstRefGrowth, WorstFillOverLines);
    fflush(stdout);
    DeleteFileA(GroupPath().c_str());
    DeleteFileA((Dir + "\\shape.pkr").c_str());
    DeleteFileA((Dir + "\\reference.pkr").c_str());
    RemoveDirectoryA(Dir.c_str());
    return ok ? 0 : 1;
}
