#include "ui/tabs/TabPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <initializer_list>

#include "ui/ColourSwatch.h"

namespace quill::ui {

namespace {

// One settings group of a page: its rows top to bottom.
class Group {
  public:
    Group(QWidget* page, ControlWidgets& controls, const char* name)
        : controls_(controls), box_(new QGroupBox(page)), layout_(new QVBoxLayout(box_)) {
        box_->setObjectName(QString::fromLatin1(name));
        layout_->setSpacing(3);
        layout_->setContentsMargins(8, 6, 8, 6);
        page->layout()->addWidget(box_);
    }
    QGroupBox* box() const { return box_; }
    // Table controls: a slider below its value label, the others on their own.
    Group& add(std::initializer_list<int Panel::*> members) {
        for (int Panel::*member : members) {
            QWidget* w = controls_.make(member, box_);
            if (QLabel* label = controls_.label(ControlOf(member)))
                layout_->addWidget(label);
            layout_->addWidget(w);
        }
        return *this;
    }
    // Table controls side by side on one row.
    Group& row(std::initializer_list<int Panel::*> members) {
        auto* line = new QHBoxLayout;
        for (int Panel::*member : members)
            line->addWidget(controls_.make(member, box_));
        line->addStretch();
        layout_->addLayout(line);
        return *this;
    }
    template <typename W> W* widget(const char* name) {
        auto* w = new W(box_);
        w->setObjectName(QString::fromLatin1(name));
        layout_->addWidget(w);
        return w;
    }
    QLabel* label(const char* name) { return widget<QLabel>(name); }
    QPushButton* button(const char* name) { return widget<QPushButton>(name); }
    QLineEdit* edit(const char* name) { return widget<QLineEdit>(name); }

