#pragma once
// The tabs of the settings column in two rows of buttons, so that all eight are in sight at the
// column's width (one row of tabs would scroll). The tab widget keeps the pages, the captions
// and which tabs are shown; its own tab bar is hidden and these buttons stand in for it.
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QTabWidget;

namespace quill::ui {

class TabRows : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kPerRow = 4;

    explicit TabRows(QTabWidget& tabs, QWidget* parent = nullptr);

    // Takes the tabs' captions and which are shown again (after a language load, after the
    // Windows menu showed or hid a tab).
    void sync();

  private:
    QTabWidget& tabs_;
    QButtonGroup* group_;
    QGridLayout* grid_;
};

} // namespace quill::ui
