// A bounded cursor over a fuzz input: every read past the end yields zeros (or fewer
// bytes), so a target never has to check lengths before it takes its next operand.
#ifndef QEL_FUZZ_INPUT_H
#define QEL_FUZZ_INPUT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool Done() const { return pos_ >= size_; }
    size_t Left() const { return size_ - pos_; }

    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t Word16() { return (uint32_t)Byte() << 8 | Byte(); }
    uint32_t Word32() { return Word16() << 16 | Word16(); }

    // Up to n bytes (fewer at the end of the input).
    std::string Bytes(size_t n)
    {
        if (n > Left())
            n = Left();
        std::string out((const char *)data_ + pos_, n);
        pos_ += n;
        return out;
    }

    // The rest of the input.
    const uint8_t *Rest(size_t *n)
    {
        *n = Left();
        const uint8_t *p = data_ + pos_;
        pos_ = size_;
        return p;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// A broken invariant: say which and stop, so that the fuzzer keeps the input.
#define FUZZ_CHECK(cond, ...)                                                   \
    do {                                                                        \
        if (!(cond)) {                                                          \
            fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #cond); \
            fprintf(stderr, __VA_ARGS__);                                       \
            fputc('\n', stderr);                                                \
            abort();                                                            \
        }                                                                       \
    } while (0)

#endif
