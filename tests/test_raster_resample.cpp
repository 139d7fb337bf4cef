#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <random>

#include "TestSupport.h"
#include "raster/Resample.h"

using namespace quill;
using namespace quill::test;

namespace {
// The largest difference of any channel between every pixel and `c`.
int MaxDeviation(const Raster& r, Color32 c) {
    int worst = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const Color32 p = r.pixel(x, y);
            worst = std::max(
                {worst, std::abs(AlphaOf32(p) - AlphaOf32(c)), std::abs(RedOf32(p) - RedOf32(c)),
                 std::abs(GreenOf32(p) - GreenOf32(c)), std::abs(BlueOf32(p) - BlueOf32(c))});
        }
    return worst;
}
} // namespace

TEST(ResampleBitmap32, GivesTheRequestedSizeAndKeepsAFlatColourExactlyFlat) {
    const int sizes[] = {1, 2, 3, 5, 8, 17, 64};
    for (const ResampleFilter filter : {ResampleFilter::Lanczos3, ResampleFilter::Triangle})
        for (const Color32 colour : {0xFF336699u, 0x80336699u, 0x00000000u, 0xFFFFFFFFu}) {
            for (const int sw : sizes)
                for (const int sh : {1, 3, 17})
                    for (const auto& [nw, nh] : {std::pair{1, 1}, std::pair{2, 7}, std::pair{33, 5},
                                                 std::pair{sw * 3, sh}, std::pair{sw, sh * 2}}) {
                        Raster r = Filled(sw, sh, colour);
                        r.font.face = "Courier New";
                        r.font.size = 31;
                        if (filter == ResampleFilter::Lanczos3)
                            ResampleBitmap32(r, nw, nh);
                        else
                            r.setImage(ResampleImage(r.image(), nw, nh, filter));
                        ASSERT_EQ(r.width(), nw) << sw << "x" << sh << " -> " << nw << "x" << nh;
                        ASSERT_EQ(r.height(), nh) << sw << "x" << sh << " -> " << nw << "x" << nh;
                        EXPECT_EQ(r.image().format(), QImage::Format_ARGB32);
                        // The weights of every pixel sum to exactly 1: not one step off.
                        EXPECT_EQ(MaxDeviation(r, colour), 0)
                            << std::hex << colour << std::dec << " " << sw << "x" << sh << " -> "
                            << nw << "x" << nh << "\n"
                            << (r.width() * r.height() <= 64 ? Dump(r) : std::string());
                        EXPECT_EQ(r.font.face, "Courier New"); // the raster keeps its font
                        EXPECT_EQ(r.font.size, 31);
                    }
        }
}

TEST(ResampleBitmap32, KeepsAnEdgeBetweenTwoHalves) {
    // Left half black, right half white: after enlarging, the far left stays dark and the far
    // right stays light (a mirrored or shifted result would fail).
    Raster r = Filled(8, 4, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            r.setPixel(x, y, 0xFF000000);
    ResampleBitmap32(r, 32, 16);
    for (int y = 0; y < 16; ++y) {
        EXPECT_LT(RedOf32(r.pixel(2, y)), 40) << Dump(r);
        EXPECT_GT(RedOf32(r.pixel(29, y)), 215) << Dump(r);
    }
}

TEST(ResampleBitmap32, DegenerateSizesDoNotCrash) {
    Raster r = Filled(4, 4, 0xFF102030);
    ResampleBitmap32(r, 0, -5); // sizes below one pixel count as one
    EXPECT_EQ(r.width(), 1);
    EXPECT_EQ(r.height(), 1);

    Raster empty;
    ResampleBitmap32(empty, 10, 10);
    EXPECT_TRUE(empty.isEmpty() || (empty.width() == 10 && empty.height() == 10));
}

TEST(ResampleBitmap, GivesAnOpaqueTwentyFourBitPictureOfTheRequestedSize) {
    for (const auto& [nw, nh] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{40, 30}}) {
        QImage picture(6, 5, QImage::Format_ARGB32);
        picture.fill(0x40123456);
        ResampleBitmap(picture, nw, nh);
        EXPECT_EQ(picture.size(), QSize(nw, nh));
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        EXPECT_FALSE(picture.hasAlphaChannel());
    }
}

// ---- The definition, pinned -------------------------------------------------------------------

