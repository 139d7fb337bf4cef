#pragma once
// The state of the video mode: the source movie's figures, the frame range and compressor of a
// run, the run's start time and the FX data points. One member of the Workspace.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace quill {

// One FX data point: [1] its number, [2] the frame it applies from, [3] font size in points,
// [4] glyph angle in degrees, [5] "Rand", four times the chaoticness; [0] is unused.
using FXRow = std::array<int, 6>;

struct VideoData {
    int FrameWidth = 0;
    int FrameHeight = 0;
    int FrameCount = 0;
    float FrameTimeIn = 0; // 100-ns units per source frame: duration / FrameCount
    int OutFrameCount = 0;
    float FrameTimeOut = 0; // 100-ns units per output frame
    int FirstFrame = 0;
    int LastFrame = 0;
    int VideoBar = 0; // number of the source frame being worked on
    int VideoCodecIndex = 0;
    QString SourceMovieName;
    QString TempMovieName;
    QDateTime RunStartTime;
    // Set by a run whose source movie broke off: what was wrong, naming the file.
    QString SourceDamage;
    // The converted movie keeps the source's sound, cut to the frames converted.
    bool KeepAudio = true;
    // Called on the run's thread with each frame made and its source frame number, so that a
    // window can show the run's progress without reading the workspace the run owns.
    std::function<void(const QImage& frame, int frameNumber)> FrameMade;

    QString FXFileName;
    QStringList FXLines;
    // Rows 0..FXCount + 1; rows 1..FXCount are the points in file order, 0 and FXCount + 1
    // stay zero.
    std::vector<FXRow> FXTable = std::vector<FXRow>(2, FXRow{});
    int FXCount = 0;
};

} // namespace quill
