#pragma once
// The figures and texts of the right column that follow the document: the sliders' value labels,
// the font-size light, the characters per line, the estimated size in the status bar, the number
// of characters, the mosaic size, the font label, and the background colour panel.
#include <QObject>
#include <QSize>

#include "ui/ControlWidgets.h"
#include "ui/Document.h"
#include "ui/tabs/TabPages.h"

class QLabel;

namespace quill::ui {

class StatusBar;

class PanelLabels : public QObject {
    Q_OBJECT

  public:
    // `sizeLabel` is Label2 (the mosaic size), `charsLabel` NrCharLbl, both under the thumbnail.
    PanelLabels(Document& doc, ControlWidgets& controls, const TabPages& pages,
                StatusBar& statusBar, QLabel* sizeLabel, QLabel* charsLabel, QObject* parent);

    // Every value label, the light, the characters per line and the size figure.
    void SizeBarUserChange();
    void showNrChars();
    void showFontLabel();
    void showColours();
    // The texts of the labels that hold a language text and a value.
    void applyLanguage();
    // On the Text tab the size figure is that of the text art shown (once one is made); on
    // every other tab that of the picture's result.
    void setTextTabShown(bool shown);

  private:
    void UpdateLEDs();
    void ShowSize();
    void onRunFinished();

    Document& doc_;
    ControlWidgets& controls_;
    const TabPages& pages_;
    StatusBar& statusBar_;
    QLabel* sizeLabel_;
    QLabel* charsLabel_;
    bool textTabShown_ = false;
    QSize textArtSize_; // of the last text art made: the run shrinks its own raster after it
};

} // namespace quill::ui
