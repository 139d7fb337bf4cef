#pragma once
// The Video tab: mosaic or ASCII, the movie's figures and frame range, the compressors and the
// effects.
#include "ui/tabs/SettingsGroup.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace quill::ui {

class VideoTab : public TabPage {
    Q_OBJECT

  public:
    VideoTab(ControlWidgets& controls, QWidget* parent);

    QLineEdit* firstEdit() const { return firstEdit_; }
    QLineEdit* lastEdit() const { return lastEdit_; }
    QPushButton* frameAsSourceButton() const { return frame2Src_; }
    QLabel* codecLabel() const { return codec_; }
    QTreeWidget* effectsList() const { return effects_; }
    QPushButton* reloadButton() const { return reload_; }
    QCheckBox* audioBox() const { return audio_; }
    // FrameRateLbl, MovieLengthLbl, FrameCountLbl, FrameSizeLbl, in the order of their texts.
    const QList<QLabel*>& informationLabels() const { return information_; }

  private:
    QLineEdit* firstEdit_ = nullptr;
    QLineEdit* lastEdit_ = nullptr;
    QPushButton* frame2Src_ = nullptr;
    QLabel* codec_ = nullptr;
    QTreeWidget* effects_ = nullptr;
    QPushButton* reload_ = nullptr;
    QCheckBox* audio_ = nullptr;
    QList<QLabel*> information_;
};

} // namespace quill::ui
