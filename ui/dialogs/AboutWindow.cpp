/*
 * Draws the About window's picture and lays the program's text over it. AboutPicture paints a
 * gradient with a letter mosaic and AboutText gives the first line. The window takes the picture's
 * size, and the labels above the picture pass every click down, so a press anywhere closes the
 * dialog.
 */
#include "ui/dialogs/AboutWindow.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "raster/Formatting.h"

namespace quill::ui {

QString AboutText() {
    return QStringLiteral("Quillomat Pro ") + VersionText(QLatin1String(kProgramVersion));
}

QImage AboutPicture() {
    QImage picture(324, 64, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 324, 64);
    sky.setColorAt(0, QColor(38, 44, 66));
    sky.setColorAt(1, QColor(112, 84, 58));
    painter.fillRect(picture.rect(), sky);
    // A small mosaic on the left: the program's own letters, each a shade of a warm sunrise.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    const QString letters = QStringLiteral("QUILLOMAT");
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 14; ++col) {
            // Each letter's brightness falls with its distance from column 6, row 5, with rows
            // weighing four times as much. There dx = dy = 0 gives glow 255 and pen (247, 197,
            // 91). At column 0, row 0, (36 + 100) * 6 = 816 is clamped to 0, giving pen (120, 70,
            // 40).
            const int dx = col - 6, dy = row - 5;
            const int glow = std::max(0, 255 - (dx * dx + dy * dy * 4) * 6);
            painter.setPen(QColor(120 + glow / 2, 70 + glow / 2, 40 + glow / 5));
            // The letters cycle through the word by row plus column. The last column starts at x =
            // 110, which leaves the area from x = 120 free for the labels.
            painter.drawText(6 + col * 8, 11 + row * 10, letters.at((row + col) % letters.size()));
        }
    return picture;
}

AboutWindow::AboutWindow(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose);
    const QImage picture = AboutPicture();
    setFixedSize(picture.size());
    setCursor(Qt::PointingHandCursor);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("AboutImg"));
    image->setPixmap(QPixmap::fromImage(picture));
    image->setGeometry(picture.rect());
    // The labels let the click through to the window, which closes.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(10);
    const std::pair<QString, int> lines[] = {{AboutText(), 14},
                                             {QStringLiteral("pictures made of characters"), 35}};
    for (const auto& [text, top] : lines) {
        auto* label = new QLabel(text, this);
        label->setFont(verdana);
        label->setStyleSheet(QStringLiteral("color: #f4ead8"));
        label->setGeometry(120, top, 196, 18);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void AboutWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

} // namespace quill::ui
