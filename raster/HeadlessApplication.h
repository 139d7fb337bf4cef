#pragma once
// The toolkit started for the command-line tools (the command line, the benchmarks, the tests):
// no window system, the font faces registered, and our own options kept from the toolkit.
#include <QGuiApplication>
#include <QStringList>
#include <memory>

namespace quill {

class HeadlessApplication {
  public:
    // `largePictures`: the run will handle large pictures, so it is worth starting once more
    // with huge-page backed allocations (see the source).
    // `deferToolkit`: the toolkit (and with it the font system, which takes a few tens of
    // milliseconds to start) is started on the first use of fonts instead of now, so that work
    // that needs no fonts can begin first.
    HeadlessApplication(int argc, char** argv, const QString& name, bool largePictures = true,
                        bool deferToolkit = false);
    ~HeadlessApplication();
    // The command line as given; the toolkit sees only the program name, so that it takes no
    // option such as "--style" for itself.
    const QStringList& arguments() const { return args_; }

  private:
    void start();
    int qtArgc_ = 1;
    char** argv_ = nullptr;
    QStringList args_;
    std::unique_ptr<QGuiApplication> app_;
};

} // namespace quill
