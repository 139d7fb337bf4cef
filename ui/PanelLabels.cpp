/*
 * Keeps the right column's labels and the status bar's size figure in step with the Document. The
 * constructor ties document signals to the show methods, which read the workspace and the shown
 * panel and write the widgets. SizeBarUserChange is the common refresh for everything derived from
 * the sliders and the source size. textTabShown_ and textArtSize_ are the only state kept:
 * onRunFinished records the text art's size after a background run, and ShowSize prefers it while
 * the Text tab is shown.
 */
#include "ui/PanelLabels.h"

#include <QLabel>
#include <QPalette>

#include "ui/ColourSwatch.h"
#include "ui/PanelFormulas.h"
#include "ui/StatusBar.h"
#include "workspace/SourceText.h"

namespace quill::ui {

PanelLabels::PanelLabels(Document& doc, ControlWidgets& controls, const TabPages& pages,
                         StatusBar& statusBar, QLabel* sizeLabel, QLabel* charsLabel,
                         QObject* parent)
    : QObject(parent), doc_(doc), controls_(controls), pages_(pages), statusBar_(statusBar),
      sizeLabel_(sizeLabel), charsLabel_(charsLabel) {
    // Chars per line and the light depend on the source's size as well as on the sliders, so a new
    // source refreshes them the same way.
    connect(&doc_, &Document::controlsShown, this, [this] { SizeBarUserChange(); });
    connect(&doc_, &Document::controlsChanged, this, [this](const ChangedControls& changed) {
        // Only a change to the HTML or background shape controls repaints the colour panel; other
        // control changes leave it.
        if (Touches(changed, {&Panel::HTMLShape, &Panel::BackShape}))
            showColours();
    });
    connect(&doc_, &Document::sourceChanged, this, [this] { SizeBarUserChange(); });
    connect(&doc_, &Document::sourceTextChanged, this, &PanelLabels::showNrChars);
    connect(&doc_, &Document::fontChanged, this, &PanelLabels::showFontLabel);
    connect(&doc_, &Document::runFinished, this, &PanelLabels::onRunFinished);
    // The grid drawn anew: its size in cells.
    connect(&doc_, &Document::drawingViewSetUp, this, [this](int mode) {
        const Workspace& ws = doc_.ws();
        // Only the draw mode puts its grid size here; other modes leave the label as it was.
        if (mode == kDrawMode)
            sizeLabel_->setText(ws.LangText(71) +
                                QString::asprintf(": %d x %d", ws.DrawGridCols, ws.DrawGridRows));
    });
}

void PanelLabels::SizeBarUserChange() {
    // The value labels come first, then the light, the characters per line and the size figure,
    // each read from the shown panel.
    controls_.rewriteLabels();
    UpdateLEDs();
    const Workspace& ws = doc_.ws();
    pages_.ascii->charsLineLabel()->setText(
        ws.LangText(33) +
        QStringLiteral(": %1").arg(CharsPerLine(doc_.shown(), ws.SourceSize().width())));
    ShowSize();
}

void PanelLabels::UpdateLEDs() {
    const Panel& p = doc_.shown();
    const SizeLight light =
        ui::UpdateLEDs(doc_.ws().SourceSize().height(), p.SizeBar, p.FontSizeBar);
    pages_.mosaic->ledRed()->setVisible(light == SizeLight::Red);
    pages_.mosaic->ledYellow()->setVisible(light == SizeLight::Yellow);
    pages_.mosaic->ledGreen()->setVisible(light == SizeLight::Green);
}

void PanelLabels::ShowSize() {
    // Until the first text art is made textArtSize_ is empty, so the Text tab also falls back to
    // the source's size.
    const bool textArt = textTabShown_ && !textArtSize_.isEmpty();
    const float mb = EstimatedSizeMB(doc_.artMode(), doc_.shown(),
                                     textArt ? textArtSize_ : doc_.ws().SourceSize());
    statusBar_.setSizeText(SizePanelText(mb, doc_.ws().LangText(117)));
}

void PanelLabels::showNrChars() { charsLabel_->setText(NrCharLabel(doc_.ws())); }

// "Arial 24 pnt", in that face at 10 points.
void PanelLabels::showFontLabel() {
    const GlyphFont& font = doc_.ws().WorkFont;
    QFont shown = font.toQFont(true);
    // The label keeps a fixed 10-point height whatever the font's size; the text still names the
    // real size.
    shown.setPointSize(10);
    QLabel* label = pages_.tools->fontLabel();
    label->setFont(shown);
    label->setText(QStringLiteral("%1 %2 pnt").arg(font.face).arg(font.size));
}

void PanelLabels::showColours() {
    const Workspace& ws = doc_.ws();
    QLabel* back = pages_.tools->backPanel();
    QPalette p = back->palette();
    p.setColor(QPalette::Window, ToQColor(ws.BackgroundColor));
    p.setColor(QPalette::WindowText, ToQColor(ws.HTMLTextColor));
    back->setPalette(p);
}

void PanelLabels::applyLanguage() {
    SizeBarUserChange();
    showNrChars();
    // The grid size reads 0 x 0 until the next draw setup or run end writes a real one.
    sizeLabel_->setText(doc_.ws().LangText(71) + QStringLiteral(": 0 x 0"));
}

void PanelLabels::setTextTabShown(bool shown) { textTabShown_ = shown; }

void PanelLabels::onRunFinished() {
    // A background run updates only the size figure and returns, so the character count and Label2
    // keep the last Start run's values.
    if (doc_.backgroundRun()) { // the text art, made at each key
        // Its figure is that of the result shown, not of its raster, which the run
        // has shrunk by now.
        if (!doc_.ws().ViewerImage.isNull()) {
            textArtSize_ = doc_.ws().ViewerImage.size();
            ShowSize();
        }
        return;
    }
    showNrChars();
    // An empty Label2 leaves the previous size text in place.
    if (!doc_.ws().Label2.isEmpty())
        sizeLabel_->setText(doc_.ws().Label2);
}

} // namespace quill::ui
