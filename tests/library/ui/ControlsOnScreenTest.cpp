// The custom controls in a real window on a display server (Xvfb, xcb): the
// six looks of the button in both styles, a text button captioned from the
// localization store, a link and a wrapped note, grabbed from the screen in
// English and in German. Offscreen the suite skips itself; the program's
// "_on_screen" test runs it under xvfb-run.

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuLink.h"
#include "library/ui/VizuModule_Graphics.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <vector>

namespace {

using e_State = VizuButton::e_State;

// Button and gap give a step of 42 pixels: the six buttons of a row start at 20, 62, 104, 146, 188
// and 230. The last ends at 260, clear of the text button and link at 300.
constexpr int kButton = 30;
constexpr int kGap = 12;

PicturePtr Arrow(QColor colour)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before the arrow is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({QPoint(3, 2), QPoint(18, 10), QPoint(3, 18)}));
    return std::make_shared<Picture>(image);
}

// A note as the preview draws one: text wrapped on a pale yellow card.
class NoteView : public QWidget
{
public:
    NoteView(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        Graphics g(*this);
        // The same colour setting serves the fill and the text, so the card is filled first and
        // the colour is then changed for the note.
        g.SetForeColor(0xFFF4B0);
        g.FillRect(0, 0, width(), height());
        g.SetForeColor(0x333333);
        g.SetTextSize(12);
        VizuModule_Graphics::DrawMultiLineString(&g, m_text, 8, 2, width() - 16, 15, height() - 6);
    }

private:
    QString m_text;
};

// One row of the six looks in one style; Down and Hover belong to push buttons,
// the two toggled looks to toggle buttons.
struct LookButton
{
    e_State look;
    bool toggle;
};
// The position in this table is also the position in both button rows, so DriveLooks and the test
// find a button's look by its index. HoverToggled has to stay ahead of Toggled, because the
// picture comparison recognises that pair in this order only.
constexpr LookButton kLooks[] = {{e_State::Normal, false},   {e_State::Down, false},
                                 {e_State::Hover, false},    {e_State::HoverToggled, true},
                                 {e_State::Disabled, false}, {e_State::Toggled, true}};

class ControlsWindow : public QWidget
{
public:
    // The language is passed to each lookup, so the localization store must be filled before a
    // window is built. Children are placed by fixed coordinates and belong to the window; the
    // pointers kept in the members are valid only while it lives.
    explicit ControlsWindow(const QString& language)
    {
        resize(560, 230);
        for (const bool bevel : {true, false}) {
            const int top = bevel ? 20 : 70;
            int left = 20;
            for (const LookButton& look : kLooks) {
                auto* button = new VizuButton(this);
                button->setGeometry(left, top, kButton, kButton);
                button->cp_Icon(Arrow(QColor(0x1F, 0x5F, 0xBF)));
                button->cp_Toggle(look.toggle);
                button->cp_BevelButton(bevel);
                // Only the toggles get a second, green icon.
                if (look.toggle) button->cp_IconToggled(Arrow(QColor(0x1F, 0x9F, 0x4F)));
                (bevel ? bevelButtons : shadowButtons).push_back(button);
                left += kButton + kGap;
            }
        }
        textButton = new VizuButton(this);
        textButton->setGeometry(300, 20, 110, 26);
        textButton->cp_BevelButton(true);
        textButton->cp_Text(VizuModule_Localization::GetLocalizedString(
            QStringLiteral("InDesignExecutables>>Rescan>>Caption"), language));

        link = new VizuLink(this);
        link->setGeometry(300, 70, 240, 20);
        link->Text(VizuModule_Localization::GetLocalizedString(
            QStringLiteral("Dialog>>UpdateAuto>>Explanation"), language));
        link->URL(QStringLiteral("https://example.org/updates"));

        auto* note = new NoteView(VizuModule_Localization::GetLocalizedString(
                                      QStringLiteral("Dialog>>UpdateAuto>>Message"), language),
                                  this);
        note->setGeometry(20, 120, 280, 90);
    }

    // Brings each button of both rows into its look as the mouse would.
    void DriveLooks()
    {
        // Needs the window on screen already, and each button still in the state the constructor
        // left it in.
        for (auto* row : {&bevelButtons, &shadowButtons})
            for (size_t index = 0; index < std::size(kLooks); ++index) {
                VizuButton* button = (*row)[index];
                switch (kLooks[index].look) {
                case e_State::Down:
                    // The press is left without a release so that the button is still down when
                    // the screen is grabbed. ReleasePressed ends it later.
                    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
                    pressed.push_back(button);
                    break;
                case e_State::HoverToggled:
                    // The value is set before the pointer enters, so the hover falls on a toggle
                    // that is already on.
                    button->Value(true);
                    Enter(button);
                    break;
                case e_State::Hover:
                    Enter(button);
                    break;
                case e_State::Disabled:
                    button->setEnabled(false);
                    break;
                case e_State::Toggled:
                    button->Value(true);
                    break;
                default:
                    break;
                }
            }
    }

