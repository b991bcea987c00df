// Keys pressed faster than the update timer ticks: an edit leaves its
// paragraphs to be composed at the next tick, and a key after it that draws at
// once (the page keys scroll and draw) must find the layout done. In every
// view the control neither fails nor logs an error, and what it shows then is
// what drawing everything afresh shows.

#include "ControlTestSupport.h"
#include "KeyTestSupport.h"
#include "library/files/VizuModule_Log.h"

namespace {

using namespace controltest;

struct Case
{
    int paragraphs;
    const char* keys;
};

// Each row from a story of that many paragraphs, the first tick served before
// the keys and none between them.
const Case kCases[] = {
    {65, "C-End Return PgUp"},
    {66, "C-End Return PgUp"},
    {65, "C-End x PgUp"},
    {65, "C-End S-Return PgUp"},
    {65, "C-End Return Return PgUp PgUp"},
    {65, "C-End BS BS Return PgUp"},
    {65, "C-Home Return PgDn"},
    {65, "C-End Return Up PgUp"},
};

class FormattedTextWidgetKeysBeforeTheTickTest : public ControlFixture
{
protected:
    std::unique_ptr<TestControl> Story(const EditingView& view, int paragraphs)
    {
        auto control = Open(700, 520);
        control->callGotFocus();
        view.set(*control);
        control->setText(
            QStringList(paragraphs, QStringLiteral("the ferry left at eight and waited the ferry left "
                                                   "at eight and waited the ferry left at eight and "
                                                   "waited the ferry left at eight and waited "))
                .join(QLatin1Char('\n')));
        control->update(true, true, 0);
        control->updateDraw();
        return control;
    }
};

TEST_F(FormattedTextWidgetKeysBeforeTheTickTest, APageKeyRightAfterAnEditDrawsTheEditedLayout)
{
    for (const EditingView& view : kEditingViews) {
        for (const Case& c : kCases) {
            const std::string what =
                std::string(view.name) + ", " + std::to_string(c.paragraphs) + " paragraphs: " + c.keys;
            VizuModule_Log::TestCapture log;
            auto control = Story(view, c.paragraphs);
            Press(*control, QString::fromUtf8(c.keys));
            EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error), QStringList()) << what;
            const QImage shown = control->getDisplayPicture();
            control->update(true, true, 0);
            EXPECT_EQ(shown, control->getDisplayPicture()) << what;
        }
    }
}

} // namespace
