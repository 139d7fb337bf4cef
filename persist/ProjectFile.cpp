/*
 * Converts between the panel's controls and the Var keys of a project file: a key up to
 * kProjectControlCount belongs to the control-table row whose projectVar is that number, colours
 * travel as ten-digit codes and flags as 0 or 1. WriteProject refreshes the staging values from
 * the panel and then writes all 80; ReadProject sets each control through ApplyControl, records
 * what was taken and returns the problems it met. The reserved keys pass only through
 * ProjectValues, so they reach the next write unchanged.
 */
#include "persist/ProjectFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "persist/Catalogues.h"
#include "persist/IniFile.h"
#include "workspace/ApplyControl.h"
#include "workspace/Messages.h"

namespace quill {

namespace {

const QString kSection = QStringLiteral("Project");

QString varKey(int n) { return QStringLiteral("Var%1").arg(n); }

// A linear search of the control table; nullptr when no row carries that key.
const ControlSpec* controlOfVar(int n) {
    for (const ControlSpec& spec : ControlTable())
        if (spec.projectVar == n)
            return &spec;
    return nullptr;
}

bool isFlag(const ControlSpec& spec) {
    return spec.kind == ControlKind::CheckBox || spec.kind == ControlKind::RadioButton ||
           spec.kind == ControlKind::StyleButton;
}

// The value as the file stores it: a swatch's colour as its code, a flag as 1 only for exactly 1
// and 0 for any other state, anything else as read.
int storedValue(const Panel& panel, const ControlSpec& spec) {
    const int v = GetControl(panel, spec);
    if (spec.kind == ControlKind::ColourShape)
        return ColorToCode(TColor(v));
    if (isFlag(spec))
        return v == 1 ? 1 : 0;
    return v;
}

// The value a control takes from its entry, or nothing (with the reason) to keep its own.
std::optional<int> controlValue(const Workspace& ws, const ControlSpec& spec, const QString& text,
                                QString* why) {
    if (spec.kind == ControlKind::ColourShape) {
        if (auto colour = CodeToColor(text))
            return int(*colour);
        *why = ws.LangText(kMsgNotAColourCode);
        return std::nullopt;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok) {
        *why = ws.LangText(kMsgNotANumber);
        return std::nullopt;
    }
    if (isFlag(spec))
        return v == 1 ? 1 : 0; // only exactly 1 is yes
    // A value outside the range goes to the control as it is; the control clamps it.
    return v;
}

} // namespace

int ColorToCode(TColor color) {
    // Example: red 255, green 128 and blue 0 give 1000000000 + 255000000 + 128000 = 1255128000;
    // the largest code, 1255255255, still fits an int.
    return 1000000000 + RedOf(color) * 1000000 + GreenOf(color) * 1000 + BlueOf(color);
}

std::optional<TColor> CodeToColor(const QString& code) {
    // Blanks around the code are allowed; "1255128000" splits into 255, 128 and 0, while
    // "1256000000" matches but fails the check below because red is 256.
    static const QRegularExpression tenDigits(QStringLiteral("^1(\\d{3})(\\d{3})(\\d{3})$"));
    const auto m = tenDigits.match(code.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
    if (r > 255 || g > 255 || b > 255)
        return std::nullopt;
    return MakeTColor(r, g, b);
}

QString ProjectNameProblem(const Workspace& ws, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return ws.LangText(kMsgProjectNeedsName);
    if (n == "." || n == "..")
        return ws.LangText(kMsgNotAProjectName).arg(n);
    for (const QChar c : n)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            return ws.LangText(kMsgProjectNameCharacters).arg(n);
    return {};
}

QString ProjectPath(const Workspace& ws, const QString& nameOrFile, QString* error) {
    // Tested before the name rules, so a path with slashes that ends in .mpr is taken as given and
    // never checked against the projects folder.
    if (nameOrFile.trimmed().endsWith(QStringLiteral(".mpr"), Qt::CaseInsensitive))
        return nameOrFile;
    if (const QString problem = ProjectNameProblem(ws, nameOrFile); !problem.isEmpty()) {
        *error = problem;
        return {};
    }
    const QString path = ws.ProjectsDir + "/" + nameOrFile.trimmed() + ".mpr";
    // The checks above keep the file in the folder; this says so where it matters.
    if (QFileInfo(path).absolutePath() != QDir(ws.ProjectsDir).absolutePath()) {
        *error = ws.LangText(kMsgLeavesProjectsFolder).arg(nameOrFile);
        return {};
    }
    return path;
}

QString WriteProject(const Workspace& ws, const QString& path, ProjectValues& values) {
    // Only keys with a control are refreshed from the panel; the reserved ones keep what the last
    // read left in values.
    for (int n = 1; n <= kProjectControlCount; ++n)
        if (const ControlSpec* spec = controlOfVar(n))
            values.value[n] = storedValue(ws.panel, *spec);
    // The existing file is read first so that its other lines survive; a file that cannot be read
    // is left alone rather than overwritten.
    IniFile ini(path);
    if (!ini.readError().isEmpty())
        return ini.readError();
    for (int n = 1; n <= kProjectValueCount; ++n)
        ini.setValue(kSection, varKey(n), QString::number(values.value[n]));
    return ini.save();
}

QStringList ReadProject(Workspace& ws, const QString& path, ProjectValues& values) {
    const QString file = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        return {ws.LangText(kMsgNoSuchProjectFile).arg(path)};
    const IniFile ini(path);
    if (!ini.readError().isEmpty())
        return {ini.readError()};

    QStringList problems, missing;
    // Updating is restored to its earlier value, not cleared, so a caller that had set it keeps it
    // set.
    const bool wasUpdating = ws.Updating;
    ws.Updating = true;
    for (int n = 1; n <= kProjectValueCount; ++n) {
        const QString key = varKey(n);
        const ControlSpec* spec = n <= kProjectControlCount ? controlOfVar(n) : nullptr;
        // An absent key leaves both the control and its staging value as they were; only keys with
        // a control are reported missing.
        if (!ini.contains(kSection, key)) {
            if (spec)
                missing << key;
            continue;
        }
        const QString text = ini.value(kSection, key);
        if (!spec) { // reserved: carried to the next write when it is a number
            bool ok = false;
            if (const int v = text.toInt(&ok); ok)
                values.value[n] = v;
            continue;
        }
        QString why;
        if (const auto v = controlValue(ws, *spec, text, &why)) {
            values.value[n] = *v;
            ApplyControl(ws, *spec, *v);
            // Read back after applying: a control that clamps, say, 150 into 0..100 reports 100
            // here, and the problem names both values. Flags and colours are not checked this way.
            if (const int taken = GetControl(ws.panel, *spec);
                taken != *v && !isFlag(*spec) && spec->kind != ControlKind::ColourShape)
                problems << ws.LangText(kMsgProjectValueClamped)
                                .arg(file, key, text)
                                .arg(spec->min)
                                .arg(spec->max)
                                .arg(QLatin1String(spec->name))
                                .arg(taken);
        } else {
            problems << ws.LangText(kMsgProjectValueKept)
                            .arg(file, key, text, why, QLatin1String(spec->name));
            // The staging value follows the control, not the refused text, so the next write
            // stores what the panel shows.
            values.value[n] = storedValue(ws.panel, *spec);
        }
    }
    // The working colours are the swatches' (a swatch the file left alone included).
    for (int Panel::*swatch : {&Panel::HTMLShape, &Panel::BackShape, &Panel::WorkShape})
        ApplyControl(ws, swatch, ws.panel.*swatch);
    ws.Updating = wasUpdating;
    if (!missing.isEmpty())
        problems << ws.LangText(kMsgProjectKeysMissing).arg(file, missing.join(", "));
    return problems;
}

QStringList ListProjects(const QString& projectsDir) {
    return ListFileNames(projectsDir, QStringLiteral("*.mpr"));
}

} // namespace quill
