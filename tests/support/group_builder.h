// Builds group definition files byte by byte for tests, fuzz seeds and the benchmark:
// headers and members by kind and text, the key and group lines that members hold, and raw
// bytes for damage (a length that lies, a record cut short). Header-only and free of
// Windows calls, so the native fuzz seed maker and the benchmark use it as they are.
#ifndef QEL_TEST_GROUP_BUILDER_H
#define QEL_TEST_GROUP_BUILDER_H

#include <stdint.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace gb {

typedef std::vector<unsigned char> Bytes;

// A record whose length field says `length`, whatever its bytes hold.
inline Bytes RawRecord(uint32_t length, char kind, char sub, const std::string &text)
{
    std::string r;
    r += (char)(unsigned char)length;
    r += (char)(unsigned char)(length >> 8);
    r += kind;
    r += sub;
    r += text;
    r += '\0';
    return Bytes(r.begin(), r.end());
}

// A record as the library writes it: its length is the text's length + 5.
inline Bytes Record(char kind, char sub, const std::string &text)
{
    return RawRecord((uint32_t)text.size() + 5, kind, sub, text);
}

// A key's first line in the details list: key ID, bits, created, usage and status, user
// ID, expiry.
inline std::string KeyLine(const std::string &keyId, const std::string &userId, const std::string &status = "   ",
                           const std::string &expiry = "Never", const std::string &usage = "es",
                           int bits = 1024, const std::string &created = "2001/02/03")
{
    return keyId + "\t" + std::to_string(bits) + "\t" + created + "\t" + usage + " " + status + "\t" + userId +
           "\t" + expiry;
}

// The same line as the selected-keys list keeps it: cut before the expiry column.
inline std::string SelectedLine(const std::string &keyLine)
{
    size_t at = 0;
    for (int tabs = 0; tabs < 5 && at != std::string::npos; tabs++)
        at = keyLine.find('\t', tabs ? at + 1 : 0);
    return at == std::string::npos ? keyLine : keyLine.substr(0, at);
}

// A key's short line: usage and status, user ID, key ID.
inline std::string ShortKeyLine(const std::string &keyId, const std::string &userId,
                                const std::string &status = "   ", const std::string &usage = "es")
{
    return usage + " " + status + "\t" + userId + "\t" + keyId;
}

// A further user ID of the key above, in the details and the short list.
inline std::string ContinuationLine(const std::string &userId) { return "\t\t\t\t" + userId; }
inline std::string ShortContinuationLine(const std::string &userId, const std::string &keyId)
{
    return "\t" + userId + "\t" + keyId;
}

// A group's line in the details and the short list ("groupx" when it holds old keys).
inline std::string GroupLine(const std::string &name, bool old = false)
{
    return std::string("\t\t\tgroup") + (old ? "x" : " ") + "\t" + name;
}
inline std::string ShortGroupLine(const std::string &name, bool old = false)
{
    return std::string("group") + (old ? "x" : " ") + "\t" + name;
}

// A group file under construction; every call appends one record.
class GroupFile {
public:
    GroupFile &Header(const std::string &name) { return Add(Record('P', 'G', name)); }
    GroupFile &Key(const std::string &keyLine) { return Add(Record('M', 'K', keyLine)); }
    GroupFile &Continuation(const std::string &userId) { return Key(ContinuationLine(userId)); }
    GroupFile &Group(const std::string &name, bool old = false) { return Add(Record('M', 'G', GroupLine(name, old))); }
    GroupFile &Rec(char kind, char sub, const std::string &text) { return Add(Record(kind, sub, text)); }
    GroupFile &Raw(const Bytes &bytes) { return Add(bytes); }
    GroupFile &Append(const GroupFile &other) { return Add(other.bytes_); }

    const Bytes &bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    Bytes Truncated(size_t n) const
    {
        return Bytes(bytes_.begin(), bytes_.begin() + (n < bytes_.size() ? n : bytes_.size()));
    }
    bool Save(const std::string &path) const
    {
        FILE *f = fopen(path.c_str(), "wb");
        if (!f)
            return false;
        bool ok = bytes_.empty() || fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
        return fclose(f) == 0 && ok;
    }

private:
    GroupFile &Add(const Bytes &bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes bytes_;
};

// The "0x%08X" text of a key ID.
inline std::string KeyIdText(uint32_t keyId)
{
    char text[12];
    snprintf(text, sizeof text, "0x%08X", (unsigned)keyId);
    return text;
}

}  // namespace gb

#endif
