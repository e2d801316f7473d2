// The group file's paths from the GroupDefDir setting.
#include <string.h>
#include <string>
#include <gtest/gtest.h>
#include "groupfile/group_paths.h"

TEST(GroupPathsTest, SeparatorByDirectoryLength)
{
    // A separator goes between directory and name unless the directory is exactly three characters
    // long. "C:\" and "ab\" get none. "C:\KEYS\" gets a second backslash. An empty directory, like
    // no setting, gives a path starting with the separator.
    struct {
        const char *dir;
        const char *groupPath, *tempPath;
    } cases[] = {
        {"C:\\", "C:\\GROUPDEF.QEL", "C:\\TEMPDEF.QEL"},                  // a drive root
        {"C:\\KEYS", "C:\\KEYS\\GROUPDEF.QEL", "C:\\KEYS\\TEMPDEF.QEL"},
        {"C:\\KEYS\\", "C:\\KEYS\\\\GROUPDEF.QEL", "C:\\KEYS\\\\TEMPDEF.QEL"},  // longer than 3
        {"C:", "C:\\GROUPDEF.QEL", "C:\\TEMPDEF.QEL"},
        {"ab\\", "ab\\GROUPDEF.QEL", "ab\\TEMPDEF.QEL"},                 // 3 characters, whatever they are
        {"", "\\GROUPDEF.QEL", "\\TEMPDEF.QEL"},
        {NULL, "\\GROUPDEF.QEL", "\\TEMPDEF.QEL"},                        // no setting
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dir ? c.dir : "(null)");
        FrontEndOptions options = {};
        options.GroupDefDir = (char *)c.dir;
        BuildGroupFilePaths(&options);
        EXPECT_STREQ(GroupFile.GroupFilePath, c.groupPath);
        EXPECT_STREQ(GroupFile.TempFilePath, c.tempPath);
    }
}

// A directory too long for a path's buffer is cut with it, never written past.
TEST(GroupPathsTest, TooLongIsCutToTheBuffer)
{
    // Every length is near or past the buffers, and each path is expected to be the full text cut
    // to one less than its buffer's size, leaving room for the NUL.
    for (size_t length : {240u, 250u, 300u, 1000u}) {
        SCOPED_TRACE(length);
        std::string dir(length, 'd');
        FrontEndOptions options = {};
        options.GroupDefDir = &dir[0];
        BuildGroupFilePaths(&options);
        std::string group = dir + "\\GROUPDEF.QEL", temp = dir + "\\TEMPDEF.QEL";
        EXPECT_EQ(GroupFile.GroupFilePath, group.substr(0, GROUP_FILE_PATH_SIZE - 1));
        EXPECT_EQ(GroupFile.TempFilePath, temp.substr(0, GROUP_TEMP_PATH_SIZE - 1));
    }
}

TEST(GroupPathsTest, MakeGroupFilePathStaysInsideItsBuffer)
{
    // The full path "C:\KEYS\GROUPDEF.QEL" is 20 characters, so sizes 21 to 23 hold it whole, and
    // size 1 gives an empty string. The '#' fill shows that no byte at or past the given size is
    // written.
    for (size_t size = 1; size < 24; size++) {
        SCOPED_TRACE(size);
        char out[32];
        memset(out, '#', sizeof out);
        MakeGroupFilePath(out, size, "C:\\KEYS", "GROUPDEF.QEL");
        EXPECT_EQ(std::string(out), std::string("C:\\KEYS\\GROUPDEF.QEL").substr(0, size - 1));
        for (size_t i = size; i < sizeof out; i++)
            ASSERT_EQ(out[i], '#') << "written past the buffer at " << i;
    }
}
