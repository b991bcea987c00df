// Swatch colour spaces of the layout host: conversions through colour
// management (values a screen proof of the standard press shows, agreement
// with LittleCMS on its own, LAB round trips), their rounding and clipping,
// which values fit a space, and the running host without the CMYK profile.
#include "layouthost/HostColorEngine.h"
#include "layouthost/HostColorSpaces.h"
#include "LayoutHostProgram.h"
#include "LittleCmsOracle.h"
#include "tests/common/SwatchPackages.h"
#include "tests/common/TestHome.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <vector>

namespace {

using layouthost::HostColorSpaces::Space;
namespace spaces = layouthost::HostColorSpaces;

// Joins the source space, the values and the target space into one label, so a failing row of a
// table can be told from the others. std::to_string prints six decimals: 127.5 reads as
// 127.500000.
std::string Describe(Space from, const std::vector<double>& values, Space to)
{
    std::string text = spaces::Name(from).toStdString();
    for (const double value : values)
        text += " " + std::to_string(value);
    return text + " -> " + spaces::Name(to).toStdString();
}

// Compares component by component. The tolerance is in units of the space the values are in, and 0
// asks for exact equality. A NaN among the found values fails too, since no difference with it is
// within a tolerance.
void ExpectNear(const std::vector<double>& found, const std::vector<double>& expected, double tolerance,
                const std::string& what)
{
    // Must stop here on a different count, or the loop would read past the end of the shorter
    // vector. ASSERT leaves just this helper; the calling test goes on with its next colour.
    ASSERT_EQ(found.size(), expected.size()) << what;
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], expected[i], tolerance) << what << " component " << i;
}

// Pins fixed colours in single conversions, so an error in one direction cannot be hidden by the
// opposite error on the way back.
TEST(ColorSpacesTest, ColoursAsAScreenProofOfThePressShowsThem)
{
    struct Case
    {
        Space from;
        std::vector<double> values;
        Space to;
        std::vector<double> expected;
        double tolerance;
    };
    // White and LAB black are asked for exactly, other colours within the rounding of their
    // target. The complement named for 75 5 100 0 is 255 * (1 - ink / 100): 63.75, 242.25 and 0.
    const std::vector<Case> cases{
        {Space::CMYK, {0, 0, 0, 0}, Space::RGB, {255, 255, 255}, 0},
        // Black ink is a dark grey, not 0 0 0; cyan the familiar 0 174 239.
        {Space::CMYK, {0, 0, 0, 100}, Space::RGB, {35, 31, 32}, 1},
        {Space::CMYK, {100, 0, 0, 0}, Space::RGB, {0, 174, 239}, 1},
        // Far from the 64 242 0 of the complement of each ink.
        {Space::CMYK, {75, 5, 100, 0}, Space::RGB, {65, 173, 73}, 1},
        {Space::LAB, {100, 0, 0}, Space::RGB, {255, 255, 255}, 0},
        {Space::LAB, {0, 0, 0}, Space::RGB, {0, 0, 0}, 0},
        // sRGB red under D50.
        {Space::RGB, {255, 0, 0}, Space::LAB, {54.29, 80.8, 69.89}, 0.1},
        {Space::RGB, {255, 255, 255}, Space::LAB, {100, 0, 0}, 0.01},
        {Space::RGB, {255, 255, 255}, Space::CMYK, {0, 0, 0, 0}, 0},
        {Space::RGB, {0, 127.5, 3}, Space::RGB, {0, 127.5, 3}, 0}, // the same space: as it is
    };
    for (const Case& c : cases)
        ExpectNear(spaces::Convert(c.values, c.from, c.to), c.expected, c.tolerance,
                   Describe(c.from, c.values, c.to));
}

// Checks the form of the results, not their colour. Source and target differ in each row, because
// a conversion within one space hands the values back unrounded, as the 127.5 of the test above
// shows.
TEST(ColorSpacesTest, ResultsAreRoundedAndClippedToTheTargetSpace)
{
    struct Case
    {
        Space from;
        std::vector<double> values;
        Space to;
    };
    const std::vector<Case> cases{
        {Space::LAB, {50, -128, 127}, Space::RGB}, // far outside sRGB
        {Space::LAB, {53.24, 80.09, 67.2}, Space::RGB},  {Space::CMYK, {100, 0, 0, 50}, Space::RGB},
        {Space::RGB, {0, 255, 0}, Space::CMYK},          {Space::RGB, {0, 0, 0}, Space::LAB},
        {Space::CMYK, {100, 100, 100, 100}, Space::LAB},
    };
    for (const Case& c : cases) {
        const std::vector<double> result = spaces::Convert(c.values, c.from, c.to);
        const std::string what = Describe(c.from, c.values, c.to);
        // An empty problem text means that the target space accepts the result: the right number
        // of components, each within its range. The first LAB colour has to be clipped to get
        // there.
        EXPECT_TRUE(spaces::Problem(c.to, result).isEmpty()) << what;
        // RGB results are whole numbers, LAB and CMYK results have two decimals. With scale 100 a
        // value of 54.294 would become round(5429.4) / 100 = 54.29 and fail the comparison.
        const double scale = c.to == Space::RGB ? 1 : 100;
        for (const double value : result) {
            EXPECT_EQ(value, std::round(value * scale) / scale) << what;
            // The comparison above cannot see a negative zero, because -0.0 == 0.0 holds. Rounding
            // a value such as -0.004 to two decimals yields one, so the sign bit is looked at as
            // well.
            EXPECT_FALSE(value == 0 && std::signbit(value)) << what << ": no -0 in a label";
        }
    }
}

