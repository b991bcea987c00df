// The custom button: its look as the mouse moves, presses and releases, when
// it raises Action, and what each look paints.

#include "library/ui/VizuButton.h"

#include "framework/Picture.h"
#include "library/files/VizuModule_Log.h"

#include <functional>
#include <gtest/gtest.h>
#include <QColor>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <vector>

namespace {

using e_State = VizuButton::e_State;

PicturePtr Solid(QRgb colour, int size = 16)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return std::make_shared<Picture>(image);
}

constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kBlue = 0xFF0000FFu;

struct Step
{
    enum Kind { Enter, Leave, Press, Drag, Release, RightPress, RightRelease, CtrlPress, SetValue, Disable };
    Kind kind;
    QPoint at = {5, 5};
    e_State look = e_State::Normal;
    bool value = false;
};

void Perform(VizuButton& button, const Step& step)
{
    switch (step.kind) {
    case Step::Enter: {
        QEnterEvent event(step.at, step.at, step.at);
        QCoreApplication::sendEvent(&button, &event);
        break;
    }
    case Step::Leave: {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &event);
        break;
    }
    case Step::Press:
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, step.at);
        break;
    case Step::Drag:
        QTest::mouseMove(&button, step.at);
        break;
    case Step::Release:
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, step.at);
        break;
    case Step::RightPress:
        QTest::mousePress(&button, Qt::RightButton, Qt::NoModifier, step.at);
        break;
    case Step::RightRelease:
        QTest::mouseRelease(&button, Qt::RightButton, Qt::NoModifier, step.at);
        break;
    case Step::CtrlPress:
        QTest::mousePress(&button, Qt::LeftButton, Qt::ControlModifier, step.at);
        break;
    case Step::SetValue:
        button.Value(step.value);
        break;
    case Step::Disable:
        button.setEnabled(false);
        break;
    }
}

struct Scenario
{
    const char* label;
    bool toggle;
    std::vector<Step> steps; // each with the look it leaves
    int actions;
    bool value;
};

TEST(VizuButtonTest, LooksFollowTheMouseAndActionComesOnlyFromAClickInside)
{
    const QPoint outside(40, 5);
    const QPoint corner(24, 24); // x = width, y = height
    const Scenario scenarios[] = {
        {"a push button clicked",
         false,
         {{Step::Enter, {}, e_State::Hover},
          {Step::Press, {}, e_State::Down},
          {Step::Release, {}, e_State::Hover}},
         1,
         false},
        {"dragged out and back in",
         false,
         {{Step::Press, {}, e_State::Down},
          {Step::Drag, outside, e_State::Normal},
          {Step::Drag, {}, e_State::Down},
          {Step::Release, {}, e_State::Hover}},
         1,
         false},
        {"released outside",
         false,
         {{Step::Press, {}, e_State::Down},
          {Step::Drag, outside, e_State::Normal},
          {Step::Release, outside, e_State::Normal}},
         0,
         false},
        {"pressed exactly on x = width",
         false,
         {{Step::Press, {24, 5}, e_State::Down}, {Step::Release, corner, e_State::Hover}},
         1,
         false},
        {"a toggle clicked twice",
         true,
         {{Step::Enter, {}, e_State::Hover},
          {Step::Press, {}, e_State::Toggled},
          {Step::Release, {}, e_State::Toggled},
          {Step::Leave, {}, e_State::Toggled},
          {Step::Enter, {}, e_State::HoverToggled},
          {Step::Press, {}, e_State::Toggled},
          {Step::Release, {}, e_State::Normal}},
         2,
         false},
        {"a toggle released outside",
         true,
         {{Step::Press, {}, e_State::Toggled},
          {Step::Drag, outside, e_State::Normal},
          {Step::Release, outside, e_State::Normal}},
         0,
         false},
        {"a disabled button",
         false,
         {{Step::Disable, {}, e_State::Normal},
          {Step::Enter, {}, e_State::Normal},
          {Step::Press, {}, e_State::Normal},
          {Step::Release, {}, e_State::Normal}},
         0,
         false},
        {"a contextual click",
         false,
         {{Step::RightPress, {}, e_State::Normal},
          {Step::RightRelease, {}, e_State::Normal},
          {Step::CtrlPress, {}, e_State::Normal},
          {Step::Release, {}, e_State::Normal}},
         0,
         false},
        {"Value set from code",
         true,
         {{Step::SetValue, {}, e_State::Toggled, true},
          {Step::Enter, {}, e_State::HoverToggled},
          {Step::SetValue, {}, e_State::Toggled, true},
          {Step::SetValue, {}, e_State::Normal, false}},
         0,
         false},
        {"Value on a push button",
         false,
         {{Step::Enter, {}, e_State::Hover}, {Step::SetValue, {}, e_State::Hover, true}},
         0,
         false},
    };
    for (const Scenario& s : scenarios) {
        VizuButton button;
        button.resize(24, 24);
        button.cp_Toggle(s.toggle);
        int actions = 0;
        QObject::connect(&button, &VizuButton::Action, [&actions] { ++actions; });
        int index = 0;
        for (const Step& step : s.steps) {
            Perform(button, step);
            EXPECT_EQ(button.State(), step.look) << s.label << ", step " << index;
            ++index;
        }
        EXPECT_EQ(actions, s.actions) << s.label;
        EXPECT_EQ(button.Value(), s.value) << s.label;
    }
}

