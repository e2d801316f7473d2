/*
 * Gives each test a fresh folder under the system temporary path, named from the process id and a
 * per-process serial. The destructor removes the folder and everything in it. Write and
 * ReadWholeFile move whole files of bytes or text in and out.
 */
#include <windows.h>
#include <stdio.h>
#include "temp_dir.h"

TempDir::TempDir()
{
    static LONG serial;
    char base[MAX_PATH], name[MAX_PATH + 64];
    GetTempPathA(sizeof base, base);
    // GetTempPathA ends in a backslash, so the name joins directly. The process id separates
    // processes, and the interlocked serial separates folders made in one process, giving -1, then
    // -2.
    snprintf(name, sizeof name, "%sqeltest-%lu-%ld", base, (unsigned long)GetCurrentProcessId(),
             (long)InterlockedIncrement(&serial));
    CreateDirectoryA(name, NULL);
    path_ = name;
}

static void RemoveTree(const std::string &dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = dir + "\\" + name;
            // Subfolders are emptied first, since RemoveDirectoryA removes only an empty folder.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                // DeleteFileA refuses a read-only file, so its attributes are cleared first.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

TempDir::~TempDir()
{
    RemoveTree(path_);
}

std::string TempDir::Write(const std::string &name, const std::vector<unsigned char> &bytes) const
{
    std::string full = File(name);
    FILE *f = fopen(full.c_str(), "wb");
    if (f) {
        // With no bytes the file is still created, empty.
        if (!bytes.empty())
            fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return full;
}

std::string TempDir::Write(const std::string &name, const std::string &text) const
{
    return Write(name, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string ReadWholeFile(const std::string &path)
{
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buf[65536];
    size_t n;
    // Reads in 64 KiB pieces until fread returns 0, at end of file or on an error.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}