namespace {

// The resampling of Resample.h written out the plain way: the weights of each result pixel,
// then both passes over the whole picture in 64-bit sums, nothing narrowed, no pass skipped.
struct Tap {
    int index;
    int weight;
};
using Taps = std::vector<std::vector<Tap>>;

double Kernel(ResampleFilter filter, double x) {
    const auto sinc = [](double t) {
        return t == 0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
    };
    if (filter == ResampleFilter::Triangle)
        return std::max(0.0, 1 - std::fabs(x));
    return std::fabs(x) < 3 ? sinc(x) * sinc(x / 3) : 0.0;
}

Taps ReferenceWeights(int src, int dst, ResampleFilter filter) {
    const double s = double(dst) / double(src);
    const double radius = filter == ResampleFilter::Triangle ? 1 : 3;
    const double scale = std::min(s, 1.0);
    Taps taps(dst);
    for (int i = 0; i < dst; ++i) {
        const double c = (i + 0.5) / s - 0.5;
        std::map<int, double> bins; // source index -> weight, edges folded
        for (long long j = std::floor(c - radius / scale); j <= std::ceil(c + radius / scale); ++j)
            if (const double x = (double(j) - c) * scale; std::fabs(x) < radius)
                bins[int(std::clamp<long long>(j, 0, src - 1))] += Kernel(filter, x);
        double sum = 0;
        for (const auto& [j, w] : bins)
            sum += w;
        int total = 0;
        for (const auto& [j, w] : bins) {
            taps[i].push_back({j, int(std::lround(w / sum * 16384))});
            total += taps[i].back().weight;
        }
        auto largest = std::max_element(taps[i].begin(), taps[i].end(), [](Tap a, Tap b) {
            return a.weight < b.weight; // the first of equals
        });
        largest->weight += 16384 - total;
    }
    return taps;
}

int Channel(const QImage& image, int x, int y, int c) { return image.constScanLine(y)[4 * x + c]; }

QImage Reference(const QImage& picture, int w, int h, ResampleFilter filter) {
    const Taps across = ReferenceWeights(picture.width(), w, filter);
    const Taps down = ReferenceWeights(picture.height(), h, filter);
    QImage out(w, h, QImage::Format_ARGB32);
    std::vector<std::int64_t> mid(std::size_t(picture.width()) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < picture.width(); ++x)
            for (int c = 0; c < 4; ++c) {
                std::int64_t sum = 0;
                for (const Tap t : down[y])
                    sum += std::int64_t(t.weight) * Channel(picture, x, t.index, c);
                mid[4 * x + c] = (sum + 128) >> 8;
            }
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                std::int64_t sum = 0;
                for (const Tap t : across[x])
                    sum += t.weight * mid[4 * t.index + c];
                out.scanLine(y)[4 * x + c] =
                    std::uint8_t(std::clamp<std::int64_t>((sum + (1 << 19)) >> 20, 0, 255));
            }
    }
    return out;
}

enum class Pattern { Noise, Checker, Lobes };

// Noise: every channel random. Checker: black and white pixels. Lobes: the worst case for the
// middle result pixel: blue and green 255 where its two weights have the same sign (the largest
// sum there is), red 255 where they differ (the most negative).
QImage MakePicture(int w, int h, Pattern pattern, ResampleFilter filter, int dstW, int dstH) {
    QImage picture(w, h, QImage::Format_ARGB32);
    std::mt19937 random(std::uint32_t(w * 7919 + h));
    const Taps across = ReferenceWeights(w, dstW, filter);
    const Taps down = ReferenceWeights(h, dstH, filter);
    const auto sign = [](const std::vector<Tap>& taps, int index) {
        for (const Tap t : taps)
            if (t.index == index)
                return (t.weight > 0) - (t.weight < 0);
        return 0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 pixel = 0;
            if (pattern == Pattern::Noise) {
                pixel = Color32(random());
            } else if (pattern == Pattern::Checker) {
                pixel = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
            } else {
                const int product = sign(across[dstW / 2], x) * sign(down[dstH / 2], y);
                pixel = MakeColor32(255, product < 0 ? 255 : 0, product > 0 ? 255 : 0,
                                    product > 0 ? 255 : 0);
            }
            reinterpret_cast<Color32*>(picture.scanLine(y))[x] = pixel;
        }
    return picture;
}

// Picks the inner loops for one scope.
struct LoopsFor {
    explicit LoopsFor(ResampleLoops loops) { SetResampleLoops(loops); }
    ~LoopsFor() { SetResampleLoops(ResampleLoops::Widest); }
};

std::string Describe(int sw, int sh, int dw, int dh, ResampleFilter filter) {
    return std::to_string(sw) + "x" + std::to_string(sh) + " -> " + std::to_string(dw) + "x" +
           std::to_string(dh) + (filter == ResampleFilter::Triangle ? " triangle" : " lanczos");
}

} // namespace

