#pragma once
// One program-wide generator. Random(n) gives a uniform integer 0..n-1, and 0 when n <= 0.
// Seeded from the clock at start-up; tests and --seed seed it to make a run repeatable.
#include <cstdint>

namespace quill {

void SeedRandom(std::uint64_t seed);
void SeedRandomFromClock();
int Random(int n);
// True after SeedRandom with an explicit seed (so engines that re-seed may stay repeatable).
bool RandomSeededExplicitly();
std::uint64_t RandomSeed();

} // namespace quill