  private:
    ControlWidgets& controls_;
    QGroupBox* box_;
    QVBoxLayout* layout_;
};

QWidget* NewPage(QTabWidget* tabs, const char* name) {
    auto* scroll = new QScrollArea(tabs);
    scroll->setObjectName(QString::fromLatin1(name));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    scroll->setWidget(page);
    tabs->addTab(scroll, QString());
    return page;
}

void Finish(QWidget* page) { static_cast<QVBoxLayout*>(page->layout())->addStretch(); }

// The font-size light: three lamps in one place, at most one of them lit.
void AddSizeLights(Group& g) {
    auto* line = new QHBoxLayout;
    const std::pair<const char*, QColor> lamps[] = {
        {"LEDRed", QColor(220, 40, 40)},
        {"LEDYellow", QColor(235, 200, 40)},
        {"LEDGreen", QColor(40, 190, 60)},
    };
    for (const auto& [name, colour] : lamps) {
        auto* lamp = new QLabel(g.box());
        lamp->setObjectName(QString::fromLatin1(name));
        lamp->setFixedSize(12, 12);
        lamp->setAutoFillBackground(true);
        QPalette p = lamp->palette();
        p.setColor(QPalette::Window, colour);
        lamp->setPalette(p);
        lamp->setVisible(QLatin1String(name) == QLatin1String("LEDRed"));
        line->addWidget(lamp);
    }
    line->addStretch();
    static_cast<QVBoxLayout*>(g.box()->layout())->addLayout(line);
}

QLabel* Preview(Group& g, const char* name, int w, int h) {
    QLabel* view = g.label(name);
    view->setFixedSize(w, h);
    view->setAlignment(Qt::AlignCenter);
    view->setFrameShape(QFrame::StyledPanel);
    return view;
}

void BuildMosaic(QTabWidget* tabs, ControlWidgets& c) {
    QWidget* page = NewPage(tabs, "TabSheet1");
    Group settings(page, c, "GroupBox2");
    settings.add({&Panel::SizeBar, &Panel::FontSizeBar});
    AddSizeLights(settings);
    settings.add({&Panel::LineDistBar, &Panel::ChaoticBar, &Panel::DynamicBar,
                  &Panel::FontChangeBar, &Panel::DynWordBox});
    Group options(page, c, "GroupBox3");
    options.label("Label1");
    options.add({&Panel::MatchBox});
    options.label("Label6");
    options.row({&Panel::NormalBtn, &Panel::EmbossBtn, &Panel::BlendBtn});
    options.add({&Panel::RandCharBox, &Panel::WordBox, &Panel::QuickBox});
    options.edit("QuickEdit");
    Group circle(page, c, "GroupBox21");
    circle.add({&Panel::CircBox, &Panel::CircRadBar, &Panel::CircKernBar, &Panel::CircRotBox});
    Finish(page);
}

void BuildASCII(QTabWidget* tabs, ControlWidgets& c) {
    QWidget* page = NewPage(tabs, "TabSheet2");
    Group settings(page, c, "GroupBox4");
    settings.add({&Panel::SizeBar2, &Panel::FontSizeBar2});
    settings.label("CharsLineLbl");
    settings.add({&Panel::CoverBar, &Panel::VarianceBar, &Panel::CutOffBar});
    Group options(page, c, "GroupBox16");
    options.add({&Panel::BlokBox, &Panel::TypeWriterBox, &Panel::BWHTMLBox, &Panel::NoteBox,
                 &Panel::HTMLBox});
    Finish(page);
}

void BuildWord(QTabWidget* tabs, ControlWidgets& c) {
    QWidget* page = NewPage(tabs, "TabSheet3");
    Group word(page, c, "GroupBox6");
    word.add({&Panel::SizeBar3, &Panel::FontSizeBar3, &Panel::FontChangeBar2});
    Preview(word, "WordArtVw", 94, 95);
    word.add(
        {&Panel::ContrastBar2, &Panel::ThresholdBar, &Panel::DensityBar, &Panel::LineDistBar2});
    Finish(page);
}

void BuildCrazy(QTabWidget* tabs, ControlWidgets& c) {
    QWidget* page = NewPage(tabs, "TabSheet4");
    Group font(page, c, "GroupBox8");
    font.add({&Panel::FontSizeBar4, &Panel::SizeVariationBar, &Panel::FontAngleBar,
              &Panel::AngleVariationBar, &Panel::FontChangeBar3});
    font.edit("WordEdit");
    font.button("ClearBtn");
    Group source(page, c, "GroupBox7");
    source.add({&Panel::RB1, &Panel::RB2, &Panel::RB3});
    source.row({&Panel::HSVHue, &Panel::HSVSat, &Panel::HSVVal});
    Group automation(page, c, "GroupBox0");
    automation.add({&Panel::AmountBar});
    automation.label("Label34");
    automation.add({&Panel::FilterBox, &Panel::IntensityBar, &Panel::LumLimitBar,
                    &Panel::SatLimitBar, &Panel::InvertBox, &Panel::SensitivityBar});
    Group shade(page, c, "GroupBox24");
    shade.add({&Panel::CBShade, &Panel::ShadeAngleBar, &Panel::ShadeSizeBar});
    Group advanced(page, c, "GroupBox25");
    advanced.add({&Panel::KernBar, &Panel::CBKern});
    Finish(page);
}

void BuildDraw(QTabWidget* tabs, ControlWidgets& c) {
    QWidget* page = NewPage(tabs, "TabSheet5");
    Group size(page, c, "GroupBox12");
    size.add({&Panel::FontSizeBar5});
    size.label("DrawLinesLbl");
    size.add({&Panel::PenThickBar, &Panel::CutOffBar2});
    size.edit("SignEdit");
    size.button("ClearDrawBtn");
    Group layers(page, c, "GroupBox10");
    layers.add(
        {&Panel::DrawLayerBox, &Panel::TextLayerBox, &Panel::GridLayerBox, &Panel::DrawTransBar});
    Finish(page);
}

void BuildText(QTabWidget* tabs, ControlWidgets& c) {
    QWidget* page = NewPage(tabs, "TabSheet7");
    Group text(page, c, "GroupBox11");
    text.label("Label56");
    text.edit("ASCIIText");
    text.add({&Panel::OwnChrRadio, &Panel::UseXChrRadio});
    text.edit("CharEdit")->setMaxLength(8);
    text.label("Label57");
    text.add({&Panel::MacroBox, &Panel::MacroSizeBar});
    text.label("Label60");
    text.add({&Panel::MicroBox, &Panel::MicroSizeBar});
    Group& options = text;
    options.row({&Panel::BoldBox, &Panel::ItalicBox});
    options.add({&Panel::ASCIIVwBox});
    auto* buttons = new QHBoxLayout;
    for (const char* name : {"NotePadBtn", "BrowserBtn"}) {
        auto* b = new QPushButton(options.box());
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    }
    static_cast<QVBoxLayout*>(options.box()->layout())->addLayout(buttons);
    Finish(page);
}

void BuildVideo(QTabWidget* tabs, ControlWidgets& c) {
    QWidget* page = NewPage(tabs, "TabSheet8");
    Group type(page, c, "GroupBox22");
    type.add({&Panel::VidRadio1, &Panel::VidRadio2});
    Group media(page, c, "GroupBox9");
    for (const char* name : {"FrameCountLbl", "FrameRateLbl", "FrameSizeLbl", "MovieLengthLbl"})
        media.label(name);
    media.label("Label20");
    media.add({&Panel::SpinRate});
    media.label("Label28");
    media.edit("FirstEdit");
    media.label("Label29");
    media.edit("LastEdit");
    media.button("Frame2SrcBtn");
    Group codecs(page, c, "GroupBox19");
    codecs.label("CodecLbl");
    c.make(&Panel::CodecListBox, codecs.box())->setMaximumHeight(110);
    codecs.box()->layout()->addWidget(c.widget(ControlOf(&Panel::CodecListBox)));
    Group fx(page, c, "GroupBox15");
    fx.add({&Panel::ApplyFXBox});
    auto* list = fx.widget<QTreeWidget>("FXList");
    list->setColumnCount(5);
    list->setRootIsDecorated(false);
    list->setMaximumHeight(120);
    list->header()->setDefaultSectionSize(44);
    Finish(page);
}

void BuildTools(QTabWidget* tabs, ControlWidgets& c) {
    QWidget* page = NewPage(tabs, "TabSheet6");
    Group font(page, c, "GroupBox1");
    font.button("BitBtn3");
    font.label("FontLbl");
    Group colours(page, c, "GroupBox5");
    const std::pair<const char*, int Panel::*> swatches[] = {
        {"Label64", &Panel::HTMLShape},
        {"Label5", &Panel::BackShape},
        {"Label21", &Panel::WorkShape},
        {"Label65", &Panel::ShadShape},
    };
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [labelName, member] : swatches) {
        auto* label = new QLabel(colours.box());
        label->setObjectName(QString::fromLatin1(labelName));
        grid->addWidget(label, row, 0);
        grid->addWidget(c.make(member, colours.box()), row, 1);
        ++row;
    }
    static_cast<QVBoxLayout*>(colours.box()->layout())->addLayout(grid);
    QLabel* back = colours.label("BackPanel");
    back->setAutoFillBackground(true);
    back->setAlignment(Qt::AlignCenter);
    back->setFrameShape(QFrame::StyledPanel);
    back->setMinimumHeight(28);
    Group correction(page, c, "GroupBox17");
    correction.add({&Panel::BrightnessBar, &Panel::ContrastBar, &Panel::SaturationBar});
    correction.button("PreResetBtn");
    Group textures(page, c, "GroupBox20");
    textures.label("Label74");
    textures.add({&Panel::TextureBox, &Panel::BlackWhiteBox});
    textures.add({&Panel::TextureTransBar, &Panel::TextureSizeBar});
    Preview(textures, "TextureImg", 120, 90);
    textures.button("SpeedButton1");
    Finish(page);
}

} // namespace

void BuildTabPages(QTabWidget* tabs, ControlWidgets& controls) {
    BuildMosaic(tabs, controls);
    BuildASCII(tabs, controls);
    BuildWord(tabs, controls);
    BuildCrazy(tabs, controls);
    BuildDraw(tabs, controls);
    BuildText(tabs, controls);
    BuildVideo(tabs, controls);
    BuildTools(tabs, controls);
}

} // namespace quill::ui
