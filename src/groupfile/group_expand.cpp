// Expanding chosen groups from the group file held in memory.
//
// Read as a sequence of passes over the file, the expansion is: pass 1 adds the key members
// of the chosen groups and collects the groups they name; pass 2 does the same for those
// (leaving out groups already expanded), and so on until a pass finds no new group. A pass
// meets the groups in file order and expands a name at its first header only. Rereading
// the file on every pass costs its size times the nesting depth; here each generation of
// groups is taken in file order from an index instead, so every record is looked at once.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include "common/alloc.h"
#include "groupfile/group_passes.h"
#include "keylines/line_columns.h"

enum { FIRST_READ_SIZE = 65536 };  // when the stream cannot tell its size

// The file in memory: the offsets of its whole records (up to any damage), and for each
// header, in file order, the records of its members.
struct GroupSpan {
    size_t first, end;
};

struct GroupImage {
    unsigned char *bytes;
    size_t size;
    size_t *records;
    size_t recordCount;
    GroupSpan *groups;
    size_t groupCount;
    NameTable byName;             // each name to the index of its first header
};

// A record in the image is read through GroupRec's offsets: the image's last record may
// end well before a whole GroupRec would.
static const char *TextOf(const unsigned char *rec) { return (const char *)rec + offsetof(GroupRec, Text); }
static char KindOf(const unsigned char *rec) { return (char)rec[offsetof(GroupRec, Kind)]; }
static char SubOf(const unsigned char *rec) { return (char)rec[offsetof(GroupRec, Sub)]; }

static unsigned char *RecordAt(const GroupImage *image, size_t i)
{
    return image->bytes + image->records[i];
}

// The length of the whole record at pos, or 0 where the records end (cleanly or not).
static size_t RecordLengthAt(const unsigned char *bytes, size_t size, size_t pos)
{
    if (size - pos < GROUP_REC_LENGTH_BYTES)
        return 0;
    int32_t length = GroupRecLengthAt(bytes + pos);
    if (!GroupRecLengthValid(length) || (size_t)length > size - pos)
        return 0;
    return (size_t)length;
}

// Counts the records and headers and gives each record its terminator.
static void CountRecords(GroupImage *image)
{
    size_t length;
    for (size_t pos = 0; pos < image->size && (length = RecordLengthAt(image->bytes, image->size, pos));
         pos += length) {
        image->bytes[pos + length - 1] = '\0';
        image->recordCount++;
        image->groupCount += KindOf(image->bytes + pos) == GROUP_KIND_HEADER;
    }
}

static void ListRecords(GroupImage *image)
{
    size_t pos = 0, group = 0;
    for (size_t i = 0; i < image->recordCount; i++) {
        image->records[i] = pos;
        if (KindOf(image->bytes + pos) == GROUP_KIND_HEADER) {
            if (group > 0)
                image->groups[group - 1].end = i;
            image->groups[group++].first = i + 1;
        }
        pos += (size_t)GroupRecLengthAt(image->bytes + pos);
    }
    if (group > 0)
        image->groups[group - 1].end = image->recordCount;
}

static bool NameGroups(GroupImage *image)
{
    if (!NameTableStart(&image->byName, image->groupCount))
        return false;
    for (size_t g = 0; g < image->groupCount; g++) {
        const unsigned char *header = RecordAt(image, image->groups[g].first - 1);
        if (NameTableAdd(&image->byName, TextOf(header), (int32_t)g) == NAME_NO_MEMORY)
            return false;
    }
    return true;
}

static void FreeImageIndex(GroupImage *image)
{
    QelFree(image->records);
    QelFree(image->groups);
    NameTableFree(&image->byName);
}

static bool IndexImage(GroupImage *image, unsigned char *bytes, size_t size)
{
    memset(image, 0, sizeof *image);
    image->bytes = bytes;
    image->size = size;
    CountRecords(image);
    image->records = (size_t *)QelMalloc((image->recordCount + 1) * sizeof *image->records);
    image->groups = (GroupSpan *)QelMalloc((image->groupCount + 1) * sizeof *image->groups);
    if (!image->records || !image->groups || image->groupCount > INT32_MAX) {  // the table keeps int32 indices
        FreeImageIndex(image);
        return false;
    }
    ListRecords(image);
    if (!NameGroups(image)) {
        FreeImageIndex(image);
        return false;
    }
    return true;
}

// ---- the generations ----

// The groups waiting to be expanded, generation after generation, each group once.
struct GroupQueue {
    uint32_t *order;              // the group indices, in the order they were met
    size_t count;
    unsigned char *met;           // per group: already in the queue
};

static bool StartQueue(GroupQueue *queue, size_t groups)
{
    queue->order = (uint32_t *)QelMalloc((groups + 1) * sizeof *queue->order);
    queue->met = (unsigned char *)QelCalloc(groups + 1, 1);
    queue->count = 0;
    return queue->order && queue->met;
}

static void FreeQueue(GroupQueue *queue)
{
    QelFree(queue->order);
    QelFree(queue->met);
}

// Queues the group of that name, if it has a header and was not met before.
static void Meet(GroupQueue *queue, const GroupImage *image, const char *name)
{
    int32_t g = NameTableFind(&image->byName, name);
    if (g < 0 || queue->met[g])
        return;
    queue->met[g] = 1;
    queue->order[queue->count++] = (uint32_t)g;
}

static void MeetChosen(GroupQueue *queue, const GroupImage *image, const RecList *chosenNames)
{
    for (const RecNode *node = chosenNames->Recs.First; node; node = node->Next)
        if (node->Size > 0 && memchr(node->Data, '\0', (size_t)node->Size))
            Meet(queue, image, node->Data);
}