// Compares the host's conversions with a second, separate use of the library over a wide spread of
// colours, which the few fixed rows above cannot give.
TEST(ColorSpacesTest, RandomColoursAgreeWithLittleCmsAndLabComesBack)
{
    const layouthost::HostColorEngine::ProfileState profile = layouthost::HostColorEngine::CmykProfile();
    // Without the profile CMYK is converted by the plain complement of the inks, which would
    // differ from the oracle in nearly each round. Stopping here reports the missing package
    // instead of hundreds of wrong colours.
    ASSERT_TRUE(profile.loaded) << "install libgs-common: " << profile.description.toStdString();
    const qmtest::LittleCmsOracle oracle;
    ASSERT_TRUE(oracle.Ready());
    // The fixed seed gives the same colours in each run, so a failure can be repeated.
    QRandomGenerator random(53);
    // Draws a value between the bounds and rounds it to two decimals: 0.53127 between 0 and 100
    // gives 53.13.
    const auto between = [&random](double low, double high) {
        return std::round((low + random.generateDouble() * (high - low)) * 100) / 100;
    };
    for (int round = 0; round < 300; ++round) {
        // Braced lists are evaluated from left to right, so the order of the draws, and with it
        // the colours, does not depend on the compiler.
        const std::vector<double> cmyk{between(0, 100), between(0, 100), between(0, 100), between(0, 100)};
        ExpectNear(spaces::Convert(cmyk, Space::CMYK, Space::RGB), oracle.ToRgb(Space::CMYK, cmyk), 1,
                   Describe(Space::CMYK, cmyk, Space::RGB));
        // Drawn from the whole LAB range, so many of these colours lie outside sRGB and the
        // clipping is compared as well.
        const std::vector<double> lab{between(0, 100), between(-128, 127), between(-128, 127)};
        ExpectNear(spaces::Convert(lab, Space::LAB, Space::RGB), oracle.ToRgb(Space::LAB, lab), 1,
                   Describe(Space::LAB, lab, Space::RGB));
        // Every RGB colour lies inside LAB, so it comes back as it was.
        const std::vector<double> rgb{std::round(between(0, 255)), std::round(between(0, 255)),
                                      std::round(between(0, 255))};
        // The LAB values in between are rounded to two decimals, so the way back may miss the
        // whole RGB numbers by a little; one step is allowed.
        ExpectNear(spaces::Convert(spaces::Convert(rgb, Space::RGB, Space::LAB), Space::LAB, Space::RGB), rgb,
                   1, Describe(Space::RGB, rgb, Space::LAB));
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
    // The limits themselves belong to a space, and RGB takes fractions. Too few and too many
    // components are both refused. NaN has a row of its own because it compares false with either
    // limit, so a check for "below" or "above" alone would let it through.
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
    // Names are matched with their case, and an unknown name gives an empty optional instead of
    // some default space.
    EXPECT_FALSE(spaces::FromName(QStringLiteral("rgb")).has_value());
    EXPECT_FALSE(spaces::FromName(QStringLiteral("MixedInk")).has_value());
}

// A host whose data folders hold no CMYK profile.
class HostWithoutProfileTest : public qmtest::LayoutHostProgramTest
{
protected:
    // QProcess applies the environment and the channel mode when it starts a process, so both are
    // set before the base class does its setup.
    void SetUp() override
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString empty = qmtest::MakeTempFolder(QStringLiteral("nodata"));
        // Both variables point to an empty folder instead of being removed, because unset ones
        // stand for the default data folders, where an installed profile could be found.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), empty);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), empty);
        m_process.setProcessEnvironment(environment);
        // Puts the error stream into the standard output, so readAll() below sees the logged
        // message whichever of the two it was written to.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        LayoutHostProgramTest::SetUp();
    }
};

TEST_F(HostWithoutProfileTest, CmykFallsBackToTheInksComplementWithALoggedError)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("noprofile"));
    ASSERT_TRUE(
        qmtest::WritePackage(folder + QStringLiteral("/swatches.indd"), qmtest::SwatchPackageEntries()));
    const ScriptResult result =
        Run(QStringLiteral("var d = app.open(File(\"%1/swatches.indd\"), false);\n"
                           "var c = d.colors.itemByName(\"Ocean\").duplicate();\n"
                           "c.space = ColorSpace.RGB;\n"
                           "var rgb = c.colorValue.join(\" \"); d.close(SaveOptions.NO); rgb;")
                .arg(folder));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Cyan 100 takes red to 0; black 50 halves the full green and blue to 127.5, which rounds to
    // 128.
    EXPECT_EQ(result.result, QStringLiteral("0 128 128")); // 100 0 0 50 without the profile
    QByteArray output;
    // The log can arrive in several pieces. Each wait lasts up to five seconds, and the loop ends
    // as soon as the text is there or nothing more comes.
    while (!output.contains("colour management") && m_process.waitForReadyRead(5000))
        output += m_process.readAll();
    EXPECT_TRUE(output.contains("CMYK colours cannot be converted through colour management"))
        << output.toStdString();
}

} // namespace
