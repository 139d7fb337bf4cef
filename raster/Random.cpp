#include "raster/Random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace quill {
namespace {
// Shared by a run on a worker thread and the window's thread; each call takes the lock.
struct Generator {
    std::mutex mutex;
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
    const std::lock_guard lock(generator().mutex);
    generator().engine.seed(seed);
    generator().seed = seed;
    generator().explicitSeed = true;
}

void SeedRandomFromClock() {
    auto seed = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const std::lock_guard lock(generator().mutex);
    generator().engine.seed(seed);
    generator().seed = seed;
    generator().explicitSeed = false;
}

int Random(int n) {
    if (n <= 0)
        return 0;
    // Unbiased: uniform_int_distribution rejects the tail of the 64-bit range.
    std::uniform_int_distribution<int> dist(0, n - 1);
    const std::lock_guard lock(generator().mutex);
    return dist(generator().engine);
}

bool RandomSeededExplicitly() {
    const std::lock_guard lock(generator().mutex);
    return generator().explicitSeed;
}
std::uint64_t RandomSeed() {
    const std::lock_guard lock(generator().mutex);
    return generator().seed;
}

} // namespace quill
