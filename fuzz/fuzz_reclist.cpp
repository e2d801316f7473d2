// Runs a record list through a sequence of operations read from the input and checks it
// against a plain model after every step: the count and the chain, walks in both
// directions (and that they end), that every key FindAddTail took is found again, that a
// key finds the earliest added tree record that begins with it, and that the search tree
// stays within its depth bound.
//
// Input: two bytes of block size, then operations, each an opcode byte and its operands.
#include <math.h>
#include <string.h>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include "fuzz_input.h"
#include "qelw2x_32.h"

namespace {

enum Op {
    OP_ADD_HEAD,
    OP_ADD_TAIL,
    OP_ADD_BIG,        // a record of up to 8 KiB filled with one byte
    OP_FIND_ADD_NAME,  // a NUL-terminated name, as the library's callers pass them
    OP_FIND_NAME,
    OP_FIND_ADD_RAW,   // any bytes, any length from 0
    OP_FIND_RAW,
    OP_NEXT,
    OP_PREV,
    OP_RESTART,
    OP_CHECK_ALL,
    OP_RESTART_LIST,   // FreeList, then StartList
    OP_WRITE_IN_PLACE, // a caller changing a plain record's bytes through its data pointer
    OP_COUNT
};

struct ModelRec {
    std::string bytes;
    RecNode *node;
    bool inTree;
};

class Harness {
public:
    explicit Harness(FuzzInput &in) : in_(in) { Start(); }
    ~Harness() { FreeList(&list_); }

    void Step()
    {
        switch (in_.Byte() % OP_COUNT) {
        case OP_ADD_HEAD: Add(true, SmallRecord()); break;
        case OP_ADD_TAIL: Add(false, SmallRecord()); break;
        case OP_ADD_BIG: {
            uint32_t n = in_.Word16() % 8192;
            Add(false, std::string(n, (char)in_.Byte()));
            break;
        }
        case OP_FIND_ADD_NAME: FindAdd(Name(), true); break;
        case OP_FIND_NAME: Find(NameToLookUp(), true); break;
        case OP_FIND_ADD_RAW: FindAdd(in_.Bytes(in_.Byte() % 16), false); break;
        case OP_FIND_RAW: Find(in_.Bytes(in_.Byte() % 16), false); break;
        case OP_NEXT: Next(); break;
        case OP_PREV: Prev(); break;
        case OP_RESTART:
            SetFirstLastFlag(&list_);
            restart_ = true;
            break;
        case OP_CHECK_ALL: CheckAll(); break;
        case OP_RESTART_LIST:
            FreeList(&list_);
            FUZZ_CHECK(list_.Recs.First == NULL && list_.Recs.Count == 0, "a freed list holds records");
            Start();
            break;
        case OP_WRITE_IN_PLACE: WriteInPlace(); break;
        }
        FUZZ_CHECK(RecCount(&list_) == (LONG)chain_.size(), "count %d, model %zu", (int)RecCount(&list_),
                   chain_.size());
    }

    void CheckAll()
    {
        // forward and backward along the chain's own links, bounded so that a loop shows
        size_t n = 0;
        const RecNode *prev = NULL;
        auto m = chain_.begin();
        for (const RecNode *r = list_.Recs.First; r; prev = r, r = r->Next, ++m, n++) {
            FUZZ_CHECK(n < chain_.size(), "the chain is longer than the model");
            FUZZ_CHECK(r == m->node && r->Prev == prev, "chain element %zu misplaced", n);
            FUZZ_CHECK(r->Data == (const char *)r + sizeof(RecNode), "Data is not behind the header");
            FUZZ_CHECK(r->Size == (LONG)m->bytes.size() && memcmp(r->Data, m->bytes.data(), m->bytes.size()) == 0,
                       "record %zu changed", n);
        }
        FUZZ_CHECK(n == chain_.size() && list_.Recs.Last == prev, "chain length %zu, model %zu", n, chain_.size());

        // the API's walks
        RecNode *cursor = NULL;
        char *data = NULL;
        SetFirstLastFlag(&list_);
        n = 0;
        for (auto it = chain_.begin(); it != chain_.end(); ++it, n++)
            FUZZ_CHECK(NextRec(&list_, &cursor, &data) == (LONG)it->bytes.size() && cursor == it->node &&
                           data == it->node->Data,
                       "NextRec step %zu", n);
        FUZZ_CHECK(NextRec(&list_, &cursor, &data) == 0 && !cursor && !data, "NextRec does not end");
        FUZZ_CHECK(NextRec(&list_, &cursor, &data) == 0 && !cursor && !data, "an ended walk went on");
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it)
            FUZZ_CHECK(PrevRec(&list_, &cursor, &data) == (LONG)it->bytes.size() && cursor == it->node,
                       "PrevRec step");
        FUZZ_CHECK(PrevRec(&list_, &cursor, &data) == 0 && !cursor && !data, "PrevRec does not end");
        cursor_ = NULL;
        restart_ = chain_.empty();  // a walk of an empty list does not use up the restart

