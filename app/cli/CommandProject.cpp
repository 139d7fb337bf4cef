// quillomat project: saves the controls as a project and lists the projects folder.
#include <QDir>
#include <QFileInfo>

#include "app/cli/Cli.h"
#include "app/cli/CliSupport.h"
#include "app/cli/TerminalText.h"
#include "persist/Catalogues.h"
#include "persist/ProjectFile.h"

namespace quill::cli {
namespace {

// The help text is returned as it stands; the examples show a project saved with --set and then
// applied by another mode with --project.
const QString kHelp = QStringLiteral(R"(Subcommands of project:
  save NAME|FILE          write the built-in settings, changed by --project and --set, as a
                          project: a bare NAME goes into the projects folder, a FILE ending in
                          .mpr is written where it says; an existing project is replaced
  list                    the projects in the projects folder, one name a line

Any mode applies a project with --project NAME|FILE before its other options.

Examples:
  quillomat project save poster --set SizeBar=8 --set BlendBtn=1
  quillomat project list
  quillomat mosaic photo.jpg -o poster.png --project poster
)");

// ProjectPath resolves NAME or FILE and leaves the path empty, with error filled, when it refuses
// it; that refusal becomes a usage error. A problem preparing the data folders is only printed as
// a note and the save goes on, while a failed write ends the command as a Failure. The written
// path is printed unless quiet.
int saveProject(Workspace& ws, CommandContext& ctx, const QString& nameOrFile) {
    QString error;
    const QString path = ProjectPath(ws, nameOrFile, &error);
    if (path.isEmpty())
        throw UsageError(QStringLiteral("project save: %1").arg(error));
    if (const QString e = PrepareDataFolders(ws, BundledDataDir()); !e.isEmpty())
        ctx.err << "quillomat: note: " << e << "\n";
    // The reserved values of a --project read go into the new file as they were.
    if (const QString e = WriteProject(ws, path, ctx.projectValues); !e.isEmpty())
        throw Failure(e);
    if (!ctx.quiet())
        ctx.out << QStringLiteral("wrote %1\n").arg(path);
    return kExitOk;
}

// Both subcommands check their exact count of positionals and run ConfigureControls before acting,
// so --project and --set are applied to ws before a save writes it or a list reads ws.ProjectsDir.
int runProject(CommandContext& ctx) {
    const QString sub = ctx.positional.value(0);
    Workspace ws;
    if (sub == QLatin1String("save")) {
        RequirePositional(ctx, 2);
        ConfigureControls(ws, ctx);
        return saveProject(ws, ctx, ctx.positional[1]);
    }
    if (sub == QLatin1String("list")) {
        RequirePositional(ctx, 1);
        ConfigureControls(ws, ctx);
        // A folder that cannot be read is reported with its path and the reason instead of listing
        // nothing.
        if (const QString problem = FolderProblem(ws.ProjectsDir); !problem.isEmpty())
            throw Failure(QStringLiteral("%1: the projects folder cannot be listed (%2)")
                              .arg(ws.ProjectsDir, problem));
        // One name a line, whatever the name holds.
        for (const QString& name : ListProjects(ws.ProjectsDir))
            ctx.out << EscapeControls(name, false) << "\n";
        return kExitOk;
    }
    // No subcommand and an unknown one get different messages; both are usage errors.
    throw UsageError(sub.isEmpty() ? QStringLiteral("project needs 'save NAME' or 'list'")
                                   : QStringLiteral("project: unknown subcommand '%1'; use save "
                                                    "or list")
                                         .arg(sub));
}

// Registered at static initialization; the empty entry adds no options of its own, so project
// takes only the common ones.
const bool registered = RegisterCommand({"project",
                                         "project save NAME | list",
                                         "save the settings as a project, or list the projects",
                                         kHelp,
                                         {},
                                         runProject});

} // namespace
} // namespace quill::cli