TEST(ResampleImage, GivesExactlyTheDefinitionsBitsWithEveryKindOfInnerLoop) {
    struct Case {
        int sw, sh, dw, dh;
        Pattern pattern;
    };
    const Case cases[] = {
        {37, 23, 11, 9, Pattern::Noise},   // reduced, odd sizes
        {13, 17, 40, 51, Pattern::Noise},  // enlarged
        {29, 31, 29, 12, Pattern::Noise},  // same width: that pass is skipped
        {19, 7, 45, 7, Pattern::Noise},    // same height
        {50, 40, 70, 15, Pattern::Noise},  // one axis each way
        {1, 1, 5, 3, Pattern::Noise},      // a one-pixel source
        {9, 14, 1, 1, Pattern::Noise},     // a one-pixel result
        {1, 9, 3, 1, Pattern::Noise},      // one column to three, nine rows to one
        {24, 24, 9, 40, Pattern::Checker}, // black and white, reduced and enlarged
        {3072, 4, 1, 2, Pattern::Lobes},   // the largest reduction, across
        {4, 3072, 2, 1, Pattern::Lobes},   // and down
        {3, 2, 4096, 5, Pattern::Lobes},   // the largest enlargements
        {2, 3, 5, 4096, Pattern::Lobes},   // and down
        {1, 2, 4096, 3, Pattern::Checker}, // one column to 4096
        {6, 6, 36, 36, Pattern::Lobes},    // the text mosaic's six times
    };
    for (const ResampleLoops loops :
         {ResampleLoops::Widest, ResampleLoops::Sse2, ResampleLoops::Plain}) {
        LoopsFor scope(loops);
        for (const ResampleFilter filter : {ResampleFilter::Lanczos3, ResampleFilter::Triangle})
            for (const Case& c : cases) {
                const QImage picture = MakePicture(c.sw, c.sh, c.pattern, filter, c.dw, c.dh);
                const QImage expected = Reference(picture, c.dw, c.dh, filter);
                const QImage got = ResampleImage(picture, c.dw, c.dh, filter);
                ASSERT_EQ(got.size(), QSize(c.dw, c.dh));
                EXPECT_EQ(got, expected)
                    << Describe(c.sw, c.sh, c.dw, c.dh, filter) << ", loops " << int(loops);
                if (c.pattern == Pattern::Noise) { // the same without alpha
                    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
                    EXPECT_EQ(
                        ResampleImage(rgb, c.dw, c.dh, filter),
                        Reference(rgb.convertToFormat(QImage::Format_ARGB32), c.dw, c.dh, filter))
                        << Describe(c.sw, c.sh, c.dw, c.dh, filter) << " RGB32, loops "
                        << int(loops);
                }
            }
    }
}

TEST(ResampleImage, TriangleWeightsAndRoundingByHand) {
    // 4 -> 2: result 0 weighs the sources 1/2, 3/8, 1/8, 0 and result 1 the reverse; 2 -> 4:
    // 1, 3/4 1/4, 1/4 3/4, 1. Halves round up. Each channel (B, G, R, A) is a case of its own.
    struct Case {
        std::vector<std::array<int, 4>> source; // per pixel: B, G, R, A
        std::vector<std::array<int, 4>> result;
    };
    const Case cases[] = {
        {{{1, 0, 3, 255}, {0, 4, 0, 255}, {4, 0, 0, 0}, {8, 1, 1, 0}},
         // 1/2 + 1/2 = 1, 3/2 -> 2, 3/2 -> 2, 255 * 7/8 = 223.1; 11/2 -> 6, 1/2 + 1/2, 1/2 -> 1,
         // 255 / 8 = 31.9
         {{1, 2, 2, 223}, {6, 1, 1, 32}}},
        {{{0, 2, 10, 255}, {2, 0, 20, 0}},
         {{0, 2, 10, 255}, {1, 2, 13, 191}, {2, 1, 18, 64}, {2, 0, 20, 0}}},
    };
    const auto pack = [](const std::array<int, 4>& p) {
        return MakeColor32(p[3], p[2], p[1], p[0]);
    };
    for (const Case& c : cases)
        for (const bool across : {true, false}) {
            const int n = int(c.source.size()), m = int(c.result.size());
            QImage picture(across ? n : 1, across ? 1 : n, QImage::Format_ARGB32);
            for (int i = 0; i < n; ++i)
                picture.setPixel(across ? i : 0, across ? 0 : i, pack(c.source[i]));
            const QImage got =
                ResampleImage(picture, across ? m : 1, across ? 1 : m, ResampleFilter::Triangle);
            for (int i = 0; i < m; ++i)
                EXPECT_EQ(got.pixel(across ? i : 0, across ? 0 : i), pack(c.result[i]))
                    << n << " -> " << m << (across ? " across" : " down") << ", pixel " << i;
        }
}

