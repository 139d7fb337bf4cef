#pragma once
// Every named widget and action of a window as JSON, for checks from outside and bug reports:
// object name, class, text (as the user reads it, without the mark of the underlined letter),
// visible, enabled, checked, value, minimum, maximum, current item, tooltip, and an action's
// underlined letter and keys (portable text, several separated by "; ").
#include <QByteArray>
#include <QJsonArray>

class QWidget;

namespace quill::ui {

QJsonArray DumpUi(const QWidget* window);
QByteArray DumpUiJson(const QWidget* window);

} // namespace quill::ui
