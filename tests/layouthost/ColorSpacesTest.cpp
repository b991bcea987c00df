// Swatch colour spaces of the layout host: the plain formulas between RGB,
// CMYK and LAB, their rounding, and which values fit a space.
#include "layouthost/HostColorSpaces.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using layouthost::HostColorSpaces::Space;
namespace spaces = layouthost::HostColorSpaces;

TEST(ColorSpacesTest, ConversionsByTheStandardFormulas)
{
    struct Case
    {
        Space from;
        std::vector<double> values;
        Space to;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        {Space::CMYK, {0, 0, 0, 0}, Space::RGB, {255, 255, 255}},
        {Space::CMYK, {100, 0, 0, 50}, Space::RGB, {0, 128, 128}}, // 127.5 rounds up
        {Space::CMYK, {0, 0, 0, 53}, Space::RGB, {120, 120, 120}},
        {Space::CMYK, {100, 100, 100, 100}, Space::RGB, {0, 0, 0}},
        {Space::LAB, {100, 0, 0}, Space::RGB, {255, 255, 255}},
        {Space::LAB, {0, 0, 0}, Space::RGB, {0, 0, 0}},
        {Space::LAB, {80, 5, 20}, Space::RGB, {222, 194, 161}},
        {Space::LAB, {53.24, 80.09, 67.2}, Space::RGB, {255, 0, 0}},
        {Space::LAB, {50, -128, 127}, Space::RGB, {0, 152, 0}}, // outside sRGB: clamped
        {Space::RGB, {255, 0, 0}, Space::CMYK, {0, 100, 100, 0}},
        {Space::RGB, {0, 0, 0}, Space::CMYK, {0, 0, 0, 100}},
        {Space::RGB, {255, 0, 0}, Space::LAB, {53.24, 80.09, 67.2}},
        {Space::RGB, {0, 128, 0}, Space::LAB, {46.23, -51.7, 49.9}},
        {Space::CMYK, {0, 0, 0, 0}, Space::LAB, {100, 0, 0}},   // through RGB
        {Space::RGB, {0, 127.5, 3}, Space::RGB, {0, 127.5, 3}}, // the same space: as it is
    };
    for (const Case& c : cases) {
        const std::vector<double> result = spaces::Convert(c.values, c.from, c.to);
        ASSERT_EQ(result.size(), c.expected.size()) << spaces::Name(c.from).toStdString();
        for (size_t i = 0; i < result.size(); ++i) {
            EXPECT_EQ(result[i], c.expected[i]) << spaces::Name(c.from).toStdString() << " " << c.values[0]
                                                << " -> " << spaces::Name(c.to).toStdString();
            if (result[i] == 0) {
                EXPECT_FALSE(std::signbit(result[i])) << "no -0 in a label";
            }
        }
    }
}

TEST(ColorSpacesTest, ValuesThatFitASpace)
{
    struct Case
    {
        Space space;
        std::vector<double> values;
        bool fits;
    };
    const std::vector<Case> cases{
        {Space::RGB, {0, 255, 17.5}, true},
        {Space::RGB, {0, 256, 0}, false},
        {Space::RGB, {0, 0}, false},
        {Space::RGB, {0, 0, 0, 0}, false},
        {Space::CMYK, {0, 0, 0, 100}, true},
        {Space::CMYK, {-1, 0, 0, 0}, false},
        {Space::LAB, {100, -128, 127}, true},
        {Space::LAB, {50, 0, 128}, false},
        {Space::RGB, {0, std::nan(""), 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spaces::Problem(c.space, c.values).isEmpty(), c.fits)
            << spaces::Name(c.space).toStdString() << " " << c.values.size();
    EXPECT_EQ(spaces::FromName(QStringLiteral("LAB")), Space::LAB);
    EXPECT_FALSE(spaces::FromName(QStringLiteral("rgb")).has_value());
    EXPECT_FALSE(spaces::FromName(QStringLiteral("MixedInk")).has_value());
}

} // namespace
