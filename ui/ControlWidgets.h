#pragma once
// The widgets of the panel, made from the control table: a control's kind gives its widget, its
// name the widget's object name, its label row the value label beside a slider. Every widget is
// bound to the document: a user change goes through Document::setControl, and every control a
// change moved (the row pitch, a minimum, a radio group) is shown again without re-firing. The
// panel's edit boxes are bound the same way, through Document::setText.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

#include "ui/Document.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QWidget;

namespace quill::ui {

// The name of a slider's value label: "FontSizeBar2" -> "FontSizeLbl2".
QString LabelNameOf(const ControlSpec& spec);

class ControlWidgets : public QObject {
    Q_OBJECT

  public:
    explicit ControlWidgets(Document& doc, QObject* parent = nullptr);

    // Makes the widget of a control (a slider, check box, radio button, style button, combo box,
    // list box, spin box or colour swatch) with `parent` as its parent. A slider with a label row
    // gets its value label too (label()).
    QWidget* make(const ControlSpec& spec, QWidget* parent);
    QWidget* make(int Panel::*member, QWidget* parent) { return make(ControlOf(member), parent); }
    QWidget* widget(const ControlSpec& spec) const;
    QLabel* label(const ControlSpec& spec) const;
    template <typename W> W* widget(int Panel::*member) const {
        return qobject_cast<W*>(widget(ControlOf(member)));
    }

    // Shows the shown panel's values in the widgets of these controls (or of all), with their
    // minimums, without announcing anything.
    void show(const ChangedControls& changed);
    void showAll();
    // Rewrites the value label of every slider with a label row from the language texts.
    void rewriteLabels();
    // The items of a combo or list box (fonts, textures, codecs); keeps the panel's index.
    void setItems(const ControlSpec& spec, const QStringList& items);
    // Binds an edit box to a text of the panel: the user's edits go to the document, and the
    // box shows the text the document announces.
    void bindText(TextMember member, QLineEdit* edit);

  private:
    void userSet(const ControlSpec& spec, int value);
    void showOne(const ControlSpec& spec);

    Document& doc_;
    QHash<const ControlSpec*, QPointer<QWidget>> widgets_;
    QHash<const ControlSpec*, QPointer<QLabel>> labels_;
    QHash<int, QButtonGroup*> groups_; // the radio and style groups by number
    std::vector<std::pair<TextMember, QPointer<QLineEdit>>> edits_;
    QObject* wheelGuard_ = nullptr; // passes the wheel of unfocused controls on
};

} // namespace quill::ui
