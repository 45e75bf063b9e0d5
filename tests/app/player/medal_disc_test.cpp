#include "app/player/widgets/medal_disc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <ostream>
#include <string>

namespace zeph {
namespace {

struct MedalCase {
    const char* name;
    Medal medal;
    QRgb colour;
    const char16_t* text;
};

void PrintTo(const MedalCase& c, std::ostream* os) { *os << c.name; }

const MedalCase MEDAL_CASES[] = {
    {"gold", Medal::Gold, qRgb(0xD4, 0xAF, 0x37), u"金"},
    {"silver", Medal::Silver, qRgb(0xA8, 0xA9, 0xAD), u"銀"},
    {"bronze", Medal::Bronze, qRgb(0xCD, 0x7F, 0x32), u"銅"},
};

class MedalDiscPaint : public ::testing::TestWithParam<MedalCase> {};

// The disc is filled in the medal's colour inside a darker outline, and nothing is drawn outside
// its box.
TEST_P(MedalDiscPaint, FillsTheDiscInTheMedalsColour) {
    const MedalCase& c = GetParam();
    EXPECT_EQ(MedalColor(c.medal).rgb(), c.colour);
    EXPECT_EQ(MedalText(c.medal), QString::fromUtf16(c.text));
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PaintMedal(painter, QRectF(10, 10, 20, 20), c.medal);
    }
    EXPECT_EQ(image.pixel(20, 20), c.colour | 0xFF000000u);
    EXPECT_LT(qGray(image.pixel(10, 20)), qGray(c.colour));
    EXPECT_EQ(qAlpha(image.pixel(8, 20)), 0);
    EXPECT_EQ(qAlpha(image.pixel(20, 31)), 0);
}

INSTANTIATE_TEST_SUITE_P(Medals, MedalDiscPaint, ::testing::ValuesIn(MEDAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The par medal is a gold disc of its own look: a white star in its middle.
TEST(MedalDisc, TheParMedalIsAGoldDiscWithAStar) {
    EXPECT_EQ(MedalText(Medal::Par), QStringLiteral("パー"));
    const QRgb gold = qRgb(0xD4, 0xAF, 0x37);
    EXPECT_EQ(MedalColor(Medal::Par).rgb(), gold);
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PaintMedal(painter, QRectF(10, 10, 20, 20), Medal::Par);
    }
    EXPECT_EQ(image.pixel(20, 20), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(image.pixel(20, 26), gold) << "between the star's lower points";
    EXPECT_EQ(qAlpha(image.pixel(8, 20)), 0);
}

TEST(MedalDisc, NoMedalIsAHollowGreyCircle) {
    EXPECT_EQ(MedalText(Medal::None), QStringLiteral("—"));
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PaintMedal(painter, QRectF(10, 10, 20, 20), Medal::None);
    }
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);
    const QRgb rim = image.pixel(10, 20);
    EXPECT_GT(qAlpha(rim), 0);
    EXPECT_EQ(qRed(rim), qGreen(rim));
    EXPECT_EQ(qGreen(rim), qBlue(rim));
}

}  // namespace
}  // namespace zeph