    void ReleasePressed()
    {
        // The point lies outside the 30-pixel button, so the release does not land on it as the
        // end of a click would.
        for (VizuButton* button : pressed)
            QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
        pressed.clear();
    }

    std::vector<VizuButton*> bevelButtons;
    std::vector<VizuButton*> shadowButtons;
    std::vector<VizuButton*> pressed;
    VizuButton* textButton = nullptr;
    VizuLink* link = nullptr;

private:
    static void Enter(VizuButton* button)
    {
        // The event is made by hand because the real pointer is parked in the screen's corner.
        // sendEvent delivers it before returning, so a local event object is enough.
        QEnterEvent event(QPointF(10, 10), QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(button, &event);
    }
};

class ControlsOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp has skipped the test, so the platform check is
        // repeated here: on another platform the store was not set up.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
    }
};

// pos() is relative to the parent, so this fits direct children of the grabbed window only. It
// also takes one image pixel per widget unit, which the test makes sure of by comparing the sizes
// first.
QImage Crop(const QImage& shot, const QWidget* widget)
{
    return shot.copy(QRect(widget->pos(), widget->size()));
}

bool HasDarkPixels(const QImage& image)
{
    // qGray runs from 0 for black to 255 for white. The blue of the arrow, (31, 95, 191), gives 88
    // and would count as dark too, so the check proves a caption only on a button without an icon,
    // like the text button.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 90) return true;
    return false;
}

TEST_F(ControlsOnScreen, SixLooksInBothStylesATextButtonALinkAndANote)
{
    QCursor::setPos(0, 0); // away from the window, so no real pointer moves the looks
    QDir().mkpath(qmtest::paths::Screenshots());
    QImage textButtons[2];
    int shot = 0;
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        ControlsWindow window(language);
        window.move(200, 200);
        window.show();
        // Stops the test here if the window does not appear, since the looks and the grab both
        // need it on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.DriveLooks();
        // Keeps the event loop running for a moment so that the repaints for the new looks reach
        // the display before the grab.
        QTest::qWait(100);

        for (const auto* row : {&window.bevelButtons, &window.shadowButtons})
            for (size_t index = 0; index < std::size(kLooks); ++index) {
                const VizuButton* button = (*row)[index];
                // Disabling is checked through the widget's own enabled flag; for the other looks
                // State() has to report the look itself.
                EXPECT_EQ(button->isEnabled() ? button->State() : e_State::Disabled, kLooks[index].look)
                    << language.toStdString() << ", button " << index;
            }

        // The picture is read back from the screen, so it holds what the display server shows. One
        // pixel format for both languages keeps the later comparisons to the pixels.
        const QImage image =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // Keeps the first two letters of the language, so "en_US" is saved as
        // library_controls_en.png and the German picture does not overwrite it.
        const QString file = qmtest::paths::Screenshots(u"/library_controls_%1.png").arg(language.left(2));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
        // A scaled display would give a larger picture and the crops would miss their buttons, so
        // the test stops on a difference.
        ASSERT_EQ(image.size(), window.size());

        // Every look of a row paints a picture of its own, but for the two
        // looks of a toggle that is on, which the button draws alike.
        for (const auto* row : {&window.bevelButtons, &window.shadowButtons})
            for (size_t a = 0; a < row->size(); ++a)
                for (size_t b = a + 1; b < row->size(); ++b) {
                    // True for indexes 3 and 5 alone. Of the 15 pairs in a row, 14 must differ and
                    // this one must match.
                    const bool alike =
                        kLooks[a].look == e_State::HoverToggled && kLooks[b].look == e_State::Toggled;
                    EXPECT_EQ(Crop(image, (*row)[a]) == Crop(image, (*row)[b]), alike)
                        << "looks " << a << " and " << b;
                }
        // The crop is a copy of its own, so it outlives this window and can be compared after the
        // loop.
        textButtons[shot] = Crop(image, window.textButton);
        EXPECT_TRUE(HasDarkPixels(textButtons[shot])) << "the caption is drawn";
        // Must come before the end of the loop body, where the window destroys the buttons that
        // the pressed list points to.
        window.ReleasePressed();
        ++shot;
    }
    EXPECT_NE(textButtons[0], textButtons[1]) << "the caption comes from the store in each language";
}

} // namespace
