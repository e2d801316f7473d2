/*
 * Keeps one process-wide MessageBoxWatcher whose answer callback picks a button for each box,
 * writes a line about it to stderr and counts it. File statics hold the report prefix, the answer
 * to yes/no questions (IDNO until AnswerQuestionsWith) and the count; StopAnsweringMessageBoxes
 * does not reset the count.
 */
#include <stdio.h>
#include "msgbox_answer.h"
#include "msgbox_watcher.h"

static MessageBoxWatcher *Watcher;
static const char *Prefix = "";
static int Answered;
static int QuestionAnswer = IDNO;

static const char *AnswerName(int answer)
{
    switch (answer) {
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    }
    // Any other code, IDOK included, is printed as OK.
    return "OK";
}

// A question (Yes and No) gets the answer asked for; otherwise Cancel where there is one.
static int AnswerFor(HWND box)
{
    // Both Yes and No must exist, so a Yes/No/Cancel box also gets QuestionAnswer rather than
    // Cancel.
    if (GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO))
        return QuestionAnswer;
    return GetDlgItem(box, IDCANCEL) ? IDCANCEL : IDOK;
}

static void Report(const SeenBox &seen, int answer)
{
    // one line per box: the text's own line breaks are shown as \n
    fprintf(stderr, "%smessage box [%s] ", Prefix, seen.caption.c_str());
    for (char c : seen.text) {
        // A "\r\n" break is dropped to its "\n" and printed as a single \n.
        if (c == '\r')
            continue;
        if (c == '\n')
            fputs("\\n", stderr);
        else
            fputc(c, stderr);
    }
    fprintf(stderr, " -> %s\n", AnswerName(answer));
    fflush(stderr);
}

void StartAnsweringMessageBoxes(const char *prefix)
{
    // A second Start only changes the prefix. The pointer is kept, not copied, so its string must
    // outlive the reports.
    Prefix = prefix ? prefix : "";
    if (Watcher)
        return;
    Watcher = new MessageBoxWatcher();
    Watcher->answer = [](HWND box, const SeenBox &seen) {
        int answer = AnswerFor(box);
        Report(seen, answer);
        Answered++;
        return answer;
    };
}

void StopAnsweringMessageBoxes(void)
{
    // Deleting NULL does nothing, so Stop before Start, or twice, has no effect.
    delete Watcher;
    Watcher = NULL;
}

void AnswerQuestionsWith(int answer)
{
    // Anything but IDYES, IDCANCEL for instance, becomes IDNO.
    QuestionAnswer = answer == IDYES ? IDYES : IDNO;
}

int MessageBoxesAnswered(void)
{
    return Answered;
}
