#pragma once
// The previews of the right column and the circle in the viewer, each made again when the
// document announces a change it shows: the thumbnail with the colour correction, the mosaic's
// circle, the word-art tuning view and the texture, a transparent picture over a chessboard.
// None is made while a run is going (the run owns the workspace); a change held back until the
// run's end is previewed then.
#include <QObject>
#include <QTimer>

#include "modes/ArtModes.h"
#include "ui/Document.h"
#include "ui/tabs/TabPages.h"

class QLabel;

namespace quill::ui {

class ViewArea;

class PanelPreviews : public QObject {
    Q_OBJECT

  public:
    PanelPreviews(Document& doc, const TabPages& pages, QLabel* thumbnail, ViewArea& views,
                  QObject* parent);

    void showThumbnail();
    void showCorrectionPreview();
    void WordArtTuning();
    void showTexturePreview();
    // The circle preview for all the slider moves the event queue holds.
    void requestCircularPreview() { circularTimer_.start(); }
    void showCircularPreview();

  private:
    void onControlsChanged(const ChangedControls& changed);
    // The thumbnail shows a picture of ThumbView's size; with `transparent` its transparent
    // areas show the chessboard behind.
    void showOnThumbnail(const QImage& picture, bool transparent);

    Document& doc_;
    const TabPages& pages_;
    QLabel* thumbnail_;
    ViewArea& views_;
    QTimer circularTimer_;
    CircularPreview circular_;
};

} // namespace quill::ui
