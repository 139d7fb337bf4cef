#include "raster/Random.h"

#include <chrono>
#include <random>

namespace quill {
namespace {
struct Generator {
    std::mt19937_64 engine{std::random_device{}()};
    std::uint64_t seed = 0;
    bool explicitSeed = false;
};
Generator& generator() {
    static Generator g;
    return g;
}
} // namespace

void SeedRandom(std::uint64_t seed) {
    generator().engine.seed(seed);
    generator().seed = seed;
    generator().explicitSeed = true;
}

void SeedRandomFromClock() {
    auto seed = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    generator().engine.seed(seed);
    generator().seed = seed;
    generator().explicitSeed = false;
}

int Random(int n) {
    if (n <= 0)
        return 0;
    // Unbiased: uniform_int_distribution rejects the tail of the 64-bit range.
    std::uniform_int_distribution<int> dist(0, n - 1);
    return dist(generator().engine);
}

bool RandomSeededExplicitly() { return generator().explicitSeed; }
std::uint64_t RandomSeed() { return generator().seed; }

} // namespace quill
