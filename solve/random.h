#pragma once

#include <cstdint>

namespace zeph {

// xoshiro256** seeded through splitmix64: the same numbers from the same seed on every platform
// and standard library, which std::uniform_*_distribution does not promise.
class Random {
  public:
    explicit Random(std::uint64_t seed) {
        for (std::uint64_t& word : state_) word = SplitMix(seed);
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotate(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotate(state_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    // Uniform in [0, n) for 0 < n < 2^32.
    std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32);
    }

    // Uniform in [lo, hi].
    long long Between(long long lo, long long hi) {
        return lo + static_cast<long long>(Below(static_cast<std::uint32_t>(hi - lo + 1)));
    }

    // A seed of its own for stream `index` of `seed`, so that streams do not overlap.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t index) {
        std::uint64_t s = seed ^ (0x9E3779B97F4A7C15ULL * (index + 1));
        return SplitMix(s);
    }

  private:
    static std::uint64_t Rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t SplitMix(std::uint64_t& s) {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state_[4];
};

}  // namespace zeph
