// The desktop program's figures, driven offscreen in a home folder of the bench's own:
//
//   quill_bench_gui startup            start-up to the window shown, fresh profile
//   quill_bench_gui startup-12mp       the same with a 12-megapixel last picture to reopen
//   quill_bench_gui preview            slider changes with live previews on a 12-megapixel picture
//   quill_bench_gui eventloop          the largest gap between ticks of a 10 ms timer during a
//                                      3072 x 3072 mosaic run
//   quill_bench_gui memory             peak memory with a 24-megapixel picture open and its
//                                      mosaic shown, and with a 3072 x 3072 mosaic shown
//   quill_bench_gui pen                the crazy pen on a 4000 x 3000 picture at 100%: a press,
//                                      a tick (one character painted and shown), and the memory
//                                      of ten strokes' undo snapshots
//
// Each case runs in a process of its own (bench/run_gui_bench.sh runs them all), since the peak
// memory only grows within a process.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "persist/SettingsStore.h"
#include "raster/Fonts.h"
#include "raster/Formatting.h"
#include "raster/ProgramFiles.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"
#include "ui/MainWindow.h"
#include "ui/views/DrawingView.h"
#include "ui/views/PenInput.h"
#include "ui/views/ViewArea.h"
#include "ui/views/ZoomPanel.h"

namespace {

using namespace quill;

QString MakePicture(const QTemporaryDir& dir, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb((x * 255) / w, (y * 255) / h, ((x ^ y) & 0xFF));
    }
    const QString path = dir.filePath(QStringLiteral("picture-%1x%2.jpg").arg(w).arg(h));
    image.save(path, "JPEG", 90);
    return path;
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

struct Program {
    ui::UnattendedDialogs dialogs; // the window writes its messages to the terminal
    ui::Document doc;
    ui::MainWindow window{doc, dialogs};
};

// Creates and shows the window; returns the time to the first paint in ms.
double StartUp(Program& p, bool reopen) {
    QElapsedTimer t;
    t.start();
    const QString error = p.window.FormCreate({QCoreApplication::applicationDirPath(), reopen});
    if (!error.isEmpty())
        std::fprintf(stderr, "start-up: %s\n", qPrintable(error));
    p.window.show();
    p.window.FormActivate();
    QCoreApplication::processEvents();
    p.window.grab(); // the first complete paint
    return Ms(t);
}

int Startup(bool withPicture, const QTemporaryDir& dir) {
    if (withPicture) {
        const QString picture = MakePicture(dir, 4000, 3000);
        SettingsStore store;
        (void)store.open();
        (void)store.write({{QStringLiteral("SourceFile1"), picture}});
    }
    Program p;
    const double ms = StartUp(p, true);
    std::printf("startup%s: %.1f ms to the window shown (%s)\n", withPicture ? "-12mp" : "", ms,
                withPicture ? "reopening a 4000 x 3000 picture" : "fresh profile");
    return 0;
}

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %6.1f ms   worst %6.1f ms\n", what, ms[ms.size() / 2], ms.back());
}

int Preview(const QTemporaryDir& dir) {
    Program p;
    StartUp(p, false);
    p.window.openPicture(MakePicture(dir, 4000, 3000));
    auto slider = [&](int Panel::*m) { return p.window.controls().widget<QSlider>(m); };
    auto measure = [&](const char* what, int Panel::*member, int from, int to, const char* tab) {
        p.window.selectTab(QLatin1String(tab));
        std::vector<double> ms;
        for (int v = from; v <= to; ++v) {
            QElapsedTimer t;
            t.start();
            slider(member)->setValue(v);
            QCoreApplication::processEvents();
            ms.push_back(Ms(t));
        }
        Report(what, ms);
    };
    measure("colour correction (brightness)", &Panel::BrightnessBar, 1, 20, "tools");
    measure("circular density", &Panel::CircRadBar, 21, 40, "mosaic");
    measure("circular kerning", &Panel::CircKernBar, 1, 20, "mosaic");
    p.doc.setControl(&Panel::RandCharBox, 1);
    measure("circular density, random chars", &Panel::CircRadBar, 41, 50, "mosaic");
    p.doc.setControl(&Panel::CircRotBox, 1);
    measure("circular kerning, upright chars", &Panel::CircKernBar, 21, 40, "mosaic");
    measure("word-art tuning (threshold)", &Panel::ThresholdBar, 101, 120, "word");
    measure("word-art tuning (density)", &Panel::DensityBar, 80, 99, "word");
    return 0;
}

