/*
 * Connects the video tab and its two movie players to the document. Opening a movie loads it into
 * the document first and then into the source player. A finished video run opens the converted
 * temporary movie in the result player and sets movieMade_, which enables Save. saveMovieAs copies
 * that movie to the user's name and clears the flag again. The constructor starts with Save, Frame
 * as source and Reload disabled and keeps the audio box and codec label in step with the document
 * through its signals.
 */
#include "ui/commands/VideoCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "media/AviCodecs.h"
#include "ui/Actions.h"
#include "ui/Report.h"
#include "ui/tabs/VideoTab.h"
#include "ui/views/MoviePlayerView.h"
#include "workspace/Messages.h"

namespace quill::ui {

namespace {
const QString kOpenTitle = QStringLiteral("Open file");
const QString kSaveTitle = QStringLiteral("Save file");
} // namespace

VideoCommands::VideoCommands(Document& doc, Dialogs& dialogs, Actions& actions, VideoTab& tab,
                             MoviePlayerView& source, MoviePlayerView& result, QWidget* parent)
    : QObject(parent), doc_(doc), dialogs_(dialogs), actions_(actions), tab_(tab), source_(source),
      result_(result), parent_(parent) {
    // These stay off until a movie has been made, a source has been opened, or an FX file has been
    // named, in that order.
    actions_.setAvailable(actions_.saveMovie, false);
    actions_.setAvailable(tab_.frameAsSourceButton(), false);
    actions_.setAvailable(tab_.reloadButton(), false);
    connect(tab_.audioBox(), &QCheckBox::toggled, this,
            [this](bool keep) { doc_.setKeepAudio(keep); });
    connect(&doc_, &Document::runFinished, this, &VideoCommands::onRunFinished);
    // Only changes that touch CodecListBox refresh the codec label.
    connect(&doc_, &Document::controlsChanged, this, [this](const ChangedControls& changed) {
        if (Touches(changed, {&Panel::CodecListBox}))
            showCodec();
    });
}

void VideoCommands::report(const QString& message) {
    if (!message.isEmpty())
        ReportError(dialogs_, parent_, message);
}

bool VideoCommands::openMovie(const QString& path) {
    if (doc_.busy())
        return false;
    // The document opens the movie first: when it refuses, the source player is left as it was. A
    // player that then fails is reported, but the movie still counts as opened.
    const QString error = doc_.openMovie(path);
    if (!error.isEmpty()) {
        report(doc_.ws().LangText(268) + QStringLiteral("\n") + error);
        return false;
    }
    if (const QString played = source_.open(path); !played.isEmpty())
        report(doc_.ws().LangText(268) + QStringLiteral("\n") + played);
    showInformation();
    actions_.setAvailable(tab_.frameAsSourceButton(), true);
    return true;
}

void VideoCommands::chooseMovie() {
    // The source player is paused before the dialog opens.
    source_.player().pause();
    const FileAnswer answer = dialogs_.openFile(
        parent_,
        {kOpenTitle,
         doc_.ws().PicturesDir,
         QString(),
         {QStringLiteral("All (*.avi *.wmv *.mov *.mp4 *.mkv *.webm *.mpg *.mpeg)"),
          QStringLiteral("Windows movie (*.avi)"), QStringLiteral("Windows Media Video (*.wmv)"),
          QStringLiteral("Quicktime movies (*.mov)"), QStringLiteral("All files (*)")},
         0,
         QString()});
    if (!answer.cancelled())
        openMovie(answer.path);
}

void VideoCommands::chooseEffects() {
    const FileAnswer answer = dialogs_.openFile(
        parent_, {kOpenTitle,
                  doc_.ws().DocumentsDir,
                  QString(),
                  {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")},
                  0,
                  QString()});
    if (answer.cancelled())
        return;
    report(doc_.loadEffects(answer.path));
    showEffects();
}

void VideoCommands::reloadEffects() {
    report(doc_.loadEffects());
    showEffects();
}

void VideoCommands::showEffects() {
    const VideoData& v = doc_.ws().video;
    QTreeWidget* list = tab_.effectsList();
    list->clear();
    // Rows 1..FXCount are listed, never row 0, and a row exists only below the table's size.
    // Example: FXCount 3 with a table of size 3 lists rows 1 and 2. Each row's values 1..5 fill
    // columns 0..4.
    for (int n = 1; n <= v.FXCount && n < int(v.FXTable.size()); ++n) {
        const FXRow& row = v.FXTable[std::size_t(n)];
        auto* item = new QTreeWidgetItem(list);
        for (int column = 0; column < 5; ++column)
            item->setText(column, QString::number(row[std::size_t(column) + 1]));
    }
    // Reload is offered only while an FX file name is remembered.
    actions_.setAvailable(tab_.reloadButton(), !v.FXFileName.isEmpty());
}

void VideoCommands::showInformation() {
    const QStringList texts = doc_.movieInformation();
    const QList<QLabel*>& labels = tab_.informationLabels();
    // texts.value(i) gives "" for labels beyond the texts, so extra labels are emptied.
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts.value(i));
}

void VideoCommands::showCodec() {
    const Workspace& ws = doc_.ws();
    // With no codecs, the label says why, using AviCodecsError. Otherwise it shows the name at the
    // chosen index, or "" when that index is out of range.
    const QString name = ws.CodecNames.isEmpty()
                             ? ws.LangText(kMsgNoCompressor).arg(AviCodecsError())
                             : ws.CodecNames.value(doc_.shown().CodecListBox);
    tab_.codecLabel()->setText(ws.LangText(36) + QStringLiteral(": ") + name);
}

void VideoCommands::applyLanguage() {
    showInformation();
    showCodec();
    source_.applyLanguage();
    result_.applyLanguage();
}

// The converted movie opens in the result player; one that cannot be opened stops both players.
void VideoCommands::onRunFinished(const RunOutcome& outcome) {
    // Runs of other modes, background runs, and runs that never started leave the players alone.
    if (doc_.runMode() != kVideoMode || doc_.backgroundRun() || !outcome.started)
        return;
    // A refused or failed run made nothing (the movie of an earlier run may still be there);
    // a cancelled one keeps the frames it made.
    if (!outcome.error.isEmpty() && !outcome.cancelled)
        return;
    const QString temp = doc_.ws().video.TempMovieName;
    if (temp.isEmpty() || !QFileInfo::exists(temp))
        return; // refused or failed: nothing was made, and the run's message says why
    // The movie counts as made even when the result player cannot open it, so it can still be
    // saved.
    movieMade_ = true;
    actions_.setAvailable(actions_.saveMovie, true);
    if (const QString error = result_.open(temp); !error.isEmpty()) {
        source_.player().stop();
        result_.player().stop();
        report(doc_.ws().LangText(267) + QStringLiteral("\n") + error);
    }
}

void VideoCommands::saveMovie() {
    if (doc_.busy() || !movieMade_)
        return;
    FileRequest request;
    request.title = kSaveTitle;
    request.folder = doc_.ws().PicturesDir;
    request.filters = {QStringLiteral("Movie files (*.avi *.wmv *.mpeg *.mpg)"),
                       QStringLiteral("All files (*)")};
    const FileAnswer answer = dialogs_.saveFile(parent_, request);
    if (answer.cancelled())
        return;
    // The dialog asked about the name it returned; ".avi" added makes another name, which is
    // asked about again when it exists.
    const QString target = answer.path.endsWith(QLatin1String(".avi"))
                               ? answer.path
                               : answer.path + QStringLiteral(".avi");
    // Example: "clip.AVI" does not end in ".avi" (the test is case-sensitive), so the target is
    // "clip.AVI.avi", and the user is asked about it only if that file exists.
    if (target != answer.path && QFileInfo::exists(target) &&
        !dialogs_.question(parent_, kSaveTitle, target + "\n" + doc_.ws().LangText(258)))
        return;
    report(saveMovieAs(target));
}

QString VideoCommands::saveMovieAs(const QString& path) {
    if (doc_.busy() || !movieMade_)
        return doc_.ws().LangText(kMsgNoMovieMade);
    // The result player closes before Document::saveMovie runs and opens a file again afterwards
    // whatever happened; what that open returns is dropped.
    result_.close();
    QString saved;
    const QString error = doc_.saveMovie(path, &saved);
    // The player shows the saved copy, or the converted movie again when it could not be saved.
    const QString shown = error.isEmpty() ? saved : doc_.ws().video.TempMovieName;
    (void)result_.open(shown);
    // Only a successful save clears the flag and disables Save, so a failed save can be tried
    // again.
    if (error.isEmpty()) {
        movieMade_ = false;
        actions_.setAvailable(actions_.saveMovie, false);
    }
    return error;
}

void VideoCommands::frameAsSource() {
    if (!doc_.movie().isOpen())
        return;
    // The frame shown by the source player becomes the source picture; nothing happens without an
    // open movie.
    report(doc_.frameAsSource(source_.player().frameNumber()));
}

} // namespace quill::ui
