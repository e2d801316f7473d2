// Answers the library's message boxes for a console program run without anyone at the
// screen (under Wine with no display a box would wait forever): the host and the benchmarks.
//
// A MessageBoxWatcher (msgbox_watcher.h) sees each box the library asks for and presses its
// answer once the box is up, after reporting the box's caption and text on stderr: Cancel
// where the box has one, OK otherwise (the retry and busy prompts give up, notices are
// acknowledged); a question with Yes and No gets the answer set with AnswerQuestionsWith (No
// unless told). Start once qelw2x_32.dll is loaded: the watcher takes the library's own
// import of MessageBoxA.
#ifndef QEL_DRIVING_MSGBOX_ANSWER_H
#define QEL_DRIVING_MSGBOX_ANSWER_H

// prefix starts every report line ("qelhost: message box ...").
void StartAnsweringMessageBoxes(const char *prefix);
void StopAnsweringMessageBoxes(void);
// IDYES or IDNO: the answer to the questions that have no Cancel.
void AnswerQuestionsWith(int answer);
// The number of boxes answered so far.
int MessageBoxesAnswered(void);

#endif
