// Holds a file open from another process, as another task would, until Release().
#ifndef QEL_TEST_FILE_HOLDER_H
#define QEL_TEST_FILE_HOLDER_H

#include <windows.h>
#include <string>

class FileHolder {
public:
    enum Access { Reading, Writing };
    // ShareAll lets others read, write and delete: a plain open gets through, one that
    // denies writers does not while the holder writes.
    enum Sharing { ShareNothing, ShareRead, ShareAll };
    // Returns once the other process has the file open (the file is made if missing).
    FileHolder(const std::string &path, Access access, Sharing sharing);
    ~FileHolder();
    FileHolder(const FileHolder &) = delete;
    FileHolder &operator=(const FileHolder &) = delete;

    bool Holding() const { return holding_; }
    // Lets the other process close the file and waits until it has exited.
    void Release();

private:
    HANDLE process_ = NULL, ready_ = NULL, release_ = NULL;
    bool holding_ = false;
};

// The retry prompt the library shows for a file another task holds, and its caption.
std::string RetryPromptText(const std::string &path);
extern const char RetryPromptCaption[];

#endif
