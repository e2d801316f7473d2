// A fresh folder under the temporary directory, removed with everything in it at the end.
#ifndef QEL_TEST_TEMP_DIR_H
#define QEL_TEST_TEMP_DIR_H

#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return path_; }
    // The full path of a file in the folder.
    std::string File(const std::string &name) const { return path_ + "\\" + name; }
    // Writes bytes to a file in the folder and returns its full path.
    std::string Write(const std::string &name, const std::vector<unsigned char> &bytes) const;
    std::string Write(const std::string &name, const std::string &text) const;

private:
    std::string path_;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string &path);

#endif