TEST(VizuButtonTest, ActionComesAfterTheNewLook)
{
    VizuButton button;
    button.resize(24, 24);
    button.cp_Toggle(true);
    std::vector<std::pair<e_State, bool>> seen;
    QObject::connect(&button, &VizuButton::Action,
                     [&] { seen.emplace_back(button.State(), button.Value()); });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::pair<e_State, bool>>{{e_State::Toggled, true}}));
}

QImage Rendered(VizuButton& button)
{
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

struct Look
{
    const char* label;
    std::function<void(VizuButton&)> setUp;
    QPoint probe;
    QRgb colour; // 0: transparent
};

TEST(VizuButtonTest, EachStylePaintsItsPicture)
{
    const auto shadowToggle = [](VizuButton& b) {
        b.cp_Toggle(true);
        b.cp_BevelButton(false);
    };
    const Look looks[] = {
        {"bevel outline", [](VizuButton& b) { b.cp_BevelButton(true); }, {12, 0}, 0xFF666666u},
        {"disabled bevel outline",
         [](VizuButton& b) {
             b.cp_BevelButton(true);
             b.setEnabled(false);
         },
         {12, 0},
         0xFFAAAAAAu},
        {"bevel icon", [](VizuButton& b) { b.cp_BevelButton(true); }, {12, 12}, kRed},
        {"shadow icon", [](VizuButton&) {}, {10, 10}, kRed},
        {"shadow without outline", [](VizuButton&) {}, {12, 0}, 0},
        {"a shadow toggle that is on shows the toggled icon untinted",
         [&](VizuButton& b) {
             shadowToggle(b);
             b.cp_IconToggled(Solid(kBlue));
             b.Value(true);
         },
         {10, 10},
         kBlue},
        {"the toggled icon set before the icon is lost",
         [&](VizuButton& b) {
             shadowToggle(b);
             b.cp_IconToggled(Solid(kBlue));
             b.cp_Icon(Solid(kRed));
             b.Value(true);
         },
         {10, 10},
         kRed},
    };
    for (const Look& look : looks) {
        VizuModule_Log::TestCapture log;
        VizuButton button;
        button.resize(24, 24);
        button.cp_Icon(Solid(kRed));
        look.setUp(button);
        const QRgb pixel = Rendered(button).pixel(look.probe);
        if (look.colour == 0) {
            EXPECT_EQ(qAlpha(pixel), 0) << look.label;
            continue;
        }
        EXPECT_EQ(qAlpha(pixel), 255) << look.label;
        EXPECT_NEAR(qRed(pixel), qRed(look.colour), 3) << look.label;
        EXPECT_NEAR(qGreen(pixel), qGreen(look.colour), 3) << look.label;
        EXPECT_NEAR(qBlue(pixel), qBlue(look.colour), 3) << look.label;
    }
}

bool HasPixel(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixel(x, y))) return true;
    return false;
}

