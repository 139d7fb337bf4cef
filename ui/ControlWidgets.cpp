/*
 * Turns control specs into Qt widgets, keyed by the spec's address, so a spec must be passed as
 * the same object each time. A user change runs widget signal, userSet, Document::setControl. The
 * document's controlsShown and textShown announcements come back through show and showOne, or the
 * edit-box refresh, with signals blocked so nothing echoes. Sliders, combo boxes and spin boxes
 * share one wheel filter.
 */
#include "ui/ControlWidgets.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "ui/ColourSwatch.h"

namespace quill::ui {

namespace {
// The wheel over a slider, a list of choices or a number field that does not have the focus
// goes on to the settings column, which scrolls: turning the wheel to scroll the column never
// changes a control it passes over. A control clicked or tabbed to takes the wheel.
class WheelWhenFocused : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Non-wheel events and wheels over a focused control pass through untouched, so the control
    // handles them as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->hasFocus())
            return false;
        // The wheel goes to the viewport of the nearest scroll area above, and returning true
        // keeps the control itself from ever seeing it.
        for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) {
                QCoreApplication::sendEvent(area->viewport(), event);
                return true;
            }
        event->ignore(); // on to the parents
        return true;
    }
};
} // namespace

// Only the last "Bar" is replaced; a name without "Bar" comes back unchanged, so its label would
// share the control's object name.
QString LabelNameOf(const ControlSpec& spec) {
    QString name = QString::fromLatin1(spec.name);
    const qsizetype bar = name.lastIndexOf(QLatin1String("Bar"));
    if (bar >= 0)
        name.replace(bar, 3, QStringLiteral("Lbl"));
    return name;
}

ControlWidgets::ControlWidgets(Document& doc, QObject* parent) : QObject(parent), doc_(doc) {
    connect(&doc_, &Document::controlsShown, this, &ControlWidgets::show);
    // Rewrites only the edit boxes bound to the announced member whose text differs; the QPointer
    // test skips boxes already deleted.
    connect(&doc_, &Document::textShown, this, [this](TextMember member) {
        for (const auto& [m, edit] : edits_)
            if (m == member && edit && edit->text() != doc_.shown().*member) {
                const QSignalBlocker blocker(edit);
                edit->setText(doc_.shown().*member);
            }
    });
}

QWidget* ControlWidgets::make(const ControlSpec& spec, QWidget* parent) {
    QWidget* w = nullptr;
    // Every lambda captures this pointer to the caller's spec, so the spec must outlive the
    // widget.
    const ControlSpec* s = &spec;
    switch (spec.kind) {
    case ControlKind::ScrollBar: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(spec.min, spec.max);
        slider->setSingleStep(1);
        // A tenth of the range, at least 1: range 0 to 255 gives 25, range 0 to 5 gives 1.
        slider->setPageStep(std::max(1, (spec.max - spec.min) / 10));
        connect(slider, &QSlider::valueChanged, this, [this, s](int v) { userSet(*s, v); });
        w = slider;
        // The label is only created and registered here; the caller lays it out via label(), and
        // rewriteLabels writes text only when the spec has a labelKey.
        if (spec.labelKey != 0 || spec.value != LabelValue::None) {
            auto* label = new QLabel(parent);
            label->setObjectName(LabelNameOf(spec));
            labels_.insert(s, label);
        }
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        connect(box, &QCheckBox::toggled, this, [this, s](bool on) { userSet(*s, on ? 1 : 0); });
        w = box;
        break;
    }
    case ControlKind::RadioButton:
    case ControlKind::StyleButton: {
        QAbstractButton* button = nullptr;
        if (spec.kind == ControlKind::RadioButton) {
            button = new QRadioButton(parent);
        } else {
            auto* tool = new QToolButton(parent);
            tool->setCheckable(true);
            tool->setAutoRaise(false);
            button = tool;
        }
        // The group rule lives in the core (one member always checked); the toolkit's exclusive
        // group keeps the widgets in step between two announcements.
        QButtonGroup*& group = groups_[spec.group];
        if (!group) {
            group = new QButtonGroup(this);
            group->setObjectName(QStringLiteral("group%1").arg(spec.group));
        }
        group->addButton(button);
        // Only the newly checked button reports, as 1; the uncheck of the former member is left to
        // the core, which announces it.
        connect(button, &QAbstractButton::toggled, this, [this, s](bool on) {
            if (on)
                userSet(*s, 1);
        });
        w = button;
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, s](int index) { userSet(*s, index); });
        w = combo;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        connect(list, &QListWidget::currentRowChanged, this,
                [this, s](int row) { userSet(*s, std::max(0, row)); });
        w = list;
        break;
    }
    case ControlKind::SpinEdit:
    case ControlKind::ColourBox: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(spec.min, spec.max);
        connect(spin, &QSpinBox::valueChanged, this, [this, s](int v) { userSet(*s, v); });
        w = spin;
        break;
    }
    case ControlKind::ColourShape:
        w = new ColourSwatch(parent);
        break;
    }
    w->setObjectName(QString::fromLatin1(spec.name));
    if (qobject_cast<QSlider*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w)) {
        if (!wheelGuard_)
            wheelGuard_ = new WheelWhenFocused(this);
        // StrongFocus lets a click or Tab give focus but not the wheel, so an unfocused control
        // keeps handing the wheel on.
        w->setFocusPolicy(Qt::StrongFocus); // not taken by the wheel itself
        w->installEventFilter(wheelGuard_);
    }
    widgets_.insert(s, w);
    // Shows the panel's current value in the new widget at once.
    showOne(spec);
    return w;
}

