// Answers the library's message boxes for a console program run without anyone at the
// screen (under Wine with no display a box would wait forever).
//
// A CBT hook on the calling thread sees every message box as it is activated (a dialog of
// statics and buttons only: the library's own dialogs are left alone), reports its
// caption and text on stderr and presses Cancel where the box has one, OK otherwise: the
// retry and busy prompts give up, notices are acknowledged. A question with Yes and No gets
// the answer set with AnswerQuestionsWith (No unless told).
#ifndef QEL_TOOLS_MSGBOX_ANSWER_H
#define QEL_TOOLS_MSGBOX_ANSWER_H

// prefix starts every report line ("qelhost: message box ...").
void StartAnsweringMessageBoxes(const char *prefix);
void StopAnsweringMessageBoxes(void);
// IDYES or IDNO: the answer to the questions that have no Cancel.
void AnswerQuestionsWith(int answer);
// The number of boxes answered so far.
int MessageBoxesAnswered(void);

#endif
