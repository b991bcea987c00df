// The clipboard and drag and drop of the text control on a display server
// (Xvfb, xcb), with other programs taking part: xclip reads what a copy put
// on the X clipboard and puts text and kit XML there for a paste; xdotool
// drags a selection from one control into another with the real pointer.
// English and German stories; each state grabbed from the screen. Offscreen
// the suite skips itself; the program's "_on_screen" test runs it.

#include "common/GuiTestHelpers.h"
#include "common/TextPoints.h"
#include "textkit/control/FormattedTextWidget.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QPointF>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

using namespace windowtest;

// The strings are UTF-8 and are decoded before anything is counted: the German word is 5
// characters but 6 bytes, so an offset taken from the raw bytes would be wrong.
struct Language
{
    // Ends both the screenshot names and the test instances' names, and GoogleTest takes only
    // letters, digits and underscores in the latter.
    const char* code;
    // Two paragraphs parted by a line break. The word must follow the first space and must not
    // occur in the second paragraph, which is all the right control starts with.
    const char* story;
    const char* word; // the first paragraph's second word, copied and dragged
};

const Language kLanguages[] = {
    {"en", "The ferry left the harbour at eight.\nThe gulls followed it out.", "ferry"},
    {"de", "Die F\u00e4hre verlie\u00df den Hafen um acht.\nDie M\u00f6wen folgten ihr.", "F\u00e4hre"},
};

