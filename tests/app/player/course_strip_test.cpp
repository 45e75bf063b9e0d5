#include "app/player/widgets/course_strip.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <ostream>

namespace zeph {
namespace {

struct StripCase {
    const char* name;
    StripContent content;
    const char16_t* text;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

const StripCase STRIP_CASES[] = {
    {"course_level",
     {QStringLiteral("3/20"), QStringLiteral("03 blue pushes"), 6.5942, 7.25, Medal::Bronze, {}},
     u"3/20  03 blue pushes  パー 6.5942秒  ベスト 7.25秒"},
    {"outside_course",
     {{}, QStringLiteral("my level"), {}, 7.25, Medal::Bronze, {}},
     u"my level  ベスト 7.25秒"},
    {"uncleared",
     {QStringLiteral("1/20"), QStringLiteral("01 first"), 3.5, {}, Medal::None, {}},
     u"1/20  01 first  パー 3.5秒  ベスト —"},
    {"with_note",
     {QStringLiteral("1/20"),
      QStringLiteral("01 first"),
      3.5,
      {},
      Medal::None,
      QStringLiteral("リプレイ")},
     u"1/20  01 first  パー 3.5秒  ベスト —  リプレイ"},
};

class CourseStripText : public ::testing::TestWithParam<StripCase> {};

TEST_P(CourseStripText, ShowsTheLineAndTheMedal) {
    const StripCase& c = GetParam();
    CourseStrip strip;
    strip.SetContent(c.content);
    EXPECT_EQ(strip.Text().toStdString(), QString::fromUtf16(c.text).toStdString());
    EXPECT_EQ(strip.medal(), c.content.medal);
}

INSTANTIATE_TEST_SUITE_P(Cases, CourseStripText, ::testing::ValuesIn(STRIP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct ParticleCase {
    const char* name;
    double charge;
    double drag;
    const char16_t* text;
};

void PrintTo(const ParticleCase& c, std::ostream* os) { *os << c.name; }

const ParticleCase PARTICLE_CASES[] = {
    {"positive", 10, 0, u"7/20  07 thick air  ベスト —  電荷 +10  リプレイ"},
    {"negative_with_drag", -10, 0.2,
     u"7/20  07 thick air  ベスト —  電荷 −10  空気抵抗 0.2  リプレイ"},
    {"neutral", 0, 0, u"7/20  07 thick air  ベスト —  電荷 0 中性  リプレイ"},
    {"fractions", 2.5, 0.05, u"7/20  07 thick air  ベスト —  電荷 +2.5  空気抵抗 0.05  リプレイ"},
};

class CourseStripParticle : public ::testing::TestWithParam<ParticleCase> {};

// The particle's charge (its sign always shown) and its drag when it has one, before the note,
// kept when the content changes.
TEST_P(CourseStripParticle, ShowsTheChargeAndTheDragBeforeTheNote) {
    const ParticleCase& c = GetParam();
    CourseStrip strip;
    strip.SetParticle(c.charge, c.drag);
    strip.SetContent({QStringLiteral("7/20"),
                      QStringLiteral("07 thick air"),
                      {},
                      {},
                      Medal::None,
                      QStringLiteral("リプレイ")});
    EXPECT_EQ(strip.Text().toStdString(), QString::fromUtf16(c.text).toStdString());
    strip.SetParticle(std::nullopt, 0);
    EXPECT_EQ(strip.Text().toStdString(), "7/20  07 thick air  ベスト —  リプレイ");
}

INSTANTIATE_TEST_SUITE_P(Particles, CourseStripParticle, ::testing::ValuesIn(PARTICLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A status bar gives a permanent widget its size hint: the whole line must fit in it.
TEST(CourseStrip, SizeHintHoldsTheWholeLine) {
    CourseStrip strip;
    strip.SetContent(STRIP_CASES[0].content);
    const int short_width = strip.sizeHint().width();
    strip.SetContent({QStringLiteral("12/20"),
                      QStringLiteral("12 a much longer title than the first"), 10.125, 11.5,
                      Medal::Silver, QStringLiteral("リプレイ")});
    strip.resize(strip.sizeHint());
    strip.show();
    const auto* line = strip.findChild<QLabel*>();
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->width(), QFontMetrics(line->font()).horizontalAdvance(strip.Text()));
    EXPECT_GT(strip.sizeHint().width(), short_width);
}

}  // namespace
}  // namespace zeph
