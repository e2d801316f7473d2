#include <map>
#include "heap_faults.h"

namespace {

struct HeapCount {
    int failAt = 0;
    FaultPersistence persistence = FAULT_ONCE;
    int allocations = 0;
    bool failed = false;
    std::map<void *, size_t> live;  // the blocks allocated since the count began, by address
    long long liveBytes = 0;
};

HeapCount *Count;

// Counts one allocation; true when this one is to fail.
bool NextAllocationFails()
{
    Count->allocations++;
    bool fails = Count->failAt > 0 && (Count->allocations == Count->failAt ||
                                       (Count->persistence == FAULT_STAYS && Count->allocations > Count->failAt));
    if (fails)
        Count->failed = true;
    return fails;
}

void Took(void *p, size_t n)
{
    if (!p)
        return;
    Count->live[p] = n;
    Count->liveBytes += (long long)n;
}

// A block given back: one this count did not see being made (made before it began) is not
// counted against it.
void Gave(void *p)
{
    auto it = Count->live.find(p);
    if (it == Count->live.end())
        return;
    Count->liveBytes -= (long long)it->second;
    Count->live.erase(it);
}

typedef void *(__cdecl *MallocFn)(size_t);
typedef void *(__cdecl *CallocFn)(size_t, size_t);
typedef void *(__cdecl *ReallocFn)(void *, size_t);
typedef void(__cdecl *FreeFn)(void *);

// Taken from the runtime itself: an address taken in this program could be a stub that jumps
// through an import entry that is patched.
FARPROC Real(const char *function)
{
    return GetProcAddress(GetModuleHandleA("msvcrt.dll"), function);
}
const MallocFn RealMalloc = (MallocFn)(void *)Real("malloc");
const CallocFn RealCalloc = (CallocFn)(void *)Real("calloc");
const ReallocFn RealRealloc = (ReallocFn)(void *)Real("realloc");
const FreeFn RealFree = (FreeFn)(void *)Real("free");

void *__cdecl CountedMalloc(size_t n)
{
    if (NextAllocationFails())
        return NULL;
    void *p = RealMalloc(n);
    Took(p, n);
    return p;
}

void *__cdecl CountedCalloc(size_t count, size_t size)
{
    if (NextAllocationFails())
        return NULL;
    void *p = RealCalloc(count, size);
    Took(p, count * size);
    return p;
}

// A realloc to size 0 frees; a failed one leaves the old block as it was.
void *__cdecl CountedRealloc(void *old, size_t n)
{
    if (old && n == 0) {
        Gave(old);
        return RealRealloc(old, n);
    }
    if (NextAllocationFails())
        return NULL;
    void *p = RealRealloc(old, n);
    if (p) {
        Gave(old);
        Took(p, n);
    }
    return p;
}

void __cdecl CountedFree(void *p)
{
    Gave(p);
    RealFree(p);
}

}  // namespace

HeapFaults::HeapFaults(HMODULE module)
{
    Count = new HeapCount;
    const struct {
        const char *name;
        void *replacement;
    } calls[] = {
        {"malloc", (void *)CountedMalloc},
        {"calloc", (void *)CountedCalloc},
        {"realloc", (void *)CountedRealloc},
        {"free", (void *)CountedFree},
    };
    for (const auto &c : calls)
        patches_.push_back(std::make_unique<ImportPatch>(module, "msvcrt.dll", c.name, c.replacement));
}

HeapFaults::~HeapFaults()
{
    patches_.clear();
    delete Count;
    Count = nullptr;
}

bool HeapFaults::ok() const
{
    for (const auto &p : patches_)
        if (!p->ok())
            return false;
    return true;
}

void HeapFaults::FailAt(int n, FaultPersistence persistence)
{
    Count->failAt = n;
    Count->persistence = persistence;
    Count->allocations = 0;
    Count->failed = false;
}

int HeapFaults::Allocations() const
{
    return Count->allocations;
}

bool HeapFaults::Failed() const
{
    return Count->failed;
}

long HeapFaults::LiveBlocks() const
{
    return (long)Count->live.size();
}

long long HeapFaults::LiveBytes() const
{
    return Count->liveBytes;
}
