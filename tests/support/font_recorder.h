// Records the fonts qelw2x_32.dll makes and the GDI objects it deletes, while alive:
//
//   FontRecorder fonts;
//   ... run a dialog ...
//   ASSERT_EQ(fonts.made.size(), 1u);
//   EXPECT_EQ(fonts.deleted, fonts.made);   // the font deleted once, and nothing else
//
// The DLL's CreateFontIndirectA and DeleteObject imports go through recorders that call the
// real functions. One recorder at a time; the DLL must be loaded (ok() says whether both
// imports were found).
#ifndef QEL_TEST_FONT_RECORDER_H
#define QEL_TEST_FONT_RECORDER_H

#include <windows.h>
#include <vector>
#include "iat_patch.h"

class FontRecorder {
public:
    FontRecorder();
    ~FontRecorder();
    FontRecorder(const FontRecorder &) = delete;
    FontRecorder &operator=(const FontRecorder &) = delete;

    bool ok() const { return create_.ok() && remove_.ok(); }
    std::vector<HGDIOBJ> made, deleted;

private:
    static HFONT WINAPI RecordCreateFont(const LOGFONTA *description);
    static BOOL WINAPI RecordDeleteObject(HGDIOBJ object);
    ImportPatch create_, remove_;
};

#endif