        for (const auto &k : found_)
            Find(k.first, false);
        TreeSize tree = MeasureTree(list_.Recs.Root);
        FUZZ_CHECK(tree.records == treeSize_, "the tree holds %zu records, model %zu", tree.records, treeSize_);
        FUZZ_CHECK(tree.depth <= DepthLimit(RecCount(&list_)), "the tree is %d deep with %d records, limit %d",
                   tree.depth, (int)RecCount(&list_), DepthLimit(RecCount(&list_)));
    }

private:
    void Start()
    {
        StartList(&list_, (LONG)(in_.Word16() % 4096));
        FUZZ_CHECK(list_.BlockSize >= 256, "block size %d", (int)list_.BlockSize);
        chain_.clear();
        where_.clear();
        found_.clear();
        names_.clear();
        onlyNames_ = true;
        treeSize_ = 0;
        cursor_ = NULL;
        restart_ = true;
    }

    // A record of up to 249 bytes from the input, or (250 and above) an empty or negative length.
    std::string SmallRecord()
    {
        uint8_t n = in_.Byte();
        if (n >= 250) {
            LONG bad = n == 250 ? 0 : n == 251 ? -1 : n == 252 ? INT32_MIN : -(LONG)(n - 250) * 0x1000000;
            FUZZ_CHECK(AddRecAtTail(&list_, "x", bad) == QEL_LIST_ADDED, "a length of %d was not taken as nothing",
                       (int)bad);
            return std::string();
        }
        return in_.Bytes(n);
    }

    std::string Name()
    {
        std::string name = in_.Bytes(in_.Byte() % 32);
        for (char &c : name)
            if (!c)
                c = '_';
        return name + '\0';
    }

    std::string NameToLookUp()
    {
        uint8_t pick = in_.Byte();
        if (pick < 128 && !names_.empty()) {
            auto it = names_.begin();
            std::advance(it, pick % names_.size());
            return it->first;
        }
        return Name();
    }

    void Link(const std::string &bytes, RecNode *node, bool atHead, bool inTree)
    {
        auto it = chain_.insert(atHead ? chain_.begin() : chain_.end(), ModelRec{bytes, node, inTree});
        where_[node] = it;
    }

    void Add(bool atHead, const std::string &bytes)
    {
        LONG n = (LONG)bytes.size();
        LONG r = atHead ? AddRecAtHead(&list_, bytes.data(), n) : AddRecAtTail(&list_, bytes.data(), n);
        FUZZ_CHECK(r == QEL_LIST_ADDED, "adding %d bytes gave %d", (int)n, (int)r);
        if (n == 0)
            return;
        RecNode *node = atHead ? list_.Recs.First : list_.Recs.Last;
        FUZZ_CHECK(node && node->Size == n && memcmp(node->Data, bytes.data(), bytes.size()) == 0,
                   "the added record is not there");
        FUZZ_CHECK(!node->Greater && !node->Less, "a plain record has tree links");
        Link(bytes, node, atHead, false);
    }

    void FindAdd(const std::string &key, bool isName)
    {
        if (!isName)
            onlyNames_ = false;
        RecNode *node = (RecNode *)1;
        char *data = (char *)1;
        RecNode *lastBefore = list_.Recs.Last;
        LONG r = FindAddTail(&list_, key.data(), (LONG)key.size(), &node, &data);
        auto known = found_.find(key);
        if (r == QEL_LIST_APPENDED) {
            FUZZ_CHECK(known == found_.end(), "a key found before was appended again");
            FUZZ_CHECK(!key.empty(), "an empty key was appended");
            FUZZ_CHECK(node && node == list_.Recs.Last && node != lastBefore && data == node->Data,
                       "the appended record is not the last");
            FUZZ_CHECK(node->Size == (LONG)key.size() && memcmp(data, key.data(), key.size()) == 0,
                       "the appended record is not the key");
            Link(key, node, false, true);
            found_[key] = node;
            treeSize_++;
            if (isName)
                names_[key] = node;
        } else if (r == QEL_LIST_FOUND) {
            FUZZ_CHECK(node && data == node->Data && where_.count(node) && where_[node]->inTree,
                       "found something that is not a tree record");
            CheckMatch(key, node);
            FUZZ_CHECK(known == found_.end() || known->second == node, "the key found another record");
            found_[key] = node;
        } else {
            FUZZ_CHECK(key.empty() && !list_.Recs.Root, "FindAddTail gave %d", (int)r);
            FUZZ_CHECK(list_.Recs.Last == lastBefore, "nothing was to be added");
        }
    }

