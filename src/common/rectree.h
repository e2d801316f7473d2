// The record list's search tree (rectree.cpp): the records that FindAddTail added, in the
// order of their bytes, under the Root of the list's Recs anchor and linked by their Greater
// and Less fields alone. An addition that lands deeper than about log n rebuilds a subtree,
// so names added in sorted order cost log n each, as names in any order do.
#ifndef QEL_COMMON_RECTREE_H
#define QEL_COMMON_RECTREE_H

#include "qelw2x_32.h"

// The links a search keeps: the tree of a list of 2^31 - 1 records is at most 51 deep, and a
// record added to it at most 52 until the rebuild (see TooDeep in rectree.cpp).
enum { TREE_PATH_LINKS = 64 };

// Where a search went: the links it passed, so that an addition can find its way back up.
struct TreeDescent {
    RecNode **links[TREE_PATH_LINKS];  // links[i]: the link at depth i (links[0]: the root's),
                                       // for the first TREE_PATH_LINKS depths
    RecNode **end;                     // the link the search ended at
    int depth;                         // its depth
};

// The tree record that the key's k bytes find (the first k bytes of a record are compared,
// so a key may find a longer record that begins with it), or NULL. Either way *descent
// holds the way down; when NULL, it ends at the empty link where the key belongs.
RecNode *TreeMatch(RecList *list, const void *key, LONG k, TreeDescent *descent);

// Hangs record (just appended to the chain) at the empty link where TreeMatch ended, with no
// change to the tree in between, and rebuilds a subtree when the record lies too deep. Never
// allocates.
void TreeHang(RecList *list, const TreeDescent *descent, RecNode *record);

#endif
