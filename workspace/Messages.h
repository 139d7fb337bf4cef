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
    kMsgOutputTooLarge = 302,               // %1 picture, %2 x %3 output pixels
    kMsgOutOfMemory = 303,                  // a run ran out of memory
    kMsgRunStopped = 304,                   // %1 what stopped it
    kMsgRunStoppedUnknown = 305,
    kMsgNoTextFileChosen = 306,
    kMsgNoSuchTextFile = 307,         // %1 file
    kMsgCannotRead = 308,             // %1 file, %2 the system's reason
    kMsgNoScratchFolder = 309,        // %1 scratch file
    kMsgNoPrivateTempDir = 310,       // %1 temp folder
    kMsgNoUsableTextLine = 311,       // %1 text file (or QuickText)
    kMsgNoMemoryForOutput = 312,      // %1 x %2 output pixels
    kMsgCreatingTextMosaic = 313,     // progress status; "..." is appended
    kMsgCreatingCircularMosaic = 314, // progress status; "..." is appended
    kMsgCodecNotListed = 315,         // %1 index, %2 number of compressors
    kMsgFirstFrameNotNumber = 316,    // %1 the text entered
    kMsgLastFrameNotNumber = 317,     // %1 the text entered
    kMsgFramesOutOfRange = 318,       // %1 movie, %2 to %3 the range, %4 the frame count
    kMsgNoSourceMovie = 319,
    kMsgNoFrameRead = 320,     // %1 movie, %2 first frame
    kMsgTextArtTooLarge = 321, // %1 x %2 output pixels
    kMsgTextArtTooLong = 322,  // %1 characters, %2 the most
    kMsgNoFillCharacter = 323,
    kMsgNoDrawLayers = 324,
    kMsgNotAPictureFilter = 325, // %1 file, %2 filter index
    kMsgNoPictureToSave = 326,
    kMsgCannotWrite = 327, // %1 file, %2 the system's reason
    kMsgNoScratchFolderForFrame = 328,
    kMsgMetafileNotStarted = 329,   // %1 file
    kMsgMetafileNotCompleted = 330, // %1 file
    kMsgNoPicturesFolder = 331,     // %1 file
    kMsgCannotCreateFolder = 332,   // %1 folder
    kMsgNoResultToSave = 333,       // %1 file
    kMsgResultNotKept = 334,        // %1 why the copy was not kept (names the copy)
    kMsgFileLine = 335,             // %1 file, %2 line number, %3 the problem
    kMsgFXTooFewFields = 336,       // %1 fields found
    kMsgFXFieldNotNumber = 337,     // %1 field number, %2 field name, %3 the text found
    kMsgFXBadFontSize = 338,        // %1 size found, %2 the largest
    kMsgNoFXPoint = 339,            // %1 file
    kMsgNoTextureChosen = 340,
    kMsgTextureMissing = 341, // %1 file
    kMsgNothingToTexture = 342,
    kMsgNoTextureOverMovies = 343,
    kMsgNoTextureLoaded = 344,
    kMsgNothingToTextureAutomation = 345,
    kMsgNotAColourCode = 346,
    kMsgNotANumber = 347,
    kMsgOutsideRange = 348,       // %1 lowest, %2 highest
    kMsgProjectValueKept = 349,   // %1 file, %2 key, %3 value, %4 why, %5 control
    kMsgProjectKeysMissing = 350, // %1 file, %2 the keys
    kMsgProjectNeedsName = 351,
    kMsgNotAProjectName = 352,       // %1 name
    kMsgProjectNameCharacters = 353, // %1 name
    kMsgLeavesProjectsFolder = 354,  // %1 name
    kMsgNoSuchProjectFile = 355,     // %1 file
    kMsgCannotCopyTo = 356,          // %1 file, %2 folder
    kMsgPictureBelowOneCell = 357,   // %1 picture, %2 x %3 its pixels, %4 x %5 one cell
    kMsgQuickTextEmpty = 358,
    kMsgNotAColour = 359,           // %1 where it was given, %2 the text
    kMsgTooFewWordLines = 360,      // %1 text file (or QuickText), %2 its lines, %3 the fewest
    kMsgNotAMovieFile = 361,        // %1 file
    kMsgNeedsMoreMemory = 362,      // %1 what is made, %2 x %3 pixels, %4 MB needed, %5 MB free
    kMsgTextReadingCancelled = 363, // %1 text file
    kMsgProjectValueClamped =
        364,                // %1 file, %2 key, %3 value, %4 min, %5 max, %6 control, %7 taken
    kTextReloadFX = 365,    // the Video tab's Reload button
    kTextKeepSound = 366,   // the Video tab's check box for the converted movie's sound
    kMsgNoCompressor = 367, // the codec label without a compressor; %1 why
    kMsgNoMovieMade = 368,  // saving before a conversion made a movie
    kMsgNoTextToSave = 369, // Save text or Save HTML with no text made in this mode
    kEndOfMessageKeys,      // one past the last key in use
    kLastMessageKey = 600   // the room the workspace keeps for them
};

} // namespace quill