    void Find(const std::string &key, bool isName)
    {
        RecNode *node = (RecNode *)1;
        char *data = (char *)1;
        LONG r = FindRec(&list_, key.data(), (LONG)key.size(), &node, &data);
        FUZZ_CHECK(r == QEL_LIST_NOT_FOUND || r == QEL_LIST_FOUND, "FindRec gave %d", (int)r);
        auto known = found_.find(key);
        if (r == QEL_LIST_NOT_FOUND) {
            FUZZ_CHECK(!node && !data, "not found, yet the outputs are set");
            FUZZ_CHECK(known == found_.end(), "a key that FindAddTail took is lost");
        } else {
            FUZZ_CHECK(node && data == node->Data && where_.count(node) && where_[node]->inTree,
                       "found something that is not a tree record");
            CheckMatch(key, node);
            FUZZ_CHECK(known == found_.end() || known->second == node, "the key found another record");
        }
        // Among NUL-terminated names the order is total: found exactly when taken.
        if (isName && onlyNames_)
            FUZZ_CHECK((r == QEL_LIST_FOUND) == (names_.count(key) == 1), "name lookup gave %d", (int)r);
    }

    // A found record starts with the key (the key never runs on past it), and of the tree
    // records that do, it is the one added first, whatever rebuilds the tree has been through.
    void CheckMatch(const std::string &key, const RecNode *node)
    {
        FUZZ_CHECK(node->Size >= (LONG)key.size() && memcmp(node->Data, key.data(), key.size()) == 0,
                   "a record of %d bytes matched a key of %zu", (int)node->Size, key.size());
        FUZZ_CHECK(node == Earliest(key), "a key of %zu bytes found a record added later than another", key.size());
    }

    // The first tree record on the chain (where they stay in the order added) that begins
    // with the key.
    const RecNode *Earliest(const std::string &key) const
    {
        for (const ModelRec &m : chain_)
            if (m.inTree && m.bytes.compare(0, key.size(), key) == 0)
                return m.node;
        return NULL;
    }

    void Next()
    {
        RecNode *expected;
        if (chain_.empty()) {
            expected = NULL;  // and the restart is not used up
        } else if (restart_) {
            restart_ = false;
            expected = chain_.front().node;
        } else if (!cursor_) {
            expected = NULL;
        } else {
            auto it = std::next(where_[cursor_]);
            expected = it == chain_.end() ? NULL : it->node;
        }
        Walked(NextRec(&list_, &cursor_, &data_), expected, "NextRec");
    }

    void Prev()
    {
        RecNode *expected;
        if (!cursor_) {
            expected = chain_.empty() ? NULL : chain_.back().node;
        } else {
            auto it = where_[cursor_];
            expected = it == chain_.begin() ? NULL : std::prev(it)->node;
        }
        Walked(PrevRec(&list_, &cursor_, &data_), expected, "PrevRec");
    }

    void Walked(LONG r, RecNode *expected, const char *what)
    {
        FUZZ_CHECK(cursor_ == expected, "%s reached the wrong record", what);
        if (!expected) {
            FUZZ_CHECK(r == 0 && !data_, "%s at the end gave %d", what, (int)r);
            return;
        }
        const ModelRec &m = *where_[expected];
        FUZZ_CHECK(r == (LONG)m.bytes.size() && data_ == expected->Data &&
                       memcmp(data_, m.bytes.data(), m.bytes.size()) == 0,
                   "%s gave the wrong record", what);
    }

    void WriteInPlace()
    {
        uint32_t pick = in_.Word16();
        uint8_t value = in_.Byte();
        if (chain_.empty())
            return;
        auto it = chain_.begin();
        std::advance(it, pick % chain_.size());
        if (it->inTree)
            return;  // a tree record's bytes are its key
        size_t at = value % it->bytes.size();
        it->node->Data[at] = (char)value;
        it->bytes[at] = (char)value;
    }

    struct TreeSize {
        size_t records;
        int depth;  // of the deepest record, the root at 0
    };

    static TreeSize MeasureTree(const RecNode *root)
    {
        TreeSize size = {0, 0};
        std::list<std::pair<const RecNode *, int>> todo;
        if (root)
            todo.push_back({root, 0});
        while (!todo.empty()) {
            const RecNode *node = todo.front().first;
            int depth = todo.front().second;
            todo.pop_front();
            size.records++;
            size.depth = depth > size.depth ? depth : size.depth;
            if (node->Less)
                todo.push_back({node->Less, depth + 1});
            if (node->Greater)
                todo.push_back({node->Greater, depth + 1});
        }
        return size;
    }

    // The depth the tree may reach while the list holds n records: log_{3/2} n.
    static int DepthLimit(LONG n) { return n > 1 ? (int)floor(log((double)n) / log(1.5)) : 0; }

    FuzzInput &in_;
    RecList list_ = {};
    std::list<ModelRec> chain_;
    std::unordered_map<RecNode *, std::list<ModelRec>::iterator> where_;
    std::map<std::string, RecNode *> found_;  // every key FindAddTail took or matched
    std::map<std::string, RecNode *> names_;  // the names among them that were appended
    bool onlyNames_ = true;
    size_t treeSize_ = 0;
    RecNode *cursor_ = NULL;
    char *data_ = NULL;
    bool restart_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    Harness h(in);
    while (!in.Done())
        h.Step();
    h.CheckAll();
    return 0;
}
