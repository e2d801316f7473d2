/*
 * Runs each row of opens once with no holder, to record its outcome and message boxes, then again
 * with its file held by each colliding holder. For each holder, the file is held and the run is
 * answered with Cancel, then run again and answered with OK once the holder lets go. Both runs are
 * compared with the free run. Boxes are seen through MessageBoxWatcher, and the held file and the
 * others are compared by whole-file snapshots.
 */
#include <windows.h>
#include <gtest/gtest.h>
#include <map>
#include "file_holder.h"
#include "held_table.h"
#include "msgbox_watcher.h"
#include "temp_dir.h"

// Each holder's bit is tested against a row's colliding and elsewhere masks; its access and
// sharing go to FileHolder as they stand.
static const struct {
    HeldBy bit;
    const char *name;
    FileHolder::Access access;
    FileHolder::Sharing sharing;
} Holders[] = {
    {HELD_BY_WRITER, "a writer", FileHolder::Writing, FileHolder::ShareNothing},
    {HELD_BY_SHARING_WRITER, "a writer that shares everything", FileHolder::Writing, FileHolder::ShareAll},
    {HELD_BY_READER, "a reader", FileHolder::Reading, FileHolder::ShareRead},
};

// A file absent at a snapshot reads as this marker, so a file that Cancel created shows up as a
// change.
static const char Missing[] = "<missing>";

static std::map<std::string, std::string> Snapshot(const std::vector<std::string> &files)
{
    std::map<std::string, std::string> bytes;
    for (const std::string &file : files)
        bytes[file] = GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES ? Missing : ReadWholeFile(file);
    return bytes;
}

static void ExpectPrompt(const std::vector<SeenBox> &boxes, const std::string &path)
{
    ASSERT_FALSE(boxes.empty()) << "no retry prompt";
    EXPECT_EQ(boxes[0].text, RetryPromptText(path));
    EXPECT_EQ(boxes[0].caption, RetryPromptCaption);
}

static std::vector<SeenBox> AfterPrompt(const std::vector<SeenBox> &boxes)
{
    // The first box is taken as the retry prompt and dropped; an empty list stays empty, so
    // ExpectPrompt reports the missing prompt instead.
    return boxes.empty() ? boxes : std::vector<SeenBox>(boxes.begin() + 1, boxes.end());
}

static std::vector<std::string> Captions(const std::vector<SeenBox> &boxes, const std::string &path)
{
    std::vector<std::string> captions;
    for (const SeenBox &box : boxes)
        captions.push_back(box.caption == path ? "<path>" : box.caption);
    return captions;
}

static void CheckCancel(const HeldOpen &row, const std::string &unheld)
{
    std::map<std::string, std::string> before = Snapshot(row.watched);
    MessageBoxWatcher boxes({IDCANCEL});
    std::string outcome = row.run();
    // A null cancelled means Cancel should give the same outcome as the run with no holder.
    EXPECT_EQ(outcome, row.cancelled ? row.cancelled : unheld);
    ExpectPrompt(boxes.boxes, row.path);
    EXPECT_EQ(Captions(AfterPrompt(boxes.boxes), row.path), row.cancelBoxes) << boxes.Summary();
    EXPECT_EQ(Snapshot(row.watched), before) << "something was written";
}

static void CheckOkAfterRelease(const HeldOpen &row, FileHolder &holder, const std::string &unheld,
                                const std::vector<SeenBox> &unheldBoxes)
{
    MessageBoxWatcher boxes({IDOK});
    // The holder is released while the first box (the prompt) is up, so the retry after OK finds
    // the file free.
    boxes.whileShown = [&](size_t index, const SeenBox &) {
        if (index == 0)
            holder.Release();
    };
    std::string outcome = row.run();
    EXPECT_EQ(outcome, unheld);
    ExpectPrompt(boxes.boxes, row.path);
    EXPECT_EQ(BoxesSummary(AfterPrompt(boxes.boxes)), BoxesSummary(unheldBoxes));
}

void CheckHeldOpens(const std::vector<HeldOpen> &rows)
{
    for (const HeldOpen &row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        std::string unheld;
        std::vector<SeenBox> unheldBoxes;
        {
            MessageBoxWatcher boxes;
            unheld = row.run();
            unheldBoxes = boxes.boxes;
        }
        // A read-only row gives 1|2 = 3, skipping the reader; a writing row gives 7.
        int colliding = HELD_BY_WRITER | HELD_BY_SHARING_WRITER | (row.writes ? HELD_BY_READER : 0);
        for (const auto &h : Holders) {
            if (!(colliding & h.bit) || (row.elsewhere & h.bit))
                continue;
            SCOPED_TRACE(std::string("held by ") + h.name);
            // Prepared again because the free run, or the previous holder's OK run, may have
            // rewritten the files.
            row.prepare();
            FileHolder holder(row.path, h.access, h.sharing);
            ASSERT_TRUE(holder.Holding());
            {
                SCOPED_TRACE("Cancel");
                CheckCancel(row, unheld);  // which writes nothing: the files stay as prepared
            }
            SCOPED_TRACE("OK after the other task let go");
            // There is no prepare here, and the holder is still holding; it is let go only inside
            // the prompt.
            CheckOkAfterRelease(row, holder, unheld, unheldBoxes);
        }
    }
}
