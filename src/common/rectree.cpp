// The record list's search tree. Records are ordered by their bytes as unsigned values, a
// record that another one begins with coming first. A key is compared with the first k
// bytes of a record only, so it may find a record that merely begins with it.
//
// Balance needs no field in the node (the RecNode layout is the main program's too): this
// is a scapegoat tree. When an addition lands deeper than the list's record count allows
// (TooDeep), the lowest ancestor on its way down whose subtree reaches deeper than its own size
// allows is rebuilt, in place, into a complete tree; that brings every record back within
// the bound. The chain's record count stands in for the tree's size: it is never smaller,
// and it never drops until FreeList, so the bound only grows, and the rebuilt ancestor is
// always lopsided enough (one side holds more than about two thirds of it) that the
// rebuilds cost O(log n) per addition over any run of additions.
#include <string.h>
#include "common/rectree.h"

// Compares a key with the start of a record like memcmp, but never past the record's own
// bytes: a key that runs on beyond an equal record compares greater, as strcmp would. 0:
// the record begins with the key.
static int CompareKey(const void *key, LONG k, const RecNode *node)
{
    if (k <= 0)
        return 0;
    LONG common = k < node->Size ? k : node->Size;
    int c = memcmp(key, node->Data, (size_t)common);
    if (c != 0 || k <= node->Size)
        return c;
    return 1;
}

// Compares a key with a whole record in the tree's order: 0 only for the same bytes, and a
// key that the record begins with comes before it.
static int CompareWhole(const void *key, LONG k, const RecNode *node)
{
    LONG common = k < node->Size ? k : node->Size;
    int c = common > 0 ? memcmp(key, node->Data, (size_t)common) : 0;
    if (c != 0)
        return c;
    return k < node->Size ? -1 : k > node->Size ? 1 : 0;
}

// Whether a record at this depth lies deeper than the tree of a list of n records may reach.
// Depth 1 takes at least 2 records and each level more half as many again (rounded up), so
// depth d takes about (3/2)^d: the tree stays within log_{3/2} n (51 for 2^31 - 1 records)
// and never below log2 n, the depth of a complete tree. The loop stops at the first level
// that n does not reach, so that it costs about log n steps and no division.
static bool TooDeep(int depth, LONG n)
{
    long long least = 1;  // the fewest records that allow depth d
    for (int d = 0; d < depth; d++) {
        least += (least + 1) / 2;
        if (least > n)
            return true;
    }
    return false;
}

// ---- searching ----

// Goes down from the root until a record begins with the key or a link is empty, noting the
// links passed; a loop, so that depth costs no stack. Returns that record, or NULL.
static RecNode *Descend(RecList *list, const void *key, LONG k, TreeDescent *descent)
{
    RecNode **link = &list->Recs.Root;
    int depth = 0;
    descent->links[0] = link;
    while (*link) {
        int c = CompareKey(key, k, *link);
        if (c == 0)
            break;
        link = c > 0 ? &(*link)->Greater : &(*link)->Less;
        if (++depth < TREE_PATH_LINKS)
            descent->links[depth] = link;
    }
    descent->end = link;
    descent->depth = depth;
    return *link;
}

static RecNode *Least(RecNode *node)
{
    while (node->Less)
        node = node->Less;
    return node;
}

static RecNode *Greatest(RecNode *node)
{
    while (node->Greater)
        node = node->Greater;
    return node;
}

// Whether first, the first record on the key's way down that begins with the key, is the
// only tree record that does. Those records lie side by side in the tree's order, so another
// one would be a neighbour of first in that order; the ancestors on the way down do not
// begin with the key, so the neighbours to look at are the nearest ones in first's subtrees.
static bool OnlyMatch(const RecNode *first, const void *key, LONG k)
{
    return (!first->Less || CompareKey(key, k, Greatest(first->Less)) != 0) &&
           (!first->Greater || CompareKey(key, k, Least(first->Greater)) != 0);
}

// The record with exactly the key's bytes in the subtree under node, or NULL.
static RecNode *FindWhole(RecNode *node, const void *key, LONG k)
{
    while (node) {
        int c = CompareWhole(key, k, node);
        if (c == 0)
            return node;
        node = c > 0 ? node->Greater : node->Less;
    }
    return NULL;
}

// Whether a record is in the tree (a record off the tree may have the bytes of one in it).
static bool InTree(RecList *list, const RecNode *record)
{
    return FindWhole(list->Recs.Root, record->Data, record->Size) == record;
}

