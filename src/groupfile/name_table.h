// A set of names, each with a number, in one malloc'd block: open addressing on a hash of
// the whole text. Lookups and insertions cost the same whatever order the names arrive in
// ("g00001", "g00002", ...), a hash and about one comparison each, where the record list's
// search tree compares about log n times. The table does not own the names: they must stay
// in place, unchanged, while it is used.
#ifndef QEL_GROUPFILE_NAME_TABLE_H
#define QEL_GROUPFILE_NAME_TABLE_H

#include <stddef.h>
#include <stdint.h>

struct NameSlot {
    const char *name;   // null: free
    uint32_t hash;
    int32_t value;
};

struct NameTable {
    NameSlot *slots;
    size_t capacity;    // a power of two, or 0 before the first insertion
    size_t count;
};

enum { NAME_ABSENT = -1, NAME_NO_MEMORY = -2 };

// An empty table with room for `expected` names before it has to grow; false when there is
// no memory (the table is then empty and still usable).
bool NameTableStart(NameTable *table, size_t expected);
void NameTableFree(NameTable *table);

// The value stored with name, or NAME_ABSENT.
int32_t NameTableFind(const NameTable *table, const char *name);
// Adds name with value unless it is there already; returns the value now stored with it
// (the first one given), or NAME_NO_MEMORY when it could not be added.
int32_t NameTableAdd(NameTable *table, const char *name, int32_t value);

#endif
