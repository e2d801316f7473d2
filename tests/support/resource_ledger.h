// Counts what qelw2x_32.dll makes and gives back through its import table, while alive: GDI
// objects, device contexts, streams, windows, registry keys and the cursor's display count.
//
//   ResourceLedger ledger;                         // the DLL must be loaded
//   ASSERT_TRUE(ledger.ok());
//   ... run a dialog ...
//   ASSERT_EQ(ledger.Made("CreateFontIndirectA").size(), 1u);
//   EXPECT_EQ(ledger.Released(RESOURCE_GDI_OBJECT), ledger.Made("CreateFontIndirectA"));
//   EXPECT_EQ(ledger.Live(RESOURCE_GDI_OBJECT), 0);
//
// ResourceImports is the one table of the DLL's imports that make or release something of
// these kinds, one row per function; the heap's rows are there too, but their calls are
// counted by HeapFaults (heap_faults.h), which keeps live blocks and bytes. NotCounted holds
// the imports whose names look like a maker's or a releaser's but that keep nothing, each
// with the reason; ResourceFamilyName() says which names those are, so that a test can
// check that every such import of the DLL is in one table or the other.
//
// The stand-ins call the system's own functions and record what came back; what the DLL
// made before the ledger began and gives back later is not counted against it. One ledger at
// a time; the import entries are put back when it goes.
#ifndef QEL_TEST_RESOURCE_LEDGER_H
#define QEL_TEST_RESOURCE_LEDGER_H

#include <windows.h>
#include <memory>
#include <set>
#include <vector>
#include "iat_patch.h"

enum ResourceKind {
    RESOURCE_GDI_OBJECT,
    RESOURCE_DC,
    RESOURCE_STREAM,
    RESOURCE_WINDOW,
    RESOURCE_REGISTRY_KEY,
    RESOURCE_CURSOR_SHOWN,  // not a handle: ShowCursor's display count, up or down by one
    RESOURCE_HEAP_BLOCK,    // counted by HeapFaults, not by the ledger
    RESOURCE_KINDS
};

const char *ResourceKindName(ResourceKind kind);  // "GDI objects", "device contexts", ...

enum ResourceEffect {
    RESOURCE_MAKES,
    RESOURCE_RELEASES,
    RESOURCE_MAKES_OR_RELEASES,  // realloc; ShowCursor by its argument
};

struct ResourceImport {
    const char *dll, *function;
    ResourceKind kind;
    ResourceEffect effect;
    void *standIn;  // NULL: counted by HeapFaults
};
extern const std::vector<ResourceImport> ResourceImports;

struct NotCountedImport {
    const char *dll, *function, *why;
};
extern const std::vector<NotCountedImport> NotCounted;

// Whether an imported function's name marks it as one that may make or release something of
// the kinds above (it holds Create, Destroy, Delete, Release, Open, Close, Free, Load, alloc,
// free, open, close, dup, DC, Cursor, Dialog or Paint).
bool ResourceFamilyName(const char *function);

class ResourceLedger {
public:
    ResourceLedger();
    ~ResourceLedger();
    ResourceLedger(const ResourceLedger &) = delete;
    ResourceLedger &operator=(const ResourceLedger &) = delete;

    bool ok() const;  // every row of ResourceImports with a stand-in is patched

    // What the DLL holds now of a kind that it made while the ledger lived: handles not
    // given back (windows: only those still there, whoever destroyed the others), or the
    // cursor's display count raised and not lowered. 0 for RESOURCE_HEAP_BLOCK.
    long Live(ResourceKind kind) const;
    // Calls that made or released something of the kind, since the ledger began.
    long MadeCount(ResourceKind kind) const;
    long ReleasedCount(ResourceKind kind) const;

    // In order, what one function made (a failed call makes nothing), and what was handed
    // back of a kind, whether the system took it or not (an object deleted twice is there
    // twice).
    std::vector<HANDLE> Made(const char *function) const;
    std::vector<HANDLE> Released(ResourceKind kind) const;

    // Used by the stand-ins: done false for a release the system refused.
    void Note(const char *function, ResourceKind kind, bool made, HANDLE handle, bool done);

private:
    struct Event {
        const char *function;
        ResourceKind kind;
        bool made;
        HANDLE handle;
    };
    std::vector<Event> events_;
    std::set<HANDLE> live_[RESOURCE_KINDS];
    long cursorShown_ = 0;
    long made_[RESOURCE_KINDS] = {}, released_[RESOURCE_KINDS] = {};
    std::vector<std::unique_ptr<ImportPatch>> patches_;
};

#endif
