#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "model/overlap_pixels.h"
#include "tests/reference/overlap_pixels_reference.h"

// Allocations of at least g_fail_from bytes fail while it is non-zero.
namespace {
std::size_t g_fail_from = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (g_fail_from != 0 && n >= g_fail_from) throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zeph {
namespace {

Scene Overlapping(double radius) {
    Scene s{};
    s.regions[0] = MagneticRegion{500, 375, 100, radius, 0};
    s.regions[1] = MagneticRegion{520, 375, 100, radius, 0};
    return s;
}

TEST(OverlapPixelsOutOfMemory, LeavesAnEmptyListThatAgreesWithItsCount) {
    OverlapPixels overlap;
    overlap.Rebuild(Overlapping(50));
    ASSERT_GT(overlap.pixel_count, 0);

    g_fail_from = 1 << 20;  // the list of the large overlap cannot be had
    overlap.Rebuild(Overlapping(500));
    g_fail_from = 0;
    EXPECT_EQ(overlap.pixel_count, 0);
    EXPECT_TRUE(overlap.pixels.empty());

    overlap.Rebuild(Overlapping(50));
    g_fail_from = 1;  // nothing at all can be had
    overlap.Rebuild(Overlapping(500));
    g_fail_from = 0;
    EXPECT_EQ(overlap.pixel_count, 0);
    EXPECT_TRUE(overlap.pixels.empty());

    // Later rebuilds work as usual.
    overlap.Rebuild(Overlapping(500));
    OverlapPixels reference;
    RebuildOverlapPixelsReference(reference, Overlapping(500));
    EXPECT_GT(overlap.pixel_count, 500000);
    EXPECT_EQ(overlap.pixels, reference.pixels);
}

}  // namespace
}  // namespace zeph
