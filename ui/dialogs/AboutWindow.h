#pragma once
// Tools > About us: a picture of 324 x 64 with the program's name and version on it; a click
// anywhere closes it.
#include <QDialog>
#include <QImage>

namespace quill::ui {

// The version the program announces, and its text ("Quillomat Pro v4.3 build 40").
inline constexpr const char* kProgramVersion = "4.3.0.40";
QString AboutText();
// The picture the window shows, drawn here: 324 x 64.
QImage AboutPicture();

class AboutWindow : public QDialog {
    Q_OBJECT

  public:
    AboutWindow(const QString& caption, QWidget* parent);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace quill::ui
