#include "ui/ModeRuns.h"

#include "ui/Report.h"
#include <QWidget>

#include "ui/commands/ResultFiles.h"
#include "workspace/Messages.h"

namespace quill::ui {

ModeRuns::ModeRuns(Document& doc, Dialogs& dialogs, QWidget* window, Progress* progress)
    : QObject(window), doc_(doc), dialogs_(dialogs), window_(window), progress_(progress) {
    textArtTimer_.setSingleShot(true);
    textArtTimer_.setInterval(0);
    connect(&textArtTimer_, &QTimer::timeout, this,
            [this] { Guarded(dialogs_, window_, [&] { runTextArt(); }); });
    connect(&doc_, &Document::runFinished, this, [this](const RunOutcome& outcome) {
        Guarded(dialogs_, window_, [&] { onRunFinished(outcome); });
    });
    connect(&doc_, &Document::controlsChanged, this, [this](const ChangedControls& changed) {
        // The Text tab's art changes with these controls.
        if (Touches(changed, {&Panel::OwnChrRadio, &Panel::UseXChrRadio, &Panel::ASCIIVwBox,
                              &Panel::ItalicBox, &Panel::BoldBox, &Panel::MacroBox,
                              &Panel::MicroBox, &Panel::MacroSizeBar, &Panel::MicroSizeBar}))
            requestTextArt();
    });
    connect(&doc_, &Document::textChanged, this, [this](TextMember member) {
        if (member == &Panel::ASCIIText || member == &Panel::CharEdit)
            requestTextArt();
    });
}

bool ModeRuns::start(const ModeTab& tab) {
    if (doc_.busy())
        return false;
    // The Text tab has no Start: its art follows every key press. Asked from outside (--run),
    // it is made once now.
    if (tab.id == TabId::Text) {
        textArtPending_ = true;
        runTextArt();
        return doc_.busy();
    }
    if (!tab.startVisible)
        return false;
    // The Tools tab runs the mode the window shows.
    const ModeTab* mode = &tab;
    if (tab.artMode == 0)
        for (const ModeTab& t : ModeTabs())
            if (t.artMode == doc_.artMode() && t.startVisible) {
                mode = &t;
                break;
            }
    if (mode->run == ModeRun::None) {
        // The video tab's players open the source movie; until one is open there is nothing
        // to convert.
        ReportRefusal(dialogs_, window_, doc_.ws().LangText(kMsgNoSourceMovie));
        return false;
    }
    return doc_.startRun(mode->run, mode->artMode, progress_);
}

void ModeRuns::requestTextArt(TextArtSender sender) {
    if (sender != TextArtSender::None)
        textArtSender_ = sender;
    else if (doc_.ws().Updating || !textTabShown_)
        return;
    textArtPending_ = true;
    if (!(doc_.busy() && doc_.backgroundRun()))
        textArtTimer_.start();
}

void ModeRuns::runTextArt() {
    if (!textArtPending_ || doc_.busy())
        return;
    textArtPending_ = false;
    doc_.startRun(ModeRun::TextArt, kWordMode, &silent_, true);
}

void ModeRuns::onRunFinished(const RunOutcome& outcome) {
    const bool background = doc_.backgroundRun();
    if (background) {
        if (textArtSender_ != TextArtSender::None) {
            ShowWindowsFile_2(doc_, dialogs_, window_, outcome, textArtSender_);
            textArtSender_ = TextArtSender::None;
        }
    } else {
        // Cancel pressed while the run was still reading its text or picture stops it with
        // nothing made: the user asked for that, there is nothing to report.
        if (!outcome.error.isEmpty() && !outcome.cancelled)
            (outcome.refused ? ReportRefusal : ReportError)(dialogs_, window_, outcome.error);
        if (doc_.runMode() == kASCIIMode)
            ShowWindowsFile_1(doc_, dialogs_, window_, outcome);
    }
    // A change of the text art that came while a run was going is made now.
    if (textArtPending_)
        textArtTimer_.start();
    emit runEnded(outcome, background);
}

} // namespace quill::ui
