// The record list: byte-string records on a doubly linked chain, some of them also in a
// search tree, carved from large blocks so that a record costs no allocation of its own.
// Records are never removed one by one; FreeList releases the blocks. The tree itself lives
// in rectree.cpp.
//
// A block of B bytes is a header (on Blocks), a free-chunk header (on FreeChunks) and the
// free space. Records are carved from the end of a chunk's free space backwards, each a
// header followed by its bytes, so the chunk's header stays where it is.
#include <stdlib.h>
#include <string.h>
#include "common/alloc.h"
#include "qelw2x_32.h"
#include "common/notify.h"
#include "common/rectree.h"

// H, the size of a node header.
static const LONG ListHeaderSize = (LONG)sizeof(RecNode);

// FindAddTail's "nothing was added" (an empty key, or no memory) has the value of
// QEL_LIST_NO_MEMORY.
static const LONG LIST_NOT_ADDED = QEL_LIST_NO_MEMORY;

static void LinkAtFront(ListAnchor *anchor, RecNode *node)
{
    node->Prev = NULL;
    node->Next = anchor->First;
    if (anchor->First)
        anchor->First->Prev = node;
    else
        anchor->Last = node;
    anchor->First = node;
    anchor->Count++;
}

static void LinkAtEnd(ListAnchor *anchor, RecNode *node)
{
    node->Next = NULL;
    node->Prev = anchor->Last;
    if (anchor->Last)
        anchor->Last->Next = node;
    else
        anchor->First = node;
    anchor->Last = node;
    anchor->Count++;
}

static void Unlink(ListAnchor *anchor, RecNode *node)
{
    if (node->Prev)
        node->Prev->Next = node->Next;
    else
        anchor->First = node->Next;
    if (node->Next)
        node->Next->Prev = node->Prev;
    else
        anchor->Last = node->Prev;
    anchor->Count--;
}

static char *BytesBehind(RecNode *node)
{
    return (char *)node + ListHeaderSize;
}

static RecNode *NewBlockChunk(RecList *list, LONG n)
{
    const LONG H = ListHeaderSize;
    if (n > 0x7FFFFFFF - 2 * H)  // LONG is 32 bits, whatever the platform's long
        return NULL;
    LONG size = n + 2 * H >= list->BlockSize ? n + 2 * H : list->BlockSize;
    RecNode *block = (RecNode *)QelMalloc((size_t)size);
    if (!block)
        return NULL;
    memset(block, 0, (size_t)(2 * H));
    block->Size = size - H;
    block->Data = BytesBehind(block);
    LinkAtFront(&list->Blocks, block);

    RecNode *chunk = (RecNode *)BytesBehind(block);
    chunk->Size = size - 2 * H;
    chunk->Data = BytesBehind(chunk);
    LinkAtFront(&list->FreeChunks, chunk);
    return chunk;
}

// Takes room for a record of n bytes from the first chunk that holds it (or a new block)
// and returns the place of its header. The record ends where the chunk's free space ends.
static RecNode *CarveRecord(RecList *list, LONG n)
{
    const LONG H = ListHeaderSize;
    RecNode *chunk = list->FreeChunks.First;
    while (chunk && chunk->Size < n)
        chunk = chunk->Next;
    if (!chunk && !(chunk = NewBlockChunk(list, n)))
        return NULL;

    LONG left = chunk->Size - H - n;  // may be negative, down to -H
    RecNode *record = (RecNode *)((char *)chunk + H + left);
    if (left >= H + 1)
        chunk->Size = left;
    else
        Unlink(&list->FreeChunks, chunk);  // before the record's header may overwrite it
    return record;
}

static LONG AddRecord(RecList *list, const void *rec, LONG n, int atHead)
{
    if (n < 1)
        return QEL_LIST_ADDED;  // nothing to add
    RecNode *node = CarveRecord(list, n);
    if (!node)
        return QEL_LIST_NO_MEMORY;
    if (atHead)
        LinkAtFront(&list->Recs, node);
    else
        LinkAtEnd(&list->Recs, node);
    node->Data = BytesBehind(node);
    node->Greater = NULL;
    node->Less = NULL;
    memcpy(node->Data, rec, (size_t)n);
    node->Size = n;
    return QEL_LIST_ADDED;
}

