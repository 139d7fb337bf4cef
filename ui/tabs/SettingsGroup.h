#pragma once
// The building blocks of the tab pages: a page that scrolls its settings groups, and a settings
// group whose rows are the table's controls (made by ControlWidgets) and the page's own widgets,
// each named as the window's design names it.
#include <QGroupBox>
#include <QScrollArea>
#include <QVBoxLayout>
#include <initializer_list>

#include "ui/ControlWidgets.h"
#include "ui/ModeTabs.h"
#include "ui/RollUpGroup.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quill::ui {

// One page of the tab control: its settings groups top to bottom, scrolled when they do not fit.
class TabPage : public QScrollArea {
    Q_OBJECT

  public:
    // Named as the mode table names the page.
    TabPage(TabId id, QWidget* parent);
    QWidget* content() const { return content_; }
    // The page's settings groups, top to bottom.
    const QList<RollUpGroup*>& groups() const { return groups_; }
    void addGroup(RollUpGroup* group) { groups_ << group; }

  protected:
    // Ends the page: the groups stay at the top.
    void finish();

  private:
    QWidget* content_;
    QList<RollUpGroup*> groups_;
};

// One settings group of a page: its rows top to bottom, in a group that rolls up.
class SettingsGroup {
  public:
    SettingsGroup(TabPage* page, ControlWidgets& controls, const char* name);
    RollUpGroup* box() const { return box_; }
    QVBoxLayout* layout() const { return layout_; }
    // Table controls: a slider below its value label, the others on their own.
    SettingsGroup& add(std::initializer_list<int Panel::*> members);
    // Table controls side by side on one row.
    SettingsGroup& row(std::initializer_list<int Panel::*> members);
    template <typename W> W* widget(const char* name) {
        auto* w = new W(box_);
        w->setObjectName(QString::fromLatin1(name));
        layout_->addWidget(w);
        return w;
    }
    QLabel* label(const char* name);
    QPushButton* button(const char* name);
    QLineEdit* edit(const char* name);
    // A framed picture of a fixed size (the word-art tuning view, the texture preview).
    QLabel* preview(const char* name, int w, int h);

  private:
    ControlWidgets& controls_;
    RollUpGroup* box_;
    QVBoxLayout* layout_;
};

} // namespace quill::ui
