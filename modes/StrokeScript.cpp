/*
 * Turns pen-script text into a list of stroke events, one per line that is neither blank nor a
 * comment. ParseStrokeScript splits the text into lines, normalises their spacing and hands each
 * line's words to ParseLine. ParseLine picks the event kind from the first word and checks the
 * rest with ReadInt and KeyOfName. The first bad line stops parsing and leaves no events, only an
 * error prefixed by its line number. ReadStrokeScript opens and size-checks a file before passing
 * its UTF-8 text to the same parser.
 */
#include "modes/StrokeScript.h"

#include <QFile>
#include <QStringList>

namespace quill {

namespace {

using Kind = StrokeEvent::Kind;

// Accepts only a whole number within -limit..limit; text that is not a number fails through
// toInt's flag.
bool ReadInt(const QString& word, int limit, int& value) {
    bool ok = false;
    value = word.toInt(&ok);
    return ok && value >= -limit && value <= limit;
}

// The key names of `key NAME`.
bool KeyOfName(const QString& name, PenKey& key, int& modifiers) {
    // Names match in any case, so PAGEUP and PageUp are the same; a name of modifiers only, such
    // as Shift, leaves the key Other.
    const QString n = name.toLower();
    key = PenKey::Other;
    modifiers = 0;
    if (n == QLatin1String("pageup"))
        key = PenKey::PageUp;
    else if (n == QLatin1String("pagedown"))
        key = PenKey::PageDown;
    else if (n == QLatin1String("ctrl+z"))
        key = PenKey::Z, modifiers = kPenCtrl;
    else if (n == QLatin1String("shift"))
        modifiers = kPenShift;
    else if (n == QLatin1String("shift+ctrl") || n == QLatin1String("ctrl+shift"))
        modifiers = kPenShift | kPenCtrl;
    else
        return false;
    return true;
}

// One line's event, or the reason it is not one.
QString ParseLine(const QStringList& words, StrokeEvent& event) {
    // Words is never empty here: the caller skips empty lines and splits with empty parts dropped.
    const QString& verb = words.front();
    const auto point = [&](qsizetype at) -> QString {
        int x = 0, y = 0;
        if (words.size() <= at + 1 || !ReadInt(words[at], kMaxStrokeCoordinate, x) ||
            !ReadInt(words[at + 1], kMaxStrokeCoordinate, y))
            return QStringLiteral("'%1' needs X Y, two whole numbers of picture pixels").arg(verb);
        event.point = QPoint(x, y);
        return {};
    };
    if (verb == QLatin1String("press")) {
        event.kind = Kind::Press;
        if (QString e = point(1); !e.isEmpty())
            return e;
        // Words after X Y are modifier names, matched case-sensitively; repeats are harmless
        // because the bits are ORed.
        for (qsizetype i = 3; i < words.size(); ++i) {
            if (words[i] == QLatin1String("shift"))
                event.modifiers |= kPenShift;
            else if (words[i] == QLatin1String("ctrl"))
                event.modifiers |= kPenCtrl;
            else
                return QStringLiteral("'%1' is not shift or ctrl").arg(words[i]);
        }
        return {};
    }
    if (verb == QLatin1String("move")) {
        event.kind = Kind::Move;
        if (QString e = point(1); !e.isEmpty())
            return e;
        return words.size() == 3 ? QString() : QStringLiteral("'move' takes X Y only");
    }
    if (verb == QLatin1String("tick")) {
        event.kind = Kind::Tick;
        // ReadInt admits zero and negatives, so the extra check keeps the count at 1 or more.
        if (words.size() != 2 || !ReadInt(words[1], kMaxStrokeTicks, event.count) ||
            event.count < 1)
            return QStringLiteral("'tick' needs a count from 1 to %1").arg(kMaxStrokeTicks);
        return {};
    }
    if (verb == QLatin1String("key")) {
        event.kind = Kind::Key;
        if (words.size() != 2 || !KeyOfName(words[1], event.key, event.modifiers))
            return QStringLiteral("'key' needs one of PageUp, PageDown, Ctrl+Z, Shift, Shift+Ctrl");
        return {};
    }
    if (verb == QLatin1String("keyup") || verb == QLatin1String("release")) {
        event.kind = verb == QLatin1String("keyup") ? Kind::KeyUp : Kind::Release;
        return words.size() == 1 ? QString() : QStringLiteral("'%1' takes nothing").arg(verb);
    }
    return QStringLiteral("'%1' is not press, move, tick, key, keyup or release").arg(verb);
}

} // namespace

StrokeScript ParseStrokeScript(const QString& text) {
    StrokeScript script;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Simplifying also strips a trailing carriage return, so CRLF text parses like LF text,
        // and a '#' after leading blanks still marks a comment.
        const QString line = lines[i].simplified(); // tabs and runs of spaces as one space
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        StrokeEvent event;
        if (const QString e = ParseLine(line.split(QLatin1Char(' '), Qt::SkipEmptyParts), event);
            !e.isEmpty()) {
            // All or nothing: a script with a bad line yields no events at all.
            script.events.clear();
            script.error = QStringLiteral("line %1: %2").arg(i + 1).arg(e);
            return script;
        }
        script.events.push_back(event);
    }
    return script;
}

StrokeScript ReadStrokeScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        StrokeScript script;
        script.error = QStringLiteral("cannot be read: %1").arg(file.errorString());
        return script;
    }
    // A pen script is a few lines; anything much larger is not one.
    constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxBytes) {
        StrokeScript script;
        script.error = QStringLiteral("is larger than 16 MB, too large for pen events");
        return script;
    }
    return ParseStrokeScript(QString::fromUtf8(file.readAll()));
}

} // namespace quill
