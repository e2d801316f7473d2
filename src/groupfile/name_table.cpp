// The name table: linear probing in a power-of-two array kept at most half full.
#include <stdlib.h>
#include <string.h>
#include "common/alloc.h"
#include "groupfile/name_table.h"

enum { NAME_TABLE_MIN_CAPACITY = 16 };

// FNV-1a over the text's bytes.
static uint32_t HashName(const char *name)
{
    uint32_t h = 2166136261u;
    for (const unsigned char *p = (const unsigned char *)name; *p; p++)
        h = (h ^ *p) * 16777619u;
    return h;
}

// The slot that holds name, or the free slot where it would go.
static NameSlot *SlotFor(const NameTable *table, const char *name, uint32_t hash)
{
    size_t mask = table->capacity - 1;
    // Ends because the table is kept at most half full, so a free slot always turns up; with
    // capacity 16, a hash ending in 0x25 starts at slot 5 and steps 6, 7, … wrapping through the
    // mask.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        NameSlot *slot = &table->slots[i];
        if (!slot->name || (slot->hash == hash && strcmp(slot->name, name) == 0))
            return slot;
    }
}

static bool Resize(NameTable *table, size_t capacity)
{
    NameSlot *slots = (NameSlot *)QelCalloc(capacity, sizeof *slots);
    if (!slots)
        return false;
    // The count carries over unchanged; slots are copied whole into their new places, and the old
    // array is freed only after all have moved, so a failed allocation leaves the table as it was.
    NameTable grown = {slots, capacity, table->count};
    for (size_t i = 0; i < table->capacity; i++)
        if (table->slots[i].name)
            *SlotFor(&grown, table->slots[i].name, table->slots[i].hash) = table->slots[i];
    QelFree(table->slots);
    *table = grown;
    return true;
}

// The smallest power of two that keeps `names` names at most half the table.
static size_t CapacityFor(size_t names)
{
    size_t capacity = NAME_TABLE_MIN_CAPACITY;
    // For 9 names: 16/2 = 8 < 9, so 32. Returning 0 on size overflow makes callers report no
    // memory.
    while (capacity / 2 < names) {
        if (capacity > ((size_t)-1) / 2 / sizeof(NameSlot))
            return 0;
        capacity *= 2;
    }
    return capacity;
}

bool NameTableStart(NameTable *table, size_t expected)
{
    // Zeroed first so that a failed start still leaves an empty table whose first NameTableAdd
    // allocates.
    memset(table, 0, sizeof *table);
    size_t capacity = CapacityFor(expected);
    return capacity && Resize(table, capacity);
}

void NameTableFree(NameTable *table)
{
    QelFree(table->slots);
    memset(table, 0, sizeof *table);
}

int32_t NameTableFind(const NameTable *table, const char *name)
{
    // This also keeps SlotFor off a table with no slots.
    if (table->count == 0)
        return NAME_ABSENT;
    const NameSlot *slot = SlotFor(table, name, HashName(name));
    return slot->name ? slot->value : NAME_ABSENT;
}

int32_t NameTableAdd(NameTable *table, const char *name, int32_t value)
{
    // The table grows before the lookup, so adding a name that is already present can still grow
    // it.
    if (table->capacity / 2 < table->count + 1) {
        size_t capacity = CapacityFor(table->count + 1);
        if (!capacity || !Resize(table, capacity))
            return NAME_NO_MEMORY;
    }
    uint32_t hash = HashName(name);
    NameSlot *slot = SlotFor(table, name, hash);
    if (slot->name)
        return slot->value;
    // Only the pointer is stored; the caller's text must outlive the table.
    slot->name = name;
    slot->hash = hash;
    slot->value = value;
    table->count++;
    return value;
}