static LONG Reached(RecNode *node, RecNode **cursor, char **data)
{
    *cursor = node;
    *data = node ? node->Data : NULL;
    return node ? node->Size : 0;
}

static void CheckStarted(const RecList *list, const char *diagnostic)
{
    if (!list->Started)
        QelTrace(diagnostic);
}

extern "C" {

void WINAPI StartList(RecList *list, LONG blockSize)
{
    if (list->Started)
        QelTrace("StartList() for already started list.");
    memset(&list->Blocks, 0, sizeof list->Blocks);
    memset(&list->Recs, 0, sizeof list->Recs);
    memset(&list->FreeChunks, 0, sizeof list->FreeChunks);
    list->BlockSize = blockSize > 256 ? blockSize : 256;
    list->FirstLastFlag = 1;
    list->Started = 1;
}

void WINAPI FreeList(RecList *list)
{
    CheckStarted(list, "FreeList() for unstarted list.");
    while (RecNode *block = list->Blocks.First) {
        Unlink(&list->Blocks, block);
        QelFree(block);
    }
    memset(&list->Recs, 0, sizeof list->Recs);
    memset(&list->FreeChunks, 0, sizeof list->FreeChunks);
    list->Started = 0;
}

LONG WINAPI RecCount(RecList *list)
{
    CheckStarted(list, "RecCount() for unstarted list.");
    return list->Recs.Count;
}

LONG WINAPI AddRecAtHead(RecList *list, const void *rec, LONG n)
{
    CheckStarted(list, "AddRecAtHead() for unstarted list.");
    return AddRecord(list, rec, n, 1);
}

LONG WINAPI AddRecAtTail(RecList *list, const void *rec, LONG n)
{
    CheckStarted(list, "AddRecAtTail() for unstarted list.");
    return AddRecord(list, rec, n, 0);
}

void WINAPI SetFirstLastFlag(RecList *list)
{
    CheckStarted(list, "SetFirstLastFlag() for unstarted list.");
    list->FirstLastFlag = 1;
}

LONG WINAPI NextRec(RecList *list, RecNode **cursor, char **data)
{
    CheckStarted(list, "NextRec() for unstarted list.");
    if (!list->Recs.First)
        return Reached(NULL, cursor, data);
    if (list->FirstLastFlag) {
        list->FirstLastFlag = 0;
        return Reached(list->Recs.First, cursor, data);
    }
    // a walk that has ended stays ended until SetFirstLastFlag
    return Reached(*cursor ? (*cursor)->Next : NULL, cursor, data);
}

LONG WINAPI PrevRec(RecList *list, RecNode **cursor, char **data)
{
    CheckStarted(list, "PrevRec() for unstarted list.");
    if (!*cursor)
        return Reached(list->Recs.Last, cursor, data);
    return Reached((*cursor)->Prev, cursor, data);
}

LONG WINAPI FindRec(RecList *list, const void *key, LONG k, RecNode **node, char **data)
{
    CheckStarted(list, "FindRec() for unstarted list.");
    TreeDescent descent;
    RecNode *found = TreeMatch(list, key, k, &descent);
    Reached(found, node, data);
    return found ? QEL_LIST_FOUND : QEL_LIST_NOT_FOUND;
}

LONG WINAPI FindAddTail(RecList *list, const void *key, LONG k, RecNode **node, char **data)
{
    CheckStarted(list, "FindAddTail() for unstarted list.");
    TreeDescent descent;
    if (RecNode *found = TreeMatch(list, key, k, &descent)) {
        Reached(found, node, data);
        return QEL_LIST_FOUND;
    }
    RecNode *last = list->Recs.Last;
    if (k < 1 || AddRecord(list, key, k, 0) != QEL_LIST_ADDED || list->Recs.Last == last) {
        Reached(NULL, node, data);
        return LIST_NOT_ADDED;  // so nothing joins the tree
    }
    TreeHang(list, &descent, list->Recs.Last);
    Reached(list->Recs.Last, node, data);
    return QEL_LIST_APPENDED;
}

}  // extern "C"
