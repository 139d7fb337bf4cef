/*
 * Builds the print options dialog and its preview panel. The constructor creates fixed-position
 * controls, connects each one that changes the choice to refresh, and records which widget takes
 * which language text. prepare then fills in those texts and the picture. refresh reads the
 * controls back through choice(), updates the scale and sheet-count labels and hands the choice to
 * PrintPreview, which repaints the page outline and the placed picture using the PrintLayout
 * functions.
 */
#include "ui/dialogs/PrintOptionsWindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "workspace/Workspace.h"

namespace quill::ui {

// The left panel: the page outline (with the ticks of the cuts) and, on the page, the picture
// where the chosen layout puts it.
class PrintPreview : public QWidget {
  public:
    explicit PrintPreview(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Panel1"));
        setFixedSize(284, 284);
    }
    void setPicture(const QImage& picture) {
        picture_ = picture;
        update();
    }
    void setChoice(const PrintChoice& choice) {
        choice_ = choice;
        update();
    }

  protected:
    // The outline and its ticks are drawn shifted by 5 pixels. The transform is then reset because
    // PreviewPlace gives the white page in the widget's own coordinates. The page is painted after
    // the outline, and without a picture it stays empty.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        const PageOutline outline = OutlineOfPage(choice_.landscape, choice_.pageDivisions);
        painter.translate(5, 5);
        painter.setPen(Qt::black);
        painter.drawRect(outline.page);
        painter.setPen(palette().highlightedText().color());
        painter.drawLines(outline.ticks);
        painter.resetTransform();
        const QRect page = PreviewPlace(choice_.landscape);
        painter.fillRect(page, Qt::white);
        if (picture_.isNull())
            return;
        // The layout's offset and scaled size are multiplied by its fit factor and placed from the
        // page's top-left corner; the clip keeps any part beyond the page from being drawn over
        // the panel.
        const PageLayout layout = LayOutPage(picture_.size(), page.size(), choice_);
        const QRectF placed(page.topLeft() + QPointF(layout.offset) * layout.fit,
                            QSizeF(layout.scaledPicture) * layout.fit);
        painter.setClipRect(page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(placed, picture_);
    }

  private:
    QImage picture_;
    PrintChoice choice_;
};

PrintOptionsWindow::PrintOptionsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Print options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(480, 284);
    preview_ = new PrintPreview(this);
    preview_->move(0, 0);