// A program run while this one goes on serving the X clipboard; its output,
// or nothing when it failed or took too long.
QString Tool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) return {};
    // The default argument is a null array and leaves the program's input open. Anything else is
    // written, then the channel closed, so that the program sees the end of its input.
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // Polled rather than blocked on with waitForFinished: when xclip asks for a selection this
    // process owns, the answer comes from this process's own event loop.
    if (!WaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Two edit controls side by side in one active window, the left holding the whole story and the
// right only its second paragraph.
class TextControlClipboardOnScreen : public ::testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp itself, so it comes before any window exists; TearDown still
        // runs then and resets an empty pointer.
        SKIP_WITHOUT_X_SERVER();
        for (const char* tool : {"xclip", "xdotool"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh)";
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Clipboard"));
        window->resize(700, 260);
        window->move(40, 40);
        // Margins of 10 around and between: 10 + 335 + 10 + 335 + 10 makes the window's width of
        // 700.
        left = Control(QRect(10, 10, 335, 240));
        right = Control(QRect(355, 10, 335, 240));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        left->setText(QString::fromUtf8(GetParam().story));
        // Everything after the first line break, so the word's later appearance here can only come
        // from a paste or a drop.
        right->setText(QString::fromUtf8(GetParam().story).section(QLatin1Char('\n'), 1));
        FlushEvents();
    }
    void TearDown() override
    {
        // Deletes both controls too, as the window's children; left and right dangle from here on.
        window.reset();
        FlushEvents();
    }
    FormattedTextWidget* Control(const QRect& geometry)
    {
        auto* control = new FormattedTextWidget(window.get());
        control->setGeometry(geometry);
        control->setDefaultFontSize(12);
        control->Mode = static_cast<int32_t>(FormattedText::ViewMode::Edit);
        control->EditViewMargin = 0.1;
        return control;
    }
    void Shot(const QString& state) const
    {
        FlushEvents();
        // Gives the control's update timer time to draw before the screen is grabbed.
        QTest::qWait(120);
        const QString path = SaveScreenshot(QStringLiteral("TextControlClipboard_") + state +
                                                QLatin1Char('_') + QLatin1String(GetParam().code),
                                            window->frameGeometry());
        EXPECT_FALSE(path.isEmpty()) << state.toStdString();
    }
    void SelectWord(FormattedTextWidget& control) const
    {
        // The first space of "The ferry" is at 3, so the word starts at 4 and the selection runs
        // from 4 to 9; "Die Fähre" gives the same range.
        const int32_t start = static_cast<int32_t>(QString::fromUtf8(GetParam().story).indexOf(' ')) + 1;
        control.selectSegment(0, start, 0,
                              start + static_cast<int32_t>(QString::fromUtf8(GetParam().word).size()));
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window, like the other control.
    FormattedTextWidget* left = nullptr;
    FormattedTextWidget* right = nullptr;
};

TEST_P(TextControlClipboardOnScreen, OtherProgramsReadAndWriteTheClipboard)
{
    const QString word = QString::fromUtf8(GetParam().word);
    SelectWord(*left);
    // Bold is set before the copy so that the kit XML has a style to carry, looked for below as
    // b="true".
    left->changeBoldStyle();
    left->editCopyAction();
    Shot(QStringLiteral("Copied"));

    const QString targets = Tool(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", "TARGETS"});
    EXPECT_TRUE(targets.contains(QLatin1String("UTF8_STRING"))) << targets.toStdString();
    EXPECT_TRUE(targets.contains(FormattedTextWidget::kKitXmlMimeType)) << targets.toStdString();
    EXPECT_EQ(Tool(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", "UTF8_STRING"}), word);
    // Kit XML read by another process, styles and all.
    const QString kit = Tool(QStringLiteral("xclip"),
                             {"-selection", "clipboard", "-o", "-t", FormattedTextWidget::kKitXmlMimeType});
    EXPECT_TRUE(kit.contains(QLatin1String("b=\"true\""))) << kit.toStdString();

    // Text another program put there, served for two requests: a paste asks
    // for the list of flavours first, then for the text.
    QProcess text;
    text.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-i", "-loops", "2"});
    ASSERT_TRUE(text.waitForStarted(5000));
    text.write(QStringLiteral("Grüße aus Köln").toUtf8());
    text.closeWriteChannel();
    // Until xclip has taken the selection over, a paste would still get the word copied from the
    // left control.
    ASSERT_TRUE(WaitFor([] { return QApplication::clipboard()->ownsClipboard() == false; }));
    QTest::qWait(300);
    // With no selection and the caret at the very start, the pasted text must come first, where
    // the check looks for it.
    right->getDoc()->deselectAll();
    right->setInsertionPoint(0, 0, true);
    right->editPasteAction();
    EXPECT_TRUE(right->getDoc()->getText().startsWith(QStringLiteral("Grüße aus Köln")))
        << right->getDoc()->getText().toStdString();
    WaitFor([&] { return text.state() == QProcess::NotRunning; }, 3000);
    text.kill();
    text.waitForFinished(1000);

    // Kit XML another process put there: pasted with its bold.
    QProcess xml;
    // Offered under the kit XML type alone, so the paste cannot fall back on plain text.
    xml.start(QStringLiteral("xclip"),
              {"-selection", "clipboard", "-i", "-loops", "3", "-t", FormattedTextWidget::kKitXmlMimeType});
    ASSERT_TRUE(xml.waitForStarted(5000));
    xml.write(kit.toUtf8());
    xml.closeWriteChannel();
    // A fixed wait: the clipboard already belonged to another program since the first xclip, so
    // ownsClipboard could not tell when this one takes over.
    QTest::qWait(300);
    right->getDoc()->deselectAll();
    right->setInsertionPoint(0, 0, true);
    right->editPasteAction();
    // Selects just the pasted characters, so the bold check below is not blurred by the text after
    // them.
    right->selectSegment(0, 0, 0, static_cast<int32_t>(word.size()));
    EXPECT_TRUE(right->getDoc()->getText().startsWith(word)) << right->getDoc()->getText().toStdString();
    EXPECT_TRUE(right->selectionBold(false)) << "the styles came along";
    xml.kill();
    xml.waitForFinished(1000);
    Shot(QStringLiteral("Pasted"));
}

TEST_P(TextControlClipboardOnScreen, ASelectionDraggedIntoTheOtherControl)
{
    const QString word = QString::fromUtf8(GetParam().word);
    SelectWord(*left);
    left->changeBoldStyle();
    // Taken after the word turned bold, so that any change the drag makes to the left control
    // shows up in the comparison.
    const QString source = left->getDoc()->getXML();
    const int32_t start = static_cast<int32_t>(QString::fromUtf8(GetParam().story).indexOf(' ')) + 1;
    // Two characters into the selected word, so the press lands on the selection and can drag it
    // instead of starting a new one.
    const QPoint from = left->mapToGlobal(qmtest::GapPoint(*left, 0, start + 2));
    // The gap after the first three letters: "The gulls" becomes "Theferry gulls", and the checks
    // below look from offset 3.
    const QPoint to = right->mapToGlobal(qmtest::GapPoint(*right, 0, 3));
    // xdotool moves in the screen's pixels: the points times the pixel ratio.
    const qreal ratio = left->devicePixelRatioF();
    // At a ratio of 1.5 the point (100, 60) becomes the pixel (150, 90).
    const auto move = [ratio](const QPoint& p) {
        const QPoint pixel = (QPointF(p) * ratio).toPoint();
        return QStringList{"mousemove", QString::number(pixel.x()), QString::number(pixel.y())};
    };
    // One xdotool call runs the whole chain in order, its sleeps spacing out the pointer events.
    QStringList script = move(from);
    script << "mousedown"
           << "1"
           << "sleep"
           << "0.6";
    // Several moves, so the pointer travels as in a real drag. Multiplying before dividing keeps
    // rounding from adding up: over 350 points the steps fall at 58, 117, 175 and so on to exactly
    // 350.
    for (int step = 1; step <= 6; ++step)
        script << move(from + (to - from) * step / 6) << "sleep"
               << "0.15";
    script << move(to) << "sleep"
           << "0.3"
           << "mouseup"
           << "1";
    QProcess drag;
    drag.start(QStringLiteral("xdotool"), script);
    ASSERT_TRUE(drag.waitForStarted(5000));
    // The sleeps add up to 1.8 seconds, well within the limit. The word was not in this control
    // before, so its appearance marks the drop.
    ASSERT_TRUE(WaitFor([&] { return right->getDoc()->getText().contains(word); }, 15000))
        << right->getDoc()->getText().toStdString();
    WaitFor([&] { return drag.state() == QProcess::NotRunning; }, 5000);
    EXPECT_EQ(left->getDoc()->getXML(), source) << "a drop elsewhere copies";
    right->selectSegment(0, 3, 0, 3 + static_cast<int32_t>(word.size()));
    EXPECT_EQ(right->getDoc()->getText(right->getDoc()->newInsertionOffset(0, 3).get(),
                                       right->getDoc()->newInsertionOffset(0, 3 + word.size()).get()),
              word);
    EXPECT_TRUE(right->selectionBold(false));
    Shot(QStringLiteral("Dragged"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TextControlClipboardOnScreen, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             // Names the instances en and de instead of by index.
                             return std::string(info.param.code);
                         });

} // namespace