// A key finds the earliest added of the tree records that begin with it, whatever shape the
// rebuilds gave the tree: the record that a tree grown one addition at a time, without
// rebuilds, meets first. first is the first of them on the key's way down, and all of them
// lie in its subtree.
// - first has the key's length: it is the key's own record, and that was added before any
//   record that begins with the key (FindAddTail would have found the longer one instead).
// - first is the only one.
// - Otherwise the key's own record, when there is one, is the earliest; the key orders before
//   any longer record that begins with it, so it lies on first's Less side.
// - Otherwise the chain holds the tree records in the order they were added: the first record
//   on it that begins with the key and is in the tree. That walk is as long as the list; it
//   serves only keys without their terminator that several records begin with, which the
//   library's own callers never pass.
static RecNode *EarliestMatch(RecList *list, RecNode *first, const void *key, LONG k)
{
    if (first->Size == k || OnlyMatch(first, key, k))
        return first;
    if (RecNode *own = FindWhole(first->Less, key, k))
        return own;
    for (RecNode *r = list->Recs.First; r; r = r->Next)
        if (CompareKey(key, k, r) == 0 && InTree(list, r))
            return r;
    return first;  // not reached while the chain holds first
}

RecNode *TreeMatch(RecList *list, const void *key, LONG k, TreeDescent *descent)
{
    RecNode *first = Descend(list, key, k, descent);
    return first ? EarliestMatch(list, first, key, k) : NULL;
}

// ---- keeping the tree shallow ----

// The number of records in a subtree, by a threaded walk: a record's predecessor lends its
// empty Greater link as the way back up and gets it back empty, so the walk needs neither
// recursion nor a stack, and leaves the subtree as it was.
static LONG TreeSize(RecNode *node)
{
    LONG n = 0;
    while (node) {
        RecNode *pred = node->Less;
        if (!pred) {
            n++;
            node = node->Greater;
            continue;
        }
        while (pred->Greater && pred->Greater != node)
            pred = pred->Greater;
        if (pred->Greater) {  // back up: the Less side is counted
            pred->Greater = NULL;
            n++;
            node = node->Greater;
        } else {
            pred->Greater = node;
            node = node->Less;
        }
    }
    return n;
}

// The rebuild turns the subtree under top->Greater (top a stand-in node) into a vine, a chain
// in ascending order along Greater, and the vine into a complete tree, by rotations alone
// (the Day-Stout-Warren way), so that it never needs memory. Returns the vine's length.
static LONG MakeVine(RecNode *top)
{
    LONG n = 0;
    RecNode *tail = top;
    for (RecNode *rest = tail->Greater; rest;) {
        if (RecNode *less = rest->Less) {  // rotate less up
            rest->Less = less->Greater;
            less->Greater = rest;
            tail->Greater = less;
            rest = less;
        } else {
            tail = rest;
            rest = rest->Greater;
            n++;
        }
    }
    return n;
}

// count rotations down the vine under top, one at every other record: each record passed
// over goes down to the Less side of the record after it.
static void Compress(RecNode *top, LONG count)
{
    RecNode *scanner = top;
    for (LONG i = 0; i < count; i++) {
        RecNode *child = scanner->Greater;
        scanner->Greater = child->Greater;
        scanner = scanner->Greater;
        child->Greater = scanner->Less;
        scanner->Less = child;
    }
}

// A vine of n records (n >= 1) becomes a complete tree, log2 n deep: the records beyond the
// largest perfect tree go down first, as the bottom level, then the vine is halved until
// one record is left on it.
static void VineToTree(RecNode *top, LONG n)
{
    LONG perfect = 1;  // 2^m - 1, the largest not above n
    while (perfect <= (n - 1) / 2)
        perfect = 2 * perfect + 1;
    Compress(top, n - perfect);
    for (LONG m = perfect; m > 1;) {
        m /= 2;
        Compress(top, m);
    }
}

static void Rebuild(RecNode **link)
{
    RecNode top;
    memset(&top, 0, sizeof top);
    top.Greater = *link;
    VineToTree(&top, MakeVine(&top));
    *link = top.Greater;
}

// A record was hung deeper than the bound: climbs back up its way, adding up the subtrees it
// leaves, to the lowest ancestor whose subtree reaches deeper than its size allows, and
// rebuilds that subtree. There is one: the root's subtree is no larger than the list.
static void RebuildScapegoat(const TreeDescent *descent)
{
    int depth = descent->depth;
    LONG size = 1;  // the subtree under links[i + 1]
    for (int i = depth - 1; i >= 0; i--) {
        RecNode *node = *descent->links[i];
        RecNode *other = descent->links[i + 1] == &node->Less ? node->Greater : node->Less;
        size += 1 + TreeSize(other);
        if (TooDeep(depth - i, size)) {
            Rebuild(descent->links[i]);
            return;
        }
    }
}

void TreeHang(RecList *list, const TreeDescent *descent, RecNode *record)
{
    *descent->end = record;
    // a way down longer than the links kept comes only from a tree made by hand: left alone
    if (TooDeep(descent->depth, list->Recs.Count) && descent->depth < TREE_PATH_LINKS)
        RebuildScapegoat(descent);
}