    auto* options = new QWidget(this);
    options->setObjectName(QStringLiteral("Panel2"));
    options->setGeometry(284, 0, 196, 284);
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), options);
    orientation->setObjectName(QStringLiteral("GroupBox1"));
    orientation->setGeometry(10, 9, 167, 73);
    orient1_ = new QRadioButton(QStringLiteral("Landscape"), orientation);
    orient1_->setObjectName(QStringLiteral("Orient1"));
    orient1_->setGeometry(8, 22, 150, 20);
    orient1_->setChecked(true);
    orient2_ = new QRadioButton(QStringLiteral("Portrait"), orientation);
    orient2_->setObjectName(QStringLiteral("Orient2"));
    orient2_->setGeometry(8, 46, 150, 20);

    auto* position = new QGroupBox(QStringLiteral("Position and size"), options);
    position->setObjectName(QStringLiteral("GroupBox2"));
    position->setGeometry(9, 89, 168, 137);
    centerBox_ = new QRadioButton(QStringLiteral("Center the picture"), position);
    centerBox_->setObjectName(QStringLiteral("CenterBox"));
    centerBox_->setGeometry(8, 24, 155, 20);
    fillBox_ = new QRadioButton(QStringLiteral("Page fill"), position);
    fillBox_->setObjectName(QStringLiteral("FillBox"));
    fillBox_->setGeometry(8, 50, 110, 20);
    // Page fill is chosen at start, so the first refresh disables the scale bar and its label and
    // shows the largest scale in label3_.
    fillBox_->setChecked(true);
    label2_ = new QLabel(QStringLiteral("Scale"), position);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(11, 81, 38, 16);
    scaleBar_ = new QSlider(Qt::Horizontal, position);
    scaleBar_->setObjectName(QStringLiteral("ScaleBar"));
    scaleBar_->setGeometry(49, 80, 112, 19);
    // In percent of the size at which the picture just fits the page, whatever its width.
    scaleBar_->setRange(kMinPrintScale, kMaxPrintScale);
    scaleBar_->setValue(kMaxPrintScale);
    label3_ = new QLabel(position);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setGeometry(115, 51, 46, 16);
    label3_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* label4 = new QLabel(QStringLiteral("Nr. of pages"), position);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setGeometry(11, 109, 90, 16);
    divsUD_ = new QSpinBox(position);
    divsUD_->setObjectName(QStringLiteral("DivsUD"));
    divsUD_->setGeometry(100, 106, 44, 21);
    divsUD_->setRange(1, kMaxPageDivisions);
    label5_ = new QLabel(QStringLiteral("1"), position);
    label5_->setObjectName(QStringLiteral("Label5"));
    label5_->setGeometry(150, 109, 16, 16);

    auto* ok = new QPushButton(QStringLiteral("OK"), options);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setGeometry(11, 240, 70, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), options);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setGeometry(106, 240, 71, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Switching between two radio buttons toggles both, so refresh runs twice; it only reads the
    // controls, so the second run repeats the first.
    for (QRadioButton* b : {orient1_, orient2_, centerBox_, fillBox_})
        connect(b, &QRadioButton::toggled, this, [this] { refresh(); });
    connect(scaleBar_, &QSlider::valueChanged, this, [this] { refresh(); });
    connect(divsUD_, &QSpinBox::valueChanged, this, [this] { refresh(); });
    // Each widget is paired with the language text key that prepare looks up for it; the OK button
    // is not listed and keeps its text.
    texts_ = {{orient1_, 164}, {orient2_, 165}, {centerBox_, 166},  {fillBox_, 167}, {cancel, 168},
              {label2_, 169},  {position, 170}, {orientation, 171}, {label4, 176}};
    // label3_ has no text and label5_ only a placeholder until this first refresh.
    refresh();
}

void PrintOptionsWindow::prepare(const QImage& picture, const Workspace& ws) {
    // A key whose text is empty leaves the widget's built-in English text. Buttons are tried
    // before labels and group boxes; the QAbstractButton cast catches the radio buttons and
    // Cancel.
    for (const auto& [widget, key] : texts_) {
        const QString text = ws.LangText(key);
        if (text.isEmpty())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(text);
    }
    // A reduced copy is enough for 260 preview pixels and keeps a large picture's preview quick.
    preview_->setPicture(picture.width() > 2 * kPrintPreviewSide ||
                                 picture.height() > 2 * kPrintPreviewSide
                             ? picture.scaled(2 * kPrintPreviewSide, 2 * kPrintPreviewSide,
                                              Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : picture);
    // The divisions start at one, and the control says so: the count shown is the one printed.
    divsUD_->setValue(1);
    refresh();
}

PrintChoice PrintOptionsWindow::choice() const {
    // The fields are given in PrintChoice's order: landscape, centre, scale, divisions. setChoice
    // reads them back by name.
    return {orient1_->isChecked(), centerBox_->isChecked(), scaleBar_->value(), divsUD_->value()};
}

void PrintOptionsWindow::setChoice(const PrintChoice& choice) {
    (choice.landscape ? orient1_ : orient2_)->setChecked(true);
    (choice.centre ? centerBox_ : fillBox_)->setChecked(true);
    scaleBar_->setValue(choice.scalePercent);
    // The divisions go through ClampDivisions before reaching the spin box. Each setter that
    // changes a value runs refresh through its signal; the last call covers a choice equal to the
    // current one, which fires no signal.
    divsUD_->setValue(ClampDivisions(choice.pageDivisions));
    refresh();
}

void PrintOptionsWindow::refresh() {
    const bool centre = centerBox_->isChecked();
    scaleBar_->setEnabled(centre);
    label2_->setEnabled(centre);
    const PrintChoice now = choice();
    // With page fill the label shows the largest scale, whatever the disabled slider holds.
    label3_->setText(RelativeScaleText(centre ? now.scalePercent : kMaxPrintScale));
    label5_->setText(QString::number(SheetCount(now.pageDivisions)));
    preview_->setChoice(now);
}

} // namespace quill::ui