static int CompareIndex(const void *a, const void *b)
{
    uint32_t x = *(const uint32_t *)a, y = *(const uint32_t *)b;
    return x < y ? -1 : x > y;
}

// The chosen keys, with a set of their lines beside the list: SelectedKeys' own search tree
// turns into a chain when key lines arrive in key ID order, and a deep expansion adds many.
// The set points at the records' own bytes, which stay where they are until the list is freed.
struct ChosenKeys {
    RecList *list;
    NameTable lines;
    bool tableUsable;              // false once memory ran out: the list's own search is used
    bool lost;                     // a key could not be added to the list
};

static void StartChosenKeys(ChosenKeys *keys, RecList *list)
{
    keys->list = list;
    keys->lost = false;
    keys->tableUsable = NameTableStart(&keys->lines, (size_t)(list->Recs.Count > 0 ? list->Recs.Count : 0));
    for (const RecNode *node = list->Recs.First; node && keys->tableUsable; node = node->Next)
        if (node->Size > 0 && memchr(node->Data, '\0', (size_t)node->Size))
            keys->tableUsable = NameTableAdd(&keys->lines, node->Data, 0) != NAME_NO_MEMORY;
}

static void AddChosenKey(ChosenKeys *keys, const char *line, size_t length)
{
    RecNode *node;
    char *data;
    if (!keys->tableUsable) {
        LONG r = FindAddTail(keys->list, line, (LONG)(length + 1), &node, &data);
        keys->lost |= r != QEL_LIST_FOUND && r != QEL_LIST_APPENDED;
        return;
    }
    if (NameTableFind(&keys->lines, line) != NAME_ABSENT)
        return;
    if (AddRecAtTail(keys->list, line, (LONG)(length + 1)) != QEL_LIST_ADDED) {
        keys->lost = true;
        return;
    }
    keys->tableUsable = NameTableAdd(&keys->lines, keys->list->Recs.Last->Data, 0) != NAME_NO_MEMORY;
}

static void AddKeyMember(char *text, ChosenKeys *keys)
{
    if (text[0] == '\t' || HasOldStatus(text))
        return;  // a continuation line, or a key that is not to be used
    size_t length = CutBeforeExpiry(text);
    AddChosenKey(keys, text, length);
}

static void ExpandGroup(const GroupImage *image, size_t g, GroupQueue *queue, ChosenKeys *keys)
{
    for (size_t i = image->groups[g].first; i < image->groups[g].end; i++) {
        unsigned char *rec = RecordAt(image, i);
        char *text = (char *)TextOf(rec);
        if (SubOf(rec) == GROUP_SUB_GROUP)
            Meet(queue, image, DetailsGroupName(text));
        else
            AddKeyMember(text, keys);
    }
}

static void ExpandQueued(const GroupImage *image, GroupQueue *queue, ChosenKeys *keys)
{
    size_t start = 0;
    while (start < queue->count) {
        size_t end = queue->count;  // this generation; what it meets joins the next
        qsort(queue->order + start, end - start, sizeof *queue->order, CompareIndex);
        for (size_t i = start; i < end; i++)
            ExpandGroup(image, queue->order[i], queue, keys);
        start = end;
    }
}

ExpandResult ExpandGroupsInMemory(unsigned char *bytes, size_t size, const RecList *chosenNames,
                                  RecList *selectedKeys)
{
    GroupImage image;
    if (!IndexImage(&image, bytes, size))
        return EXPAND_NO_MEMORY;
    GroupQueue queue;
    ExpandResult result = EXPAND_NO_MEMORY;
    if (StartQueue(&queue, image.groupCount)) {
        ChosenKeys keys;
        StartChosenKeys(&keys, selectedKeys);
        MeetChosen(&queue, &image, chosenNames);
        ExpandQueued(&image, &queue, &keys);
        NameTableFree(&keys.lines);
        result = keys.lost ? EXPAND_KEYS_LOST : EXPAND_DONE;
    }
    FreeQueue(&queue);
    FreeImageIndex(&image);
    return result;
}

// ---- the file into memory ----

static size_t SizeHint(FILE *stream)
{
    long here = ftell(stream), end = -1;
    if (here >= 0 && fseek(stream, 0, SEEK_END) == 0) {
        end = ftell(stream);
        fseek(stream, here, SEEK_SET);
    }
    return end > here ? (size_t)(end - here) : (size_t)FIRST_READ_SIZE;
}

// The rest of the stream in one malloc'd block; false when it does not fit in memory.
// A read error ends the bytes there, as damage would.
static bool ReadWholeStream(FILE *stream, unsigned char **bytes, size_t *size)
{
    size_t capacity = SizeHint(stream) + 1;  // + 1: the end shows as a short read
    unsigned char *block = (unsigned char *)QelMalloc(capacity);
    size_t used = 0, n;
    while (block && (n = fread(block + used, 1, capacity - used, stream)) > 0) {
        used += n;
        if (used < capacity)
            continue;
        unsigned char *grown = capacity <= ((size_t)-1) / 2 ? (unsigned char *)QelRealloc(block, capacity * 2) : NULL;
        if (!grown)
            QelFree(block);
        block = grown;
        capacity *= 2;
    }
    *bytes = block;
    *size = used;
    return block != NULL;
}

ExpandResult ExpandGroups(FILE *groupFile, const RecList *chosenNames, RecList *selectedKeys)
{
    unsigned char *bytes;
    size_t size;
    if (!ReadWholeStream(groupFile, &bytes, &size))
        return EXPAND_NO_MEMORY;
    ExpandResult result = ExpandGroupsInMemory(bytes, size, chosenNames, selectedKeys);
    QelFree(bytes);
    return result;
}
