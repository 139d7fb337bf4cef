/*
 * Converts a window place to the settings text "x y w h m" and back, and picks where the window
 * opens. A stored place that is too small or mostly off every screen gives way to the standard
 * size centred on the first screen. The parser rejects anything but five whole numbers with a
 * positive size and a flag of 0 or 1, so a damaged setting also falls back to the standard place.
 */
#include "ui/WindowPlace.h"

#include <QStringList>

namespace quill::ui {

QString WindowPlaceText(const WindowPlace& place) {
    const QRect& r = place.rect;
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(place.maximized ? 1 : 0);
}

std::optional<WindowPlace> ParseWindowPlace(const QString& text) {
    // SkipEmptyParts lets runs of spaces separate fields, so "10  20 300 200 0" still gives five
    // parts.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 5)
        return std::nullopt;
    int v[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Negative x and y pass, since a screen may lie left of or above the first; "0 0 0 200 1"
    // fails on its width, "0 0 300 200 2" on its flag.
    if (v[2] <= 0 || v[3] <= 0 || (v[4] != 0 && v[4] != 1))
        return std::nullopt;
    return WindowPlace{QRect(v[0], v[1], v[2], v[3]), v[4] == 1};
}

WindowPlace PlaceOnScreen(const std::optional<WindowPlace>& stored, QSize minimum, QSize standard,
                          const QList<QRect>& screens) {
    if (stored && stored->rect.width() >= minimum.width() &&
        stored->rect.height() >= minimum.height())
        for (const QRect& screen : screens) {
            const QRect on = stored->rect & screen;
            // Most of the window on this screen: its title bar can be reached.
            if (qint64(on.width()) * on.height() * 2 >=
                qint64(stored->rect.width()) * stored->rect.height())
                return *stored;
        }
    if (screens.isEmpty())
        return {QRect(QPoint(0, 0), standard), false};
    QRect rect(QPoint(0, 0), standard);
    rect.moveCenter(screens.first().center());
    return {rect, false};
}

} // namespace quill::ui