QWidget* ControlWidgets::widget(const ControlSpec& spec) const { return widgets_.value(&spec); }

QLabel* ControlWidgets::label(const ControlSpec& spec) const { return labels_.value(&spec); }

void ControlWidgets::userSet(const ControlSpec& spec, int value) {
    doc_.setControl(spec, value);
    // A clamped or refused value (a minimum, a group's last member) shows the panel's again.
    if (GetControl(doc_.shown(), spec) != value)
        showOne(spec);
}

void ControlWidgets::bindText(TextMember member, QLineEdit* edit) {
    // Only textEdited, which the user's typing emits, goes to the document, so this setText and
    // later refreshes do not echo back.
    edit->setText(doc_.shown().*member);
    edits_.emplace_back(member, edit);
    connect(edit, &QLineEdit::textEdited, this,
            [this, member](const QString& text) { doc_.setText(member, text); });
}

void ControlWidgets::showAll() {
    for (const ControlSpec& spec : ControlTable())
        showOne(spec);
}

void ControlWidgets::show(const ChangedControls& changed) {
    for (const ControlSpec* spec : changed)
        showOne(*spec);
}

void ControlWidgets::showOne(const ControlSpec& spec) {
    QWidget* w = widgets_.value(&spec);
    if (!w)
        return;
    const Panel& panel = doc_.shown();
    const int value = GetControl(panel, spec);
    // Signals stay blocked while the widget takes the value, so none of the setters below reach
    // userSet.
    const QSignalBlocker blocker(w);
    switch (spec.kind) {
    case ControlKind::ScrollBar: {
        auto* slider = static_cast<QSlider*>(w);
        // The minimum can depend on the panel, so it is set before the value to avoid clamping
        // against a stale one.
        slider->setMinimum(ControlMinimum(panel, spec));
        slider->setValue(value);
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::StyleButton: {
        auto* button = static_cast<QAbstractButton*>(w);
        // An exclusive group refuses to uncheck its checked button; the core has checked
        // another member by then, whose own update checks it.
        if (button->group() && value == 0 && button->isChecked()) {
            button->group()->setExclusive(false);
            button->setChecked(false);
            button->group()->setExclusive(true);
        } else {
            button->setChecked(value != 0);
        }
        break;
    }
    case ControlKind::ComboBox:
        static_cast<QComboBox*>(w)->setCurrentIndex(
            value < static_cast<QComboBox*>(w)->count() ? value : -1);
        break;
    case ControlKind::ListBox:
        static_cast<QListWidget*>(w)->setCurrentRow(value);
        break;
    case ControlKind::SpinEdit:
    case ControlKind::ColourBox:
        static_cast<QSpinBox*>(w)->setValue(value);
        break;
    case ControlKind::ColourShape:
        // The integer's bits are read as a TColor.
        static_cast<ColourSwatch*>(w)->setColour(TColor(value));
        break;
    }
}

void ControlWidgets::rewriteLabels() {
    const Panel& panel = doc_.shown();
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it) {
        const ControlSpec& spec = *it.key();
        // Labels registered only for a value row, with no text key, are not touched here.
        if (it.value() && spec.labelKey != 0)
            it.value()->setText(ControlLabel(panel, spec, doc_.ws().LangText(spec.labelKey)));
    }
}

void ControlWidgets::setItems(const ControlSpec& spec, const QStringList& items) {
    QWidget* w = widgets_.value(&spec);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker blocker(combo);
        // Blocked because clearing drops the index to -1 and refilling moves it, which would
        // otherwise reach the document; showOne then selects the panel's index among the new
        // items.
        combo->clear();
        combo->addItems(items);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(items);
    }
    showOne(spec);
}

} // namespace quill::ui
