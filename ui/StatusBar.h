#pragma once
// The main window's status bar: memory in use, the status text, the estimated result size and a
// clock that a one-second timer keeps current.
#include <QDateTime>
#include <QStatusBar>
#include <functional>

#include "raster/Formatting.h"

class QLabel;
class QTimer;

namespace quill::ui {

// " 5 March 2013   14:07" in the user's locale.
QString DateText(const QDateTime& when, const QLocale& locale);
// The clock panel's width for a text: 5.75 pixels a character, rounded (more if the text needs
// it).
int DatePanelWidth(const QString& dateText);
// " 120 / 3051 MB": the program's working set and the free physical memory.
QString MemoryText(const MemoryFigures& figures);

class StatusBar : public QStatusBar {
    Q_OBJECT

  public:
    explicit StatusBar(QWidget* parent = nullptr);

    // The status panel's text while the program waits for the user (the language's "Ready").
    void setIdleText(const QString& text);
    // What the program is doing, shown at once (the step that follows may keep the window busy
    // and unpainted) until a note or the idle text replaces it.
    void showActivity(const QString& text);
    // A step that ended ("Saved photo.png", "Done in 3.2 s"): shown for a few seconds, then the
    // idle text again.
    void showNote(const QString& text);
    void showIdle();
    QString statusText() const;
    void setSizeText(const QString& text);

    // Where the clock reads the time (tests give a fixed one).
    void setClock(std::function<QDateTime()> clock);

  public slots:
    // The timer's tick: the clock and the memory figures.
    void tick();

  signals:
    // After every tick, for whatever else follows the clock (the time left of a video run).
    void ticked();

  private:
    QLabel* ramPanel_;
    QLabel* statusPanel_;
    QLabel* sizePanel_;
    QLabel* datePanel_;
    QTimer* dateTimer_;
    QTimer* noteTimer_;
    QString idleText_;
    std::function<QDateTime()> clock_;
};

} // namespace quill::ui
