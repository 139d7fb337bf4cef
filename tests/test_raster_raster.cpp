#include <gtest/gtest.h>

#include <atomic>

#include "raster/Raster.h"

using namespace quill;

// A large output is filled band by band so that a cancel need not wait for all of it: with the
// run going every pixel gets the colour; once it is stopped the fill ends before touching more.
TEST(RasterClear, AStoppableFillFillsEverythingOrStopsAtOnce) {
    Raster raster;
    raster.setSize(3000, 700); // more than one band
    std::atomic<bool> keepRunning{true};
    ASSERT_TRUE(raster.clear(0xFF336699u, keepRunning));
    for (const QPoint p : {QPoint(0, 0), QPoint(2999, 0), QPoint(1500, 350), QPoint(2999, 699)})
        EXPECT_EQ(raster.pixel(p.x(), p.y()), 0xFF336699u) << p.x() << "," << p.y();

    keepRunning = false;
    EXPECT_FALSE(raster.clear(0xFFFFFFFFu, keepRunning));
    EXPECT_EQ(raster.pixel(0, 0), 0xFF336699u) << "a stopped fill leaves the pixels as they were";
    EXPECT_EQ(raster.pixel(2999, 699), 0xFF336699u);

    Raster empty; // no pixels: nothing to fill, nothing to stop
    keepRunning = true;
    EXPECT_TRUE(empty.clear(0xFFFFFFFFu, keepRunning));
}
