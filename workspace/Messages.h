#pragma once
// The keys of the program's own messages. The language files' three sections hold keys 1..300;
// the messages the core reports beyond those (refusals, file problems) have keys from 301 on, in
// the section "program" of a language file, so that they are translated like every other text.
// Each text names its file with "%1" where it has one. A language file without them (one made
// for the 300 keys alone) gets them in English.
namespace quill {

enum MessageKey : int {
    kFirstMessageKey = 301,
    kMsgNoSourcePicture = kFirstMessageKey, // no picture is open
    kMsgOutputTooLarge = 302,   // %1 picture, %2 x %3 output pixels
    kMsgOutOfMemory = 303,      // a run ran out of memory
    kMsgRunStopped = 304,       // %1 what stopped it
    kMsgRunStoppedUnknown = 305,
    kMsgNoTextFileChosen = 306,
    kMsgNoSuchTextFile = 307,   // %1 file
    kMsgCannotRead = 308,       // %1 file, %2 the system's reason
    kMsgNoScratchFolder = 309,  // %1 scratch file
    kMsgNoPrivateTempDir = 310, // %1 temp folder
    kMessageKeyEnd,        // one past the last key in use
    kLastMessageKey = 400  // the room the workspace keeps for them
};

} // namespace quill