TEST(RowResampler, RowByRowGivesTheWholePicturesBitsAndEachRowAsSoonAsItsSourceIsIn) {
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {{33, 41, 10, 7}, {12, 9, 31, 40}, {17, 17, 17, 29},
                          {21, 30, 8, 30}, {40, 3, 9, 1},   {1, 1, 3, 4}};
    for (const ResampleFilter filter : {ResampleFilter::Lanczos3, ResampleFilter::Triangle})
        for (const bool opaque : {false, true})
            for (const Case& c : cases) {
                const std::string what =
                    Describe(c.sw, c.sh, c.dw, c.dh, filter) + (opaque ? " opaque" : "");
                const QImage picture = MakePicture(c.sw, c.sh, Pattern::Noise, filter, c.dw, c.dh);
                QImage whole = ResampleImage(picture, c.dw, c.dh, filter);
                if (opaque) // alpha not filtered: the colours alike, alpha 255
                    for (int y = 0; y < c.dh; ++y)
                        for (int x = 0; x < c.dw; ++x)
                            whole.setPixel(x, y, whole.pixel(x, y) | 0xFF000000u);
                // The source row after which each result row can be complete.
                const Taps down = ReferenceWeights(c.sh, c.dh, filter);
                std::vector<int> due(c.dh);
                for (int y = 0, last = 0; y < c.dh; ++y) {
                    for (const Tap t : down[y])
                        if (t.weight)
                            last = std::max(last, t.index);
                    due[y] = last;
                }
                // Fed one row at a time, then in uneven runs of rows, with each kind of loop.
                for (const auto& [runs, loops] :
                     {std::pair{false, ResampleLoops::Widest},
                      std::pair{true, ResampleLoops::Widest}, std::pair{false, ResampleLoops::Sse2},
                      std::pair{false, ResampleLoops::Plain}}) {
                    LoopsFor scope(loops);
                    QImage streamed(c.dw, c.dh, QImage::Format_ARGB32);
                    streamed.fill(0x12345678);
                    int pushing = 0, expectedY = 0;
                    RowResampler resampler(
                        c.sw, c.sh, c.dw, c.dh, filter, opaque, [&](int y, const Color32* row) {
                            EXPECT_EQ(y, expectedY++) << what;
                            if (!runs) {
                                EXPECT_EQ(pushing, due[y]) << what << ", result row " << y;
                            }
                            std::memcpy(streamed.scanLine(y), row, std::size_t(c.dw) * 4);
                        });
                    for (int y = 0, step = 0; y < c.sh; ++step) {
                        const int count = runs ? std::min(step % 7 + 1, c.sh - y) : 1;
                        pushing = y;
                        if (runs)
                            resampler.pushRows(picture.constScanLine(y), picture.bytesPerLine(),
                                               count);
                        else
                            resampler.pushRow(
                                reinterpret_cast<const Color32*>(picture.constScanLine(y)));
                        y += count;
                    }
                    EXPECT_EQ(expectedY, c.dh) << what;
                    EXPECT_EQ(resampler.rowsOut(), c.dh) << what;
                    EXPECT_EQ(streamed, whole) << what << (runs ? ", in runs" : ", row by row")
                                               << ", loops " << int(loops);
                }
            }
}

TEST(RowResampler, SizesBelowOneCountAsOneAndRowsAfterTheLastAreIgnored) {
    std::vector<std::pair<int, Color32>> rows;
    RowResampler resampler(0, -2, -1, 0, ResampleFilter::Lanczos3, false,
                           [&](int y, const Color32* row) {
                               rows.push_back({y, row[0]});
                           });
    for (const Color32 pixel : {0x80102030u, 0xFFFFFFFFu, 0u})
        resampler.pushRow(&pixel);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::pair(0, Color32(0x80102030u)));
    EXPECT_EQ(resampler.rowsIn(), 1);
}

// Enlarging a picture a few rows tall to thousands of rows opens every result row at once; the
// resampler keeps the source rows instead of a row of sums for each (which would need 200 MB
// here). Each run of the tests is a process of its own, so the peak tells.
TEST(RowResampler, AVeryTallEnlargementKeepsLittleInMemory) {
    const auto peakKb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return long(usage.ru_maxrss);
    };
    const long before = peakKb();
    const int width = 3000, height = 4096;
    std::vector<Color32> source(std::size_t(width) * 2);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = 0xFF000000u | Color32(i * 2654435761u >> 8);
    int rows = 0;
    RowResampler resampler(width, 2, width, height, ResampleFilter::Lanczos3, true,
                           [&](int y, const Color32*) { EXPECT_EQ(y, rows++); });
    resampler.pushRows(reinterpret_cast<const uchar*>(source.data()), width * 4, 2);
    EXPECT_EQ(rows, height);
    EXPECT_LT(peakKb() - before, 64 * 1024);
}
