/*
 * These are the shared helpers of the group tests. The list-box helpers drive hidden Win32 LISTBOX
 * windows by message. The record helpers turn a RecList or group-file bytes into comparable
 * strings. GroupTest points GroupDefDir at a temp directory of its own and builds the global
 * GroupFile paths from it in SetUp. A watcher records message boxes from SetUp on, each Boxes()
 * call replaces it with a scripted one, and TearDown fails the test for any box seen while no
 * Boxes() call asked for them.
 */
#include "group_fixture.h"

HWND MakeListBox(DWORD selectionStyle)
{
    // The window lacks WS_VISIBLE, so it stays hidden. LBS_HASSTRINGS makes LB_GETTEXT return the
    // added text.
    return CreateWindowA("LISTBOX", "", WS_POPUP | LBS_HASSTRINGS | LBS_USETABSTOPS | selectionStyle, 0, 0, 300,
                         200, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

void FillList(HWND list, const Lines &lines)
{
    for (const std::string &line : lines)
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line.c_str());
}

Lines ListLines(HWND list)
{
    Lines lines;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; i++) {
        // LB_GETTEXTLEN leaves out the terminator, so one more character is allotted. Taking
        // c_str() below drops that trailing NUL.
        std::string line((size_t)SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)&line[0]);
        lines.push_back(line.c_str());
    }
    return lines;
}

void SelectLines(HWND list, const std::vector<int> &indices)
{
    for (int i : indices)
        SendMessageA(list, LB_SETSEL, TRUE, (LPARAM)i);
}

Lines RecordTexts(const RecList *list)
{
    Lines out;
    for (const RecNode *node = list->Recs.First; node; node = node->Next)
        out.push_back(std::string(node->Data, (size_t)node->Size));
    return out;
}

Lines GroupRecords(const std::string &bytes, bool *clean)
{
    Lines out;
    GroupReader *reader = new GroupReader;
    GroupReaderFromMemory(reader, bytes.data(), bytes.size());
    GroupRec rec;
    GroupRead how;
    // The loop stops at the first result that is not a record, so damaged bytes yield the records
    // before the damage. Clean is true only when the stop was GROUP_READ_END.
    while ((how = ReadGroupRec(&rec, reader)) == GROUP_READ_RECORD)
        out.push_back(std::string(1, rec.Kind) + rec.Sub + " " + rec.Text);
    delete reader;
    if (clean)
        *clean = how == GROUP_READ_END;
    return out;
}

void GroupTest::SetUp()
{
    // A watcher with no script exists from the start, so boxes a test did not ask for are still
    // recorded and reported in TearDown.
    boxes_.reset(new MessageBoxWatcher());
    dirText_ = dir.Path();
    // GroupDefDir points into dirText_, which keeps the directory's text alive for the whole test.
    options.GroupDefDir = &dirText_[0];
    BuildGroupFilePaths(&options);
    OwnerWindow = NULL;
}

void GroupTest::TearDown()
{
    if (lowerDetails)
        DestroyWindow(lowerDetails);
    if (lowerShort)
        DestroyWindow(lowerShort);
    if (!boxesExpected_ && !boxes_->boxes.empty())
        ADD_FAILURE() << "unexpected message box: " << boxes_->Summary();
    boxes_.reset();
    GroupFile.KeySelOptions = NULL;  // the settings go with the test
}

std::string GroupTest::WriteGroupFile(const gb::GroupFile &file)
{
    return WriteGroupFile(file.bytes());
}

std::string GroupTest::WriteGroupFile(const gb::Bytes &bytes)
{
    // The file is written into the same directory SetUp built GroupFile's paths from, so
    // GroupFileBytes reads it back.
    dir.Write(GroupFileName, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string GroupTest::GroupFileBytes() const
{
    return ReadWholeFile(GroupFile.GroupFilePath);
}

bool GroupTest::GroupFileExists() const
{
    return GetFileAttributesA(GroupFile.GroupFilePath) != INVALID_FILE_ATTRIBUTES;
}

bool GroupTest::TempFileExists() const
{
    return GetFileAttributesA(GroupFile.TempFilePath) != INVALID_FILE_ATTRIBUTES;
}

void GroupTest::FillMembers(const Lines &details, const Lines &shortLines)
{
    // The lists are made on the first call and reused, being emptied before each fill, and
    // TearDown destroys them.
    if (!lowerDetails)
        lowerDetails = MakeListBox(LBS_EXTENDEDSEL);
    if (!lowerShort)
        lowerShort = MakeListBox(LBS_EXTENDEDSEL);
    SendMessageA(lowerDetails, LB_RESETCONTENT, 0, 0);
    SendMessageA(lowerShort, LB_RESETCONTENT, 0, 0);
    FillList(lowerDetails, details);
    FillList(lowerShort, shortLines);
}

MessageBoxWatcher &GroupTest::Boxes(std::vector<int> script)
{
    boxes_.reset();  // one watcher at a time
    boxes_.reset(new MessageBoxWatcher(std::move(script)));
    // Once a test has asked for boxes, TearDown leaves checking them to the test.
    boxesExpected_ = true;
    return *boxes_;
}

std::string GroupTest::OnlyErrorBox()
{
    return OnlyBox("Key Group Error");
}

std::string GroupTest::OnlyBox(const std::string &caption)
{
    const std::vector<SeenBox> &boxes = boxes_->boxes;
    if (boxes.size() != 1) {
        ADD_FAILURE() << "expected one message box: " << boxes_->Summary();
        // Returning an empty text lets the caller's comparison fail too, without indexing into a
        // list of the wrong size.
        return "";
    }
    EXPECT_EQ(boxes[0].caption, caption);
    EXPECT_EQ(boxes[0].style, (UINT)MB_OK);
    EXPECT_EQ(boxes[0].owner, (HWND)NULL);
    return boxes[0].text;
}

const char HeldCause[] = "Cannot open the group file.";
const char DamagedCause[] = "The group file is damaged.";
const char WriteFailedCause[] = "Cannot write the temporary group file.";
const char NotReplacedCause[] = "Cannot replace the group file.";

std::string NotChangedText(const std::string &cause)
{
    // For example, DamagedCause gives "The group file is damaged.\nThe group file was not changed:
    // \n" followed by the group file's path.
    return cause + "\nThe group file was not changed: \n" + GroupFile.GroupFilePath;
}

std::string TempFileText()
{
    return std::string("Cannot open temporary group file: \n") + GroupFile.TempFilePath;
}

std::string NumberedKeyId(int i)
{
    char id[16];
    // For example, i = 5 gives "0xA0000005". Eight upper-case hex digits after "0x" plus the NUL
    // take 11 of the 16 bytes.
    snprintf(id, sizeof id, "0x%08X", 0xA0000000u + (unsigned)i);
    return id;
}

gb::GroupFile ManyMembersFile(int members)
{
    gb::GroupFile file;
    file.Header("Friends");
    for (int i = 0; i < members; i++)
        file.Key(gb::KeyLine(NumberedKeyId(i), "Friend " + std::to_string(i)));
    file.Header("Work").Group("Friends").Header("Empty");
    return file;
}
