#pragma once
// Where the main window opens: where the user left it, kept in the settings as "x y w h m" (m = 1
// for maximised), or the standard size centred on the screen when nothing usable is stored.
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace quill::ui {

struct WindowPlace {
    QRect rect; // the frame's normal geometry (not maximised)
    bool maximized = false;
};

inline const QString kWindowPlaceKey = QStringLiteral("Window Geometry");

QString WindowPlaceText(const WindowPlace& place);
// Null for a value that is not five whole numbers with a positive size.
std::optional<WindowPlace> ParseWindowPlace(const QString& text);

// The stored place when it is at least `minimum` and mostly on one of `screens` (a screen since
// removed would hide the window), else `standard` centred on the first screen.
WindowPlace PlaceOnScreen(const std::optional<WindowPlace>& stored, QSize minimum, QSize standard,
                          const QList<QRect>& screens);

} // namespace quill::ui
