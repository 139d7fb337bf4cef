/*
 * Builds a status bar of four labelled panels and one blank panel, kept current by two timers. A
 * repeating one-second tick refreshes the clock and memory panels and emits ticked. A single-shot
 * timer ends a note by putting back the idle text. The status panel shows an activity, a note or
 * the idle text, and a running noteTimer_ is what marks a note as showing; the clock is a
 * replaceable function so the date can be fixed.
 */
#include "ui/StatusBar.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>

#include "raster/Rounding.h"

namespace quill::ui {

namespace {

// How long the note of a finished step stays before the idle text returns.
constexpr int kNoteMs = 6000;

// Each panel has the width of the window's design, and more where its text would be cut (the
// design's widths fit a smaller font than ours, and large memory figures).
QLabel* addPanel(StatusBar* bar, const char* name, int width, bool right) {
    auto* panel = new QLabel(bar);
    if (name)
        panel->setObjectName(QString::fromLatin1(name));
    panel->setMinimumWidth(width);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Right-hand panels are permanent widgets at the bar's right end; the others are placed from
    // the left.
    if (right)
        bar->addPermanentWidget(panel);
    else
        bar->addWidget(panel);
    return panel;
}

} // namespace

QString DateText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when, QStringLiteral(" d MMMM yyyy   hh:mm"));
}

// A 22-character date gives 22 × 5.75 = 126.5 before Round.
int DatePanelWidth(const QString& dateText) { return int(Round(dateText.size() * 5.75)); }

QString MemoryText(const MemoryFigures& figures) {
    return QStringLiteral(" %1 / %2 MB").arg(figures.UsedMemoryMB).arg(figures.FreeMemoryMB);
}

StatusBar::StatusBar(QWidget* parent)
    : QStatusBar(parent), clock_([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("StatusBar"));
    ramPanel_ = addPanel(this, "RAMPanel", 97, false);
    statusPanel_ = addPanel(this, "StatusPanel", 168, false);
    // An unnamed 120-pixel panel; no pointer to it is kept, so nothing here writes text into it.
    addPanel(this, nullptr, 120, false);
    sizePanel_ = addPanel(this, "SizePanel", 92, true);
    datePanel_ = addPanel(this, "DatePanel", 149, true);

    dateTimer_ = new QTimer(this);
    dateTimer_->setObjectName(QStringLiteral("DateTimer"));
    dateTimer_->setInterval(1000);
    connect(dateTimer_, &QTimer::timeout, this, &StatusBar::tick);
    dateTimer_->start();
    noteTimer_ = new QTimer(this);
    noteTimer_->setObjectName(QStringLiteral("NoteTimer"));
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(kNoteMs);
    connect(noteTimer_, &QTimer::timeout, this, &StatusBar::showIdle);
    // Not blank for the first second.
    tick();
}

void StatusBar::setIdleText(const QString& text) {
    idleText_ = text;
    // While a note is showing, the new idle text waits; the note timer's showIdle puts it up.
    if (!noteTimer_->isActive())
        statusPanel_->setText(text);
}

void StatusBar::showActivity(const QString& text) {
    // Stopping the note timer keeps a pending showIdle from replacing the activity text.
    noteTimer_->stop();
    statusPanel_->setText(text);
    // repaint paints now instead of waiting for the event loop, which the step that follows may
    // block.
    statusPanel_->repaint();
}

void StatusBar::showNote(const QString& text) {
    statusPanel_->setText(text);
    // start restarts a running timer, so a second note gets its full six seconds.
    noteTimer_->start();
}

void StatusBar::showIdle() {
    noteTimer_->stop();
    statusPanel_->setText(idleText_);
}

QString StatusBar::statusText() const { return statusPanel_->text(); }

void StatusBar::setSizeText(const QString& text) { sizePanel_->setText(text); }

void StatusBar::setClock(std::function<QDateTime()> clock) {
    // An empty function falls back to the current time, so clock_ is never empty when tick calls
    // it.
    clock_ = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

void StatusBar::tick() {
    const QString date = DateText(clock_(), QLocale());
    datePanel_->setText(date);
    // The width is set again on every tick, so the panel follows the text's length as month names
    // change.
    datePanel_->setMinimumWidth(DatePanelWidth(date));
    ramPanel_->setText(MemoryText(UpdateMemoryFigures()));
    emit ticked();
}

} // namespace quill::ui
