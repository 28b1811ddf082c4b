#pragma once
// The demo's own random numbers: a SplitMix64 generator, so that one seed
// gives the same installation on every machine and standard library.
#include <cstdint>
#include <string>
#include <vector>

namespace kw::demo {

class DemoRandom {
  public:
    explicit DemoRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    long Between(long low, long high) {
        return low + static_cast<long>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // True in percent cases out of 100.
    bool Percent(int percent) { return Between(1, 100) <= percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Between(0, static_cast<long>(items.size()) - 1))];
    }

  private:
    std::uint64_t state_;
};

}  // namespace kw::demo
