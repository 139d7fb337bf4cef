#pragma once
// The toolkit started for the command-line tools (the command line, the benchmarks, the tests):
// no window system, the font faces registered, and our own options kept from the toolkit.
#include <QGuiApplication>
#include <QStringList>
#include <memory>

namespace quill {

class HeadlessApplication {
  public:
    HeadlessApplication(int argc, char** argv, const QString& name);
    ~HeadlessApplication();
    // The command line as given; the toolkit sees only the program name, so that it takes no
    // option such as "--style" for itself.
    const QStringList& arguments() const { return args_; }

  private:
    int qtArgc_ = 1;
    QStringList args_;
    std::unique_ptr<QGuiApplication> app_;
};

} // namespace quill
