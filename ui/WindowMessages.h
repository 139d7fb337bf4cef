#pragma once
// The keys of the window's own texts: what the status panel says the program is doing, the hint
// of an empty view, and the note that a written file has no program to open it.
namespace quill::ui {

enum WindowMessageKey : int {
    kMsgNoOpenerFor = 370,  // %1 the file written
    kStatusReading = 371,   // %1 file
    kStatusOpened = 372,    // %1 file, %2 x %3 pixels
    kStatusSaving = 373,    // %1 file
    kStatusSaved = 374,     // %1 file
    kStatusRunning = 375,   // %1 the mode's tab
    kStatusDone = 376,      // %1 seconds
    kStatusCancelled = 377, // %1 seconds
    kStatusFailed = 378,    // %1 seconds
    kEmptyViewHint = 379,
};

} // namespace quill::ui
