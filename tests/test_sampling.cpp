#include <gtest/gtest.h>

#include "TestSupport.h"
#include "raster/Sampling.h"

using namespace quill;
using namespace quill::test;

TEST(ShellSortPaired, SortsKeysAndCarriesValues) {
    std::vector<int> keys{0, 3, 1, 2}, values{0, 10, 20, 30};
    ShellSortPaired(keys, values, 3);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(values, (std::vector<int>{0, 20, 30, 10}));
}