TEST(VizuButtonTest, TextReplacesTheIconInTheBevelStyleOnly)
{
    const auto red = [](QRgb p) { return p == kRed; };
    const auto dark = [](QRgb p) { return qAlpha(p) == 255 && qGray(p) < 100; };
    VizuButton bevel;
    bevel.resize(40, 24);
    bevel.cp_Icon(Solid(kRed));
    bevel.cp_BevelButton(true);
    bevel.cp_Text(QStringLiteral("OK"));
    const QImage text = Rendered(bevel);
    EXPECT_FALSE(HasPixel(text, red));
    EXPECT_TRUE(HasPixel(text, dark)) << "the text in black";

    VizuButton shadow;
    shadow.resize(40, 24);
    shadow.cp_Icon(Solid(kRed));
    shadow.cp_Text(QStringLiteral("OK"));
    EXPECT_TRUE(HasPixel(Rendered(shadow), red));
}

TEST(VizuButtonTest, WithoutIconsNothingIsPainted)
{
    const auto anything = [](QRgb p) { return qAlpha(p) != 0; };
    VizuModule_Log::TestCapture log;
    VizuButton plain;
    plain.resize(24, 24);
    plain.cp_BevelButton(true);
    EXPECT_FALSE(HasPixel(Rendered(plain), anything)) << "not even the outline";
    EXPECT_TRUE(log.Messages().isEmpty());

    VizuButton destroyed;
    destroyed.resize(24, 24);
    destroyed.cp_Icon(Solid(kRed));
    destroyed.Destructor();
    EXPECT_FALSE(HasPixel(Rendered(destroyed), anything));
    EXPECT_EQ(log.Messages(),
              QStringList{QStringLiteral("VizuButton.GetShadowIcon : Icons Dictionary Is nil.")});
}

TEST(VizuButtonTest, PicturesAreMadeOncePerLook)
{
    VizuButton button;
    button.resize(24, 24);
    button.cp_Icon(Solid(kRed));
    EXPECT_EQ(Rendered(button).pixel(10, 10), kRed);
    button.cp_Icon(Solid(kBlue));
    EXPECT_EQ(Rendered(button).pixel(10, 10), kRed) << "the look already painted keeps its picture";
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    const QColor hover = QColor(Rendered(button).pixel(10, 10));
    EXPECT_GT(hover.blue(), 200) << "a look not painted yet takes the new icon";
    EXPECT_GT(hover.red(), 30) << "lightened by the white hover overlay";
}

TEST(VizuButtonTest, IconsAreKeptUnderTheirKeys)
{
    VizuModule_Log::TestCapture log;
    VizuButton button;
    EXPECT_FALSE(button.cp_Icon());
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Error,
                             QStringLiteral("VizuButton.cp_Icon.Get : Dictionary does not have key: 0")));
    const PicturePtr icon = Solid(kRed);
    button.cp_Icon(icon);
    EXPECT_EQ(button.cp_Icon(), icon);
    EXPECT_EQ(button.cp_IconToggled(), icon) << "the icon is the toggled icon too";
    button.cp_Toggle(true);
    EXPECT_TRUE(button.cp_BevelButton()) << "a toggle is drawn in the bevel style";

    button.Destructor();
    log.Clear();
    button.cp_Icon(icon);
    EXPECT_EQ(log.Messages(),
              QStringList{QStringLiteral("VizuButton.cp_Icon.Set : Icons Dictionary Is nil.")});
}

} // namespace