int EventLoop() {
    Program p;
    StartUp(p, false);
    p.window.openPicture(BundledDataDir(QCoreApplication::applicationDirPath()) +
                         QStringLiteral("/astronaut.png"));
    p.doc.setControl(&Panel::SizeBar, 12); // 512 x 512 -> 3072 x 3072
    QElapsedTimer clock;
    qint64 last = 0, worst = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
        ++ticks;
    });
    QSignalSpy shown(&p.window, &ui::MainWindow::runShown);
    clock.start();
    timer.start();
    p.window.start();
    shown.wait(600000);
    const double run = Ms(clock);
    timer.stop();
    std::printf("eventloop: 3072 x 3072 mosaic run %.0f ms, %d ticks, largest gap %.1f ms\n", run,
                ticks, double(worst) / 1e6);
    return 0;
}

int Memory(const QTemporaryDir& dir) {
    Program p;
    StartUp(p, false);
    QSignalSpy shown(&p.window, &ui::MainWindow::runShown);
    p.window.openPicture(MakePicture(dir, 6144, 4096)); // 24 x 2^20 pixels
    std::printf("memory: 24-megapixel picture open: peak %.0f MB\n",
                double(PeakProcessMemory()) / 1048576);
    p.doc.setControl(&Panel::SizeBar, 1); // its mosaic: 3072 x 2048
    p.window.start();
    shown.wait(600000);
    std::printf("memory: and its 3072 x 2048 mosaic shown: peak %.0f MB\n",
                double(PeakProcessMemory()) / 1048576);
    p.window.openPicture(BundledDataDir(QCoreApplication::applicationDirPath()) +
                         QStringLiteral("/astronaut.png"));
    p.doc.setControl(&Panel::SizeBar, 12);
    p.window.start();
    shown.wait(600000);
    std::printf("memory: then a 3072 x 3072 mosaic shown: peak %.0f MB\n",
                double(PeakProcessMemory()) / 1048576);
    return 0;
}

// A tick as the user sees it: the character painted and the changed area repainted at once.
int Pen(const QTemporaryDir& dir) {
    Program p;
    StartUp(p, false);
    p.window.openPicture(MakePicture(dir, 4000, 3000));
    p.window.selectTab(QStringLiteral("crazy"));
    ui::ViewArea& views = p.window.views();
    views.zoomPanel()->ImgEnZoom(ui::ZoomSender::OneX);
    ui::DrawingView& view = *views.crazyView();
    ui::PenInput& pen = *views.pen();
    QCoreApplication::processEvents();
    view.repaint();
    const double before = double(PeakProcessMemory()) / 1048576;
    std::vector<double> presses, ticks;
    const QPoint centre(2000, 1500);
    for (int stroke = 0; stroke < 10; ++stroke) {
        QElapsedTimer clock;
        clock.start();
        pen.press(kCrazyMode, centre);
        presses.push_back(Ms(clock));
        for (int i = 0; i < 100; ++i) {
            pen.move(kCrazyMode, centre + QPoint((i % 20) * 12 - 120, (i / 20) * 12 - 30));
            clock.restart();
            pen.tick();
            view.repaint(); // only the area the tick changed is pending
            ticks.push_back(Ms(clock));
        }
        pen.release(kCrazyMode);
    }
    const double after = double(PeakProcessMemory()) / 1048576;
    std::sort(presses.begin(), presses.end());
    std::sort(ticks.begin(), ticks.end());
    const double layerMB = 4000.0 * 3000 * 4 / 1048576;
    std::printf("pen: 4000 x 3000 at 100%%: press median %.1f ms, tick median %.2f ms, 95th %.2f "
                "ms, worst %.2f ms over %zu ticks\n",
                presses[presses.size() / 2], ticks[ticks.size() / 2],
                ticks[ticks.size() * 95 / 100], ticks.back(), ticks.size());
    std::printf("pen: ten strokes' undo snapshots: peak memory grew %.0f MB (painting layer %.0f "
                "MB, %d snapshots)\n",
                after - before, layerMB, p.doc.ws().CrazyImgEn.undoCount());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(v, home.path().toUtf8());
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("startup");
    if (mode == QLatin1String("startup"))
        return Startup(false, home);
    if (mode == QLatin1String("startup-12mp"))
        return Startup(true, home);
    if (mode == QLatin1String("preview"))
        return Preview(home);
    if (mode == QLatin1String("eventloop"))
        return EventLoop();
    if (mode == QLatin1String("memory"))
        return Memory(home);
    if (mode == QLatin1String("pen"))
        return Pen(home);
    std::fprintf(stderr,
                 "usage: quill_bench_gui startup|startup-12mp|preview|eventloop|memory|pen\n");
    return 2;
}
