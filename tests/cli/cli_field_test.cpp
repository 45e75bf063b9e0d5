// `zeph-cli field` and `zeph-cli render --field` through the executable.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "model/scene_file.h"
#include "sim/dynamics.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

using test::CliResult;
using test::TempDir;

double Number(const std::string& text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
    return v;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    return fields;
}

// Two charges of opposite sign apart, on grid points of 50, and a positive and a negative one
// sharing a centre: the field there is not a number, the potential +inf, -inf and NaN.
Scene FieldScene(double q) {
    Scene s;
    s.particle.launch.charge = q;
    s.charges[0] = {300, 200, 1200, 10};
    s.charges[3] = {650, 450, -800, 10};
    s.charges[9] = {100, 600, 500, 10};
    s.charges[10] = {100, 600, -500, 10};
    s.charges[11] = {40, 40, 0, 10};                  // free, stale position
    s.regions[0] = {500, 300, 100, 200, 0x00C0FFC0};  // no part of the field at rest
    return s;
}

struct Source {
    double x, y, q;
};
const Source SOURCES[] = {{300, 200, 1200}, {650, 450, -800}, {100, 600, 500}, {100, 600, -500}};

// The particle's charge (a whole number: the level file keeps no fraction of it).
class CliField : public testing::TestWithParam<double> {
  protected:
    TempDir dir_;
};

TEST_P(CliField, CsvAgreesWithCoulombAndTheSubstep) {
    const double q = GetParam();
    const Scene scene = FieldScene(q);
    const std::string level = dir_ / "level";
    ASSERT_TRUE(WriteLevelFile(level, scene, {}).ok);
    const CliResult r = test::RunCli({"field", level, "--grid", "50"});
    ASSERT_EQ(r.status, 0) << r.Describe();
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = r.Lines();
    ASSERT_EQ(lines.size(), 1u + 20 * 15);
    EXPECT_EQ(lines[0], "x,y,ax,ay,potential");

    std::size_t row = 1;
    for (int y = 0; y < 750; y += 50) {
        for (int x = 0; x < 1000; x += 50, ++row) {
            const std::vector<std::string> f = Fields(lines[row]);
            ASSERT_EQ(f.size(), 5u) << lines[row];
            EXPECT_EQ(f[0], std::to_string(x));
            EXPECT_EQ(f[1], std::to_string(y));
            const double ax = Number(f[2]), ay = Number(f[3]), potential = Number(f[4]);
            SCOPED_TRACE(lines[row]);

            // The potential and the force from the formulas, here.
            double v = 0, ex = 0, ey = 0;
            bool on_a_centre = false;
            for (const Source& s : SOURCES) {
                const double r = std::hypot(x - s.x, y - s.y);
                if (r == 0) on_a_centre = true;
                v += s.q / r;
                ex += q * s.q * (x - s.x) / (r * r * r);
                ey += q * s.q * (y - s.y) / (r * r * r);
            }
            if (x == 300 && y == 200) {
                EXPECT_EQ(f[4], "inf");
            } else if (x == 650 && y == 450) {
                EXPECT_EQ(f[4], "-inf");
            } else if (x == 100 && y == 600) {
                EXPECT_EQ(f[4], "nan");
            } else {
                EXPECT_NEAR(potential, v, 1e-12 * std::abs(v));
            }
            if (on_a_centre) {
                EXPECT_EQ(f[2], "nan");
                EXPECT_EQ(f[3], "nan");
                continue;
            }

            // Bit for bit the electric part of a sub-step at rest there.
            Scene at = scene;
            Particle& p = at.particle;
            p.x = x;
            p.y = y;
            p.vx = p.vy = p.thrust_x = p.thrust_y = 0;
            p.launch.drag = 0;
            RunFlags flags;
            ComputeAcceleration(at, flags);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ax), std::bit_cast<std::uint64_t>(p.ax));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ay), std::bit_cast<std::uint64_t>(p.ay));
            if (q == 0) {
                EXPECT_EQ(f[2], "0");
                EXPECT_EQ(f[3], "0");
                continue;
            }
            EXPECT_NEAR(std::atan2(ay, ax), std::atan2(ey, ex), 1e-12);
            const double magnitude = std::hypot(ax, ay);
            EXPECT_NEAR(magnitude, std::hypot(ex, ey), 1e-12 * magnitude);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Charges, CliField, testing::Values(10.0, -7.0, 0.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::string(info.index == 0   ? "positive"
                                                : info.index == 1 ? "negative"
                                                                  : "neutral");
                         });

