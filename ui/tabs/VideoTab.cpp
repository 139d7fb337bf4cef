/*
 * Builds the Video page from four groups: the mosaic or ASCII choice, the movie's information
 * labels with rate and frame-range edits, the compressor list, and the effects table with its
 * reload button. The information labels are collected in order for informationLabels().
 */
#include "ui/tabs/VideoTab.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTreeWidget>

namespace quill::ui {

VideoTab::VideoTab(ControlWidgets& c, QWidget* parent) : TabPage(TabId::Video, parent) {
    SettingsGroup type(this, c, "GroupBox22");
    type.add({&Panel::VidRadio1, &Panel::VidRadio2});
    SettingsGroup media(this, c, "GroupBox9");
    for (const char* name : {"FrameRateLbl", "MovieLengthLbl", "FrameCountLbl", "FrameSizeLbl"})
        information_ << media.label(name);
    media.label("Label20");
    media.add({&Panel::SpinRate});
    media.label("Label28");
    firstEdit_ = media.edit("FirstEdit");
    media.label("Label29");
    lastEdit_ = media.edit("LastEdit");
    frame2Src_ = media.button("Frame2SrcBtn");
    // The converted movie keeps the source's sound unless this is cleared.
    audio_ = media.widget<QCheckBox>("AudioBox");
    audio_->setChecked(true);
    SettingsGroup codecs(this, c, "GroupBox19");
    codec_ = codecs.label("CodecLbl");
    // Made directly rather than through add, so its height can be capped before it is placed.
    QWidget* list = c.make(&Panel::CodecListBox, codecs.box());
    list->setMaximumHeight(110);
    codecs.layout()->addWidget(list);
    SettingsGroup fx(this, c, "GroupBox15");
    fx.add({&Panel::ApplyFXBox});
    effects_ = fx.widget<QTreeWidget>("FXList");
    // Five columns, matching the five header labels set below.
    effects_->setColumnCount(5);
    effects_->setRootIsDecorated(false);
    effects_->setMaximumHeight(120);
    effects_->header()->setDefaultSectionSize(44);
    effects_->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Frame"), QStringLiteral("Size"),
                               QStringLiteral("Angle"), QStringLiteral("Rand")});
    effects_->setSelectionBehavior(QAbstractItemView::SelectRows);
    reload_ = fx.button("ReloadBtn");
    finish();
}

} // namespace quill::ui
