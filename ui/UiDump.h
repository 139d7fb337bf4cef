#pragma once
// Every named widget and action of a window as JSON, for checks from outside and bug reports:
// object name, class, text, visible, enabled, checked, value, minimum, maximum, current item.
#include <QByteArray>
#include <QJsonArray>

class QWidget;

namespace quill::ui {

QJsonArray DumpUi(const QWidget* window);
QByteArray DumpUiJson(const QWidget* window);

} // namespace quill::ui