TEST(CliFieldGrid, TheGridRunsFromZeroInsideTheField) {
    TempDir dir;
    const std::string level = dir / "level";
    ASSERT_TRUE(WriteLevelFile(level, FieldScene(10), {}).ok);
    const CliResult r = test::RunCli({"field", level, "--grid", "400"});
    ASSERT_EQ(r.status, 0) << r.Describe();
    std::vector<std::string> points;
    for (const std::string& line : r.Lines()) {
        const std::vector<std::string> f = Fields(line);
        points.push_back(f[0] + "," + f[1]);
    }
    EXPECT_EQ(points, (std::vector<std::string>{"x,y", "0,0", "400,0", "800,0", "0,400", "400,400",
                                                "800,400"}));
    for (const auto& bad : {"0", "1001", "x"}) {
        const CliResult b = test::RunCli({"field", level, "--grid", bad});
        EXPECT_EQ(b.status, 2) << bad;
        EXPECT_EQ(b.out, "");
    }
    EXPECT_EQ(test::RunCli({"field"}).status, 2);
}

QImage Render(const TempDir& dir, const std::string& level, const std::string& name,
              const std::vector<std::string>& fields) {
    std::vector<std::string> args = {"render", level, dir / name};
    for (const std::string& f : fields) {
        args.push_back("--field");
        args.push_back(f);
    }
    const CliResult r = test::RunCli(args);
    EXPECT_EQ(r.status, 0) << r.Describe();
    return QImage(QString::fromStdString(dir / name)).convertToFormat(QImage::Format_RGB32);
}

// The views are drawn over the level's picture as render draws it, in the order given.
TEST(CliRenderField, DrawsTheViewsOverThePictureInOrder) {
    TempDir dir;
    Scene scene = FieldScene(10);
    const std::string level = dir / "level";
    ASSERT_TRUE(WriteLevelFile(level, scene, {}).ok);
    const QImage plain = Render(dir, level, "plain.png", {});
    const QImage arrows = Render(dir, level, "arrows.png", {"arrows"});
    const QImage both = Render(dir, level, "both.png", {"arrows", "potential"});
    const QImage reversed = Render(dir, level, "reversed.png", {"potential", "arrows"});
    ASSERT_EQ(arrows.size(), QSize(1000, 750));
    EXPECT_NE(arrows, plain);
    EXPECT_NE(both, arrows);
    // The fully inked pixels of the arrows stay so when the arrows come last and take the map's
    // tint when the map comes after them; but for those under the map's legend, in the lower
    // right corner, which is drawn over every view.
    // (Compositing through the transparent images may move a channel by a unit or two.)
    const QRgb ink = qRgb(64, 64, 64);
    const auto off_ink = [&](QRgb c) {
        return std::max(
            {std::abs(qRed(c) - 64), std::abs(qGreen(c) - 64), std::abs(qBlue(c) - 64)});
    };
    int inked = 0, tinted = 0;
    for (int y = 0; y < 750; ++y) {
        for (int x = 0; x < 1000; ++x) {
            if (arrows.pixel(x, y) != ink || (x >= 500 && y >= 690)) continue;
            ++inked;
            EXPECT_LE(off_ink(reversed.pixel(x, y)), 2) << x << "," << y;
            tinted += off_ink(both.pixel(x, y)) > 8;
        }
    }
    EXPECT_GT(inked, 1000);
    EXPECT_GT(tinted, inked / 2);

    // Without regions the turns view draws nothing: the picture stays the plain one.
    scene.regions[0] = {};
    const std::string no_regions = dir / "no_regions";
    ASSERT_TRUE(WriteLevelFile(no_regions, scene, {}).ok);
    EXPECT_EQ(Render(dir, no_regions, "turns.png", {"turns"}),
              Render(dir, no_regions, "plain2.png", {}));

    const CliResult bad = test::RunCli({"render", level, dir / "x.png", "--field", "bogus"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.rfind("zeph-cli: --field takes arrows, potential or turns\n", 0), 0u);
}

}  // namespace
}  // namespace zeph
