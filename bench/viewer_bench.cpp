// The result viewer's repaint: a 20000 x 20000 result (400 megapixels) and a 3072 x 3072 one in a
// 696 x 622 viewer, at the zooms 5 to 200 % and at several scroll positions of each. Prints the
// median and the worst repaint per zoom, and the time to set the picture (its halved copies are
// made then). A repaint within 16 ms keeps panning at the screen's pace.
//
//   quill_bench_viewer [side ...]     (default: 20000 3072)
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "raster/HugePages.h"
#include "ui/views/ResultViewer.h"

namespace {

constexpr int kViewWidth = 696;
constexpr int kViewHeight = 622;
constexpr int kRepeats = 5;

// Wall time and this thread's processor time: on a shared machine the second shows the cost
// without the waits for a processor.
struct Clock {
    QElapsedTimer wall;
    double cpuStart = 0;
    static double cpuNow() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    void restart() {
        wall.start();
        cpuStart = cpuNow();
    }
    double wallMs() const { return wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return cpuNow() - cpuStart; }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Something other than one colour, so that nothing is faster for it.
QImage MakePicture(int side) {
    QImage picture(side, side, QImage::Format_ARGB32);
    if (picture.isNull())
        return picture;
    // As the engines' rasters are.
    quill::AdviseHugePages(picture.bits(), static_cast<std::size_t>(picture.sizeInBytes()));
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = 0xFF000000u | static_cast<quint32>((x * 7) & 0xFF) << 16 |
                     static_cast<quint32>((y * 13) & 0xFF) << 8 |
                     static_cast<quint32>((x ^ y) & 0xFF);
    }
    return picture;
}

void Bench(QApplication& app, int side) {
    Clock timer;
    timer.restart();
    QImage picture = MakePicture(side);
    if (picture.isNull()) {
        std::printf("%d x %d: not enough memory for the picture\n", side, side);
        return;
    }
    std::printf("%d x %d (%.0f megapixels), made in %.0f ms\n", side, side,
                side * static_cast<double>(side) / 1e6, timer.wallMs());

    quill::ui::ResultViewer viewer;
    viewer.resize(kViewWidth, kViewHeight);
    viewer.show();
    app.processEvents();
    timer.restart();
    viewer.setImage(std::move(picture));
    std::printf("  set picture (%d levels): %.1f ms wall, %.1f ms processor\n", viewer.levelCount(),
                timer.wallMs(), timer.cpuMs());

    const double positions[][2] = {{0, 0}, {0.5, 0.5}, {1, 1}, {0.25, 0.75}, {0.9, 0.1}};
    std::printf("  repaint ms   wall: median  worst   processor: median  worst\n");
    for (const int zoom : {5, 10, 33, 50, 100, 200}) {
        viewer.setScale(static_cast<float>(zoom) / 100.0f);
        const int scaled = static_cast<int>(side * zoom / 100.0);
        std::vector<double> wall, cpu;
        for (const auto& p : positions) {
            viewer.setScrollPosition({static_cast<int>(p[0] * (scaled - kViewWidth)),
                                      static_cast<int>(p[1] * (scaled - kViewHeight))});
            for (int i = 0; i < kRepeats; ++i) {
                timer.restart();
                viewer.repaint();
                wall.push_back(timer.wallMs());
                cpu.push_back(timer.cpuMs());
            }
        }
        std::printf("  zoom %3d%%         %6.2f %6.2f              %6.2f %6.2f\n", zoom,
                    Median(wall), Worst(wall), Median(cpu), Worst(cpu));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sides;
    for (int i = 1; i < argc; ++i)
        if (const int side = QString::fromLocal8Bit(argv[i]).toInt(); side > 0)
            sides.push_back(side);
    if (sides.empty())
        sides = {20000, 3072};
    for (const int side : sides)
        Bench(app, side);
    return 0;
}
