// The version a main program reads in qelw2x_32.h (QELW2X_VERSION_*) is the one the DLL's
// version record carries, in its numbers (FILEVERSION, PRODUCTVERSION) and in its texts
// ("FileVersion", "ProductVersion"): read with GetFileVersionInfoA and VerQueryValueA from
// the DLL beside this test.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "qelw2x_32.h"

namespace {

// The DLL's whole version record.
std::vector<char> VersionRecord()
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(QEL_DLL_NAME, &ignored);
    std::vector<char> record(size);
    if (size == 0 || !GetFileVersionInfoA(QEL_DLL_NAME, 0, size, record.data()))
        record.clear();
    return record;
}

// M.m.p.0, as FILEVERSION and PRODUCTVERSION keep it in two double words.
std::string Numbers(DWORD high, DWORD low)
{
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
           std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

const std::string HeaderNumbers = std::to_string(QELW2X_VERSION_MAJOR) + "." +
                                  std::to_string(QELW2X_VERSION_MINOR) + "." +
                                  std::to_string(QELW2X_VERSION_PATCH) + ".0";

TEST(Version, TheHeadersNumbersAreTheVersionRecords)
{
    std::vector<char> record = VersionRecord();
    ASSERT_FALSE(record.empty()) << QEL_DLL_NAME << " has no version record";
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\", (void **)&fixed, &length));
    ASSERT_EQ(length, sizeof *fixed);
    EXPECT_EQ(Numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS), HeaderNumbers) << "FILEVERSION";
    EXPECT_EQ(Numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS), HeaderNumbers)
        << "PRODUCTVERSION";
}

TEST(Version, TheHeadersTextIsTheVersionRecords)
{
    std::vector<char> record = VersionRecord();
    ASSERT_FALSE(record.empty()) << QEL_DLL_NAME << " has no version record";
    struct Translation {
        WORD language, codePage;
    } *translation = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\VarFileInfo\\Translation", (void **)&translation, &length));
    ASSERT_GE(length, sizeof *translation);
    char block[32];
    snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    for (const char *name : {"FileVersion", "ProductVersion"}) {
        char *text = NULL;
        EXPECT_TRUE(VerQueryValueA(record.data(), (std::string(block) + name).c_str(), (void **)&text, &length))
            << name << " missing";
        EXPECT_STREQ(text, QELW2X_VERSION_STRING) << name;
    }
}

}  // namespace
