#pragma once
// A settings group that rolls up to its title: a click on the title (or Space on the focused
// group) hides or shows its contents. The panel's groups are these; the window keeps their states
// between starts.
#include <QGroupBox>

namespace quill::ui {

class RollUpGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit RollUpGroup(QWidget* parent = nullptr);

    // The widget that holds the group's contents (give it the layout).
    QWidget* body() const { return body_; }
    bool rolledUp() const { return rolledUp_; }
    // Rolls the group up or down; emits rolledUpChanged when that changes it.
    void setRolledUp(bool rolledUp);

  signals:
    void rolledUpChanged(bool rolledUp);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect titleRect() const;

    QWidget* body_;
    bool rolledUp_ = false;
};

} // namespace quill::ui
