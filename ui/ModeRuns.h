#pragma once
// The runs the window starts: Start on a tab, through the mode table, with the progress window;
// and the text art of the Text tab, made again at each change of its text or controls, in the
// background and coalesced (a change while one is going only marks another). When a run has
// ended its failure is reported and the result files it asked for are written and opened.
#include <QObject>
#include <QTimer>

#include "output/TextExport.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"
#include "ui/ModeTabs.h"

class QWidget;

namespace quill::ui {

class ModeRuns : public QObject {
    Q_OBJECT

  public:
    // `progress`: the progress window, kept by the caller.
    ModeRuns(Document& doc, Dialogs& dialogs, QWidget* window, Progress* progress);

    // Start on `tab` (the Tools tab starts the mode it leaves shown); false when nothing started.
    bool start(const ModeTab& tab);
    // The Text tab is shown: its art follows its controls.
    void setTextTabShown(bool shown) { textTabShown_ = shown; }
    // The text art again, for a change or for a result-file button (which then gets its file).
    void requestTextArt(TextArtSender sender = TextArtSender::None);

  signals:
    // A run has ended, its result is shown and its files are written; `background` for the text
    // art.
    void runEnded(const quill::RunOutcome& outcome, bool background);

  private:
    void runTextArt();
    void onRunFinished(const RunOutcome& outcome);

    Document& doc_;
    Dialogs& dialogs_;
    QWidget* window_;
    Progress* progress_;
    Progress silent_; // the text art shows no progress
    QTimer textArtTimer_;
    bool textTabShown_ = false;
    bool textArtPending_ = false;
    // The text-art button that asked for the run going, whose result file it then opens.
    TextArtSender textArtSender_ = TextArtSender::None;
};

} // namespace quill::ui
