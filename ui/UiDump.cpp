/*
 * Writes the window's widgets and actions as a JSON array, the window first and then every named
 * descendant. DumpWidget records name, class, visibility and enabled state, then one kind of value
 * chosen by the first widget type that matches; a tab page then takes its tab's caption and shown
 * state. DumpAction records caption, check state, mnemonic and shortcuts.
 */
#include "ui/UiDump.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>

#include "ui/Mnemonics.h"

namespace quill::ui {

namespace {
QJsonObject DumpWidget(const QWidget* w, const QWidget* window) {
    QJsonObject o;
    o["name"] = w->objectName();
    o["class"] = QString::fromLatin1(w->metaObject()->className());
    // Visible as the window shows it, whether or not the window is on screen yet.
    o["visible"] = w == window || w->isVisibleTo(window);
    o["enabled"] = w->isEnabled();
    // Only the first matching branch adds fields, so the order of these casts decides what a
    // widget reports.
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        o["text"] = PlainCaption(b->text());
        if (b->isCheckable())
            o["checked"] = b->isChecked();
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        o["text"] = l->text();
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        o["text"] = PlainCaption(g->title());
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        o["text"] = e->text();
    } else if (auto* s = qobject_cast<const QAbstractSlider*>(w)) {
        o["value"] = s->value();
        o["minimum"] = s->minimum();
        o["maximum"] = s->maximum();
    } else if (auto* s = qobject_cast<const QSpinBox*>(w)) {
        o["value"] = s->value();
        o["minimum"] = s->minimum();
        o["maximum"] = s->maximum();
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        o["value"] = c->currentIndex();
        o["current"] = c->currentText();
    } else if (auto* l = qobject_cast<const QListWidget*>(w)) {
        o["value"] = l->currentRow();
        o["current"] = l->currentItem() ? l->currentItem()->text() : QString();
    } else if (auto* t = qobject_cast<const QTabWidget*>(w)) {
        o["value"] = t->currentIndex();
        o["current"] = t->currentWidget() ? t->currentWidget()->objectName() : QString();
    }
    // A page of a tab control: its tab's text.
    if (auto* tabs = qobject_cast<const QTabWidget*>(
            w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
        // A tab page's parent is the tab widget's internal stack, so the grandparent is the tab
        // widget, and indexOf confirms that the page belongs to it.
        const int index = tabs->indexOf(const_cast<QWidget*>(w));
        if (index >= 0) {
            o["text"] = PlainCaption(tabs->tabText(index));
            // The tab's caption and shown state replace the text and visibility set above.
            o["visible"] = tabs->isTabVisible(index);
            o["index"] = index;
        }
    }
    if (!w->toolTip().isEmpty())
        o["toolTip"] = w->toolTip();
    return o;
}

QJsonObject DumpAction(const QAction* a) {
    QJsonObject o;
    o["name"] = a->objectName();
    o["class"] = QString::fromLatin1(a->metaObject()->className());
    o["text"] = PlainCaption(a->text());
    o["visible"] = a->isVisible();
    o["enabled"] = a->isEnabled();
    if (a->isCheckable())
        o["checked"] = a->isChecked();
    // The mnemonic key is written only when the caption has one.
    if (const QChar letter = MnemonicOf(a->text()); !letter.isNull())
        o["mnemonic"] = QString(letter);
    if (!a->shortcuts().isEmpty())
        o["shortcut"] = QKeySequence::listToString(a->shortcuts(), QKeySequence::PortableText);
    return o;
}
} // namespace

QJsonArray DumpUi(const QWidget* window) {
    QJsonArray list;
    list.append(DumpWidget(window, window));
    // findChildren searches every level below the window; unnamed objects and Qt's own "qt_"
    // objects are skipped, and named objects that are neither widgets nor actions add nothing.
    for (const QObject* child : window->findChildren<QObject*>()) {
        if (child->objectName().isEmpty() || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto* w = qobject_cast<const QWidget*>(child))
            list.append(DumpWidget(w, window));
        else if (auto* a = qobject_cast<const QAction*>(child))
            list.append(DumpAction(a));
    }
    return list;
}

QByteArray DumpUiJson(const QWidget* window) {
    return QJsonDocument(DumpUi(window)).toJson(QJsonDocument::Indented);
}

} // namespace quill::ui
