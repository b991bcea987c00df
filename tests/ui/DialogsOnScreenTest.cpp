// The export and menus dialogs shown modally on screen: their buttons,
// Return and Escape, a close by the window manager, the menus picture on its
// grey, their German texts, the text-fit check and their screenshots.

#include "common/ShownText.h"
#include "ui/QMExportDialog.h"
#include "ui/QMExportOptionsContainer.h"
#include "ui/QMInDesignMenusDialog.h"
#include "WindowsTestSupport.h"

#include <functional>
#include <QCheckBox>
#include <QLabel>
#include <QPointF>
#include <QPushButton>
#include <QSizeF>
#include <QTest>
#include <QTimer>

using namespace windowstest;

namespace {

// A modal run call returns only when its dialog has ended, so each test first hands WhenShown() a
// callback that checks the dialog and closes it, then makes the run call. The callback's last act
// has to end the dialog, or the run call would keep waiting.
class DialogsOnScreen : public WindowsFixture
{
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // GTEST_SKIP() returns from SetUp() and keeps the test body from running, while TearDown()
        // still runs; that is why the base fixture is set up first.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
    }
};

TEST_F(DialogsOnScreen, MenusDialogAnswersItsButtonsKeysAndACloseByTheWindowManager)
{
    struct Case
    {
        const char* name;
        std::function<void(QMInDesignMenusDialog*)> act;
        // 1 stands for OK, 2 for Cancel and 0 for a close without either, so a caller can tell the
        // window manager's close from a No.
        int result;
    };
    // The two keys go to the dialog itself and not to a button, so the dialog has to turn them
    // into its own answers.
    const Case cases[] = {
        {"Yes", [](QMInDesignMenusDialog* d) { QTest::mouseClick(d->psbOK(), Qt::LeftButton); }, 1},
        {"No", [](QMInDesignMenusDialog* d) { QTest::mouseClick(d->psbCancel(), Qt::LeftButton); }, 2},
        {"Return", [](QMInDesignMenusDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, 1},
        {"Escape", [](QMInDesignMenusDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, 2},
        {"window manager's close", [](QMInDesignMenusDialog* d) { d->close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenShown([&](QDialog* dialog) { c.act(qobject_cast<QMInDesignMenusDialog*>(dialog)); });
        EXPECT_EQ(QMModule_WindowFactory::RunMenusDialog(), c.result);
    }
}

TEST_F(DialogsOnScreen, MenusDialogFitsItsPictureOnGreyInBothLanguages)
{
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        UseLanguage(QString::fromLatin1(code));
        const bool german = QString::fromLatin1(code) == QStringLiteral("de_DE");
        int32_t result = -1;
        // The checks are EXPECTs: a failed ASSERT would return from the callback before the click
        // on Cancel at its end, and the dialog would stay open with the run call waiting.
        WhenShown([&](QDialog* shown) {
            auto* dialog = qobject_cast<QMInDesignMenusDialog*>(shown);
            EXPECT_EQ(ShownTitle(dialog), german ? QStringLiteral("Quillmate-Menüs installieren.")
                                                 : QStringLiteral("Install Quillmate menus."));
            EXPECT_EQ(qmtest::ShownCaption(dialog->psbOK()->text()),
                      german ? QStringLiteral("Ja") : QStringLiteral("Yes"));
            EXPECT_EQ(qmtest::ShownCaption(dialog->psbCancel()->text()),
                      german ? QStringLiteral("Nein") : QStringLiteral("No"));
            EXPECT_EQ(dialog->size(), QSize(800, 400));

            // The picture (400 × 260) fits the canvas's width: grey above and below it, none beside.
            // The grab has the screen's pixels: the canvas's points times the pixel ratio.
            const QImage canvas = dialog->cnvImage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const qreal ratio = canvas.devicePixelRatio();
            // Takes a position in the canvas's points. With a ratio of 2, point (190, 2) is read
            // at pixel (380, 4).
            const auto pixel = [&](int x, int y) { return canvas.pixel((QPointF(x, y) * ratio).toPoint()); };
            EXPECT_EQ(canvas.size(), (QSizeF(380, 325) * ratio).toSize());
            // Probes are taken only from a grab of the expected size, so none falls outside the
            // image.
            if (canvas.size() == (QSizeF(380, 325) * ratio).toSize()) {
                const QRgb grey = qRgb(187, 187, 187);
                // 260 * 380 / 400 is 247 and (325 - 247) / 2 is 39, so the picture covers rows 39
                // to 285 of the canvas.
                const int pictureHeight = 260 * 380 / 400;
                const int top = (325 - pictureHeight) / 2;
                // The probes are (190, 2), (5, 36), (370, 289) and (190, 322). The middle two lie
                // a few points above and below the picture, near its corners, so a picture drawn
                // clearly too high or too tall would cover one of them.
                for (const QPoint probe : {QPoint(190, 2), QPoint(5, top - 3),
                                           QPoint(370, top + pictureHeight + 3), QPoint(190, 322)})
                    EXPECT_EQ(pixel(probe.x(), probe.y()), grey) << probe.x() << "," << probe.y();
                // The picture's white page is drawn inside, scaled with it.
                EXPECT_NE(pixel(100 * 380 / 400, top + 100 * 380 / 400), grey);
            }

            EXPECT_EQ(qmtest::TextFitProblems(*dialog), QStringList());
            windowtest::SaveWindowScreenshot(*dialog, ShotName(QStringLiteral("menus_dialog")));
            QTest::mouseClick(dialog->psbCancel(), Qt::LeftButton);
        });
        result = QMModule_WindowFactory::RunMenusDialog();
        EXPECT_EQ(result, 2);
    }
}

TEST_F(DialogsOnScreen, ExportDialogAnswersReturnAndEscapeAndShowsBothLanguages)
{
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        UseLanguage(QString::fromLatin1(code));
        const bool german = QString::fromLatin1(code) == QStringLiteral("de_DE");
        // One session serves both runs of a language: the first ends by Return with button 1, the
        // second by Escape with button 2.
        const auto session = NewSession();
        WhenShown([&](QDialog* shown) {
            auto* dialog = qobject_cast<QMExportDialog*>(shown);
            EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            if (!german) {
                EXPECT_EQ(ShownTitle(dialog), QStringLiteral("Create Assignment Bundle"));
            }
            EXPECT_EQ(qmtest::ShownCaption(dialog->bbnCancel()->text()),
                      german ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"));
            EXPECT_EQ(qmtest::ShownCaption(dialog->cbxNeverShowAgain()->text()),
                      german ? QStringLiteral("Nie wieder anzeigen.") : QStringLiteral("Don't show again."));
            EXPECT_EQ(qmtest::TextFitProblems(*dialog), QStringList());
            windowtest::SaveWindowScreenshot(*dialog, ShotName(QStringLiteral("export_dialog")));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        EXPECT_EQ(QMModule_WindowFactory::RunExportDialog(session).button, 1);

        // Registered only after the first run has returned, so that this callback meets the second
        // dialog.
        WhenShown([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        EXPECT_EQ(QMModule_WindowFactory::RunExportDialog(session).button, 2);
        session->Destructor();
        sessions.clear();
    }
}

} // namespace
