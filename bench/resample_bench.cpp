// Times the resampler on the sizes the engines ask for: a 3072 x 3072 photograph reduced to the
// character grids of the ASCII and block modes (181 x 134 and 181 x 268 cells), and a 512 x 512
// picture enlarged to the 3072 x 3072 of the text mosaic at SizeBar 12, opaque and with alpha.
// The last case feeds the row resampler one source row at a time, as a streaming decoder will.
// Each case runs several times on one thread; the best and the median wall time are printed.
// The process starts as the command line does (HeadlessApplication).
//
//   quill_bench_resample [--case NAME] [--runs N]
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "raster/HeadlessApplication.h"
#include "raster/Resample.h"

namespace {

// A picture with smooth gradients, sharp edges and noise, so that no pass sees only flat rows.
QImage MakePicture(int w, int h, bool withAlpha) {
    QImage picture(w, h, QImage::Format_ARGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quill::Color32*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 27);
            const int r = (x * 255 / std::max(1, w - 1) + noise) & 0xFF;
            const int g = (y * 255 / std::max(1, h - 1)) ^ (((x / 37 + y / 53) & 1) * 0x80);
            const int b = (noise * 8 + x + y) & 0xFF;
            const int a = withAlpha ? ((x + 2 * y) & 0xFF) : 0xFF;
            line[x] = quill::MakeColor32(a, r, g & 0xFF, b);
        }
    }
    return picture;
}

struct Case {
    const char* name;
    int srcW, srcH, dstW, dstH;
    bool alpha;
    bool streaming; // fed row by row through RowResampler
};

const Case kCases[] = {
    {"reduce-134", 3072, 3072, 181, 134, false, false},
    {"reduce-268", 3072, 3072, 181, 268, false, false},
    {"enlarge", 512, 512, 3072, 3072, false, false},
    {"enlarge-alpha", 512, 512, 3072, 3072, true, false},
    {"stream-134", 3072, 3072, 181, 134, false, true},
};

// Wall time of one run in milliseconds; `check` receives a value of the result so that the
// work cannot be left out.
double RunOnce(const Case& c, const QImage& picture, std::uint32_t& check) {
    QElapsedTimer timer;
    timer.start();
    if (!c.streaming) {
        const QImage out =
            quill::ResampleImage(picture, c.dstW, c.dstH, quill::ResampleFilter::Lanczos3);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        check += reinterpret_cast<const quill::Color32*>(out.constScanLine(c.dstH / 2))[c.dstW / 2];
        return ms;
    }
    std::uint32_t seen = 0;
    quill::RowResampler resampler(c.srcW, c.srcH, c.dstW, c.dstH, quill::ResampleFilter::Lanczos3,
                                  !c.alpha,
                                  [&](int, const quill::Color32* row) { seen ^= row[c.dstW / 2]; });
    for (int y = 0; y < c.srcH; ++y)
        resampler.pushRow(reinterpret_cast<const quill::Color32*>(picture.constScanLine(y)));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    check += seen;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    quill::HeadlessApplication app(argc, argv, QStringLiteral("quill_bench_resample"));
    const QStringList args = app.arguments();
    std::string only;
    int runs = 7;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--case") && i + 1 < args.size())
            only = args[++i].toStdString();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: quill_bench_resample [--case NAME] [--runs N]\n");
            return 2;
        }
    }
    std::printf("%-14s %22s %10s %10s\n", "case", "size", "best ms", "median ms");
    std::uint32_t check = 0;
    for (const Case& c : kCases) {
        if (!only.empty() && only != c.name)
            continue;
        const QImage picture = MakePicture(c.srcW, c.srcH, c.alpha);
        std::vector<double> times;
        RunOnce(c, picture, check); // warm-up: first touches of the memory
        for (int i = 0; i < runs; ++i)
            times.push_back(RunOnce(c, picture, check));
        std::sort(times.begin(), times.end());
        char size[64];
        std::snprintf(size, sizeof size, "%dx%d -> %dx%d", c.srcW, c.srcH, c.dstW, c.dstH);
        std::printf("%-14s %22s %10.2f %10.2f\n", c.name, size, times.front(),
                    times[times.size() / 2]);
        std::fflush(stdout);
    }
    std::printf("(check %08x)\n", check);
    return 0;
}
