// The open dialog picks a file, or a bundle folder as an application, in a
// real file dialog; a cancelled dialog picks nothing. A file its filter hides
// is picked when its name or path is typed. The open and save dialogs show
// the program's prompt and captions beside Qt's own labels.
#include "framework/OpenDialog.h"

#include "common/TestHome.h"
#include "framework/SaveDialog.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace {

// Acts on the file dialog once it is open.
void WhenOpen(const std::function<void(QFileDialog&)>& act)
{
    // Must be called before the modal call, which holds the test until the dialog closes; the
    // timer then fires in the dialog's event loop. The action is captured by value because this
    // function has returned by the time the timer runs.
    QTimer::singleShot(20, [act] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            act(*dialog);
            return;
        }
        // Each timer fires once, so a try that finds no file dialog queues the next one. The tries
        // have no limit.
        WhenOpen(act);
    });
}

// The names the dialog's file list shows.
QStringList Listed(QFileDialog& dialog)
{
    QStringList names;
    // This is the object name Qt gives the list inside its own widget dialog. If there is no such
    // child, or it has no model yet, the result is an empty list, which WhenListed takes as not
    // ready.
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model()) return names;
    const QAbstractItemModel& model = *view->model();
    // The rows are counted below the view's root index, the folder on show, because the model's
    // top level is not that folder.
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
        names << model.index(row, 0, view->rootIndex()).data().toString();
    return names;
}

// Acts on the file dialog once its list shows the name: the dialog has read its folder.
void WhenListed(const QString& name, const std::function<void(QFileDialog&)>& act)
{
    QTimer::singleShot(20, [name, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Qt reads a folder in the background, so an open dialog may still have an empty list.
        // Waiting for a known name shows that the reading has got that far.
        if (dialog && Listed(*dialog).contains(name)) {
            act(*dialog);
            return;
        }
        WhenListed(name, act);
    });
}

QPushButton* AcceptButton(QFileDialog& dialog)
{
    // Looks the button up by its standard role and not by its text, so it is found whatever
    // caption the request sets. The result is null when there is no such button, and the caller
    // has to check that.
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box ? box->button(QDialogButtonBox::Open) : nullptr;
}

// Types the name into the dialog's file name box, as a user would.
void Type(QFileDialog& dialog, const QString& name)
{
    // A failed ASSERT returns from this helper alone; the calling action goes on.
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(box);
    // setText replaces the whole content in one step and does not emit textEdited. The accept
    // button test sends real key clicks instead.
    box->setText(name);
}

// Gives each test a folder of its own with one bundle folder and one empty file in it. Requests
// made by Request start in that folder, so a bare name typed into the dialog refers to one of
// these entries.
class OpenDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qmtest::MakeTempFolder(QStringLiteral("open"));
        QDir().mkpath(folder + QStringLiteral("/InDesign Layouthost.app/Contents/MacOS"));
        QFile file(folder + QStringLiteral("/Brochure.indd"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Returns a plain request by value; tests that need a filter, a prompt or captions set them on
    // their copy before showing it.
    OpenDialog::Request Request(OpenDialog::e_Pick pick) const
    {
        OpenDialog::Request request;
        request.pick = pick;
        request.title = QStringLiteral("Choose");
        request.initialFolder = FolderItem::FromPath(folder);
        return request;
    }
    QString folder;
};

TEST_F(OpenDialogTest, ABundleFolderIsPickedAsTheApplication)
{
    // Filled while the dialog is open and checked after it has closed. Capturing by reference
    // works because the locals outlive the modal call.
    QStringList shown;
    WhenOpen([&](QFileDialog& dialog) {
        shown << dialog.windowTitle() << QString::number(dialog.fileMode());
        Type(dialog, QStringLiteral("InDesign Layouthost.app"));
        // accept is a protected slot of QFileDialog, so it is called by name through the meta
        // object.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const FolderItemPtr picked = OpenDialog::ShowModal(Request(OpenDialog::e_Pick::Bundle));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->NativePath().toStdString(),
              (folder + QStringLiteral("/InDesign Layouthost.app")).toStdString());
    EXPECT_TRUE(picked->IsFolder());
    // A bundle is a folder on disk, so the dialog has to run in directory mode to be able to
    // return it.
    EXPECT_EQ(shown, (QStringList{"Choose", QString::number(QFileDialog::Directory)}));
}

TEST_F(OpenDialogTest, AFileIsPickedAndACancelPicksNothing)
{
    WhenOpen([&](QFileDialog& dialog) {
        Type(dialog, QStringLiteral("Brochure.indd"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const FolderItemPtr picked = OpenDialog::ShowModal(Request(OpenDialog::e_Pick::File));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->Name().toStdString(), "Brochure.indd");

    // The earlier action is used up, so the second dialog needs one of its own, queued before it
    // opens.
    WhenOpen([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(OpenDialog::ShowModal(Request(OpenDialog::e_Pick::Bundle)));
}

// The list shows what the filter lets through; a file it hides is picked all
// the same by a click on the accept button when its name or path is typed,
// as Return picks it. What is no regular file, or not there, is not.
TEST_F(OpenDialogTest, TheAcceptButtonTakesAHiddenFileTypedByNameOrPath)
{
    {
        // The file object ends with the inner block, so the file is closed before a dialog looks
        // at it.
        QFile hidden(folder + QStringLiteral("/Interview.idml"));
        ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    }
    // A named pipe exists and has the same ending as the hidden file, so neither its name nor its
    // existence may be enough to pick it.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/Pipe.idml")).constData(), 0600), 0);
    struct Case
    {
        const char* what;
        QString typed;
        QString picked; // empty: the button stays disabled and nothing is picked
    };
    const Case cases[] = {
        {"a hidden file by name", QStringLiteral("Interview.idml"),
         folder + QStringLiteral("/Interview.idml")},
        {"a hidden file by path", folder + QStringLiteral("/Interview.idml"),
         folder + QStringLiteral("/Interview.idml")},
        {"a listed file", QStringLiteral("Brochure.indd"), folder + QStringLiteral("/Brochure.indd")},
        {"a name that is not there", QStringLiteral("Missing.idml"), QString()},
        {"the start of a name", QStringLiteral("Interview.idm"), QString()},
        {"no regular file", QStringLiteral("Pipe.idml"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool enabled = false;
        QStringList listed;
        // Brochure.indd passes the filter. Once it is listed, the later checks that other names
        // are absent say something about the filter and not about a folder that is still unread.
        WhenListed(QStringLiteral("Brochure.indd"), [&](QFileDialog& dialog) {
            auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QPushButton* button = AcceptButton(dialog);
            ASSERT_TRUE(box && button);
            box->setFocus();
            // Real key events make the box emit its editing signals letter by letter, as typing
            // does. The button's state is read only after the last letter.
            QTest::keyClicks(box, c.typed);
            enabled = button->isEnabled();
            listed = Listed(dialog);
            // On a disabled button the click does nothing and the dialog stays open. The next line
            // then rejects it, as otherwise the modal call would never return.
            QTest::mouseClick(button, Qt::LeftButton);
            if (dialog.isVisible()) dialog.reject();
        });
        auto request = Request(OpenDialog::e_Pick::File);
        request.filter = QStringLiteral("Documents (*.indd)");
        request.acceptCaption = QStringLiteral("Select File");
        const FolderItemPtr picked = OpenDialog::ShowModal(request);
        // One table column serves two checks: a path means the button was enabled and that path
        // came back, an empty string means a disabled button and no result.
        EXPECT_EQ(enabled, !c.picked.isEmpty());
        EXPECT_EQ((picked ? picked->NativePath() : QString()).toStdString(), c.picked.toStdString());
        EXPECT_FALSE(listed.contains(QStringLiteral("Interview.idml"))) << listed.join(u'|').toStdString();
        EXPECT_FALSE(listed.contains(QStringLiteral("Pipe.idml")));
    }
}

// Where the dialog's parts stand once it shows, and what they say.
struct Shown
{
    // The defaults stand for widgets that were not found, and they fail the checks: an empty
    // prompt differs from the requested one, and a width of 0 is below 150.
    QString prompt;
    bool promptAbove = false; // above the folder box and the file view
    QString lookIn;           // Qt's own label of the folder box
    int folderBoxWidth = 0;
    bool nameBoxShown = false;
    int nameBoxWidth = 0;
    QStringList buttons;
};
// Looks the parts up by object name, so one function reads both the open and the save dialog. It
// has to run while the dialog is on screen, because isVisible is false for a child of a hidden
// window.
Shown Inspect(QFileDialog& dialog)
{
    Shown shown;
    const auto* prompt = dialog.findChild<QLabel*>(QStringLiteral("promptLabel"));
    const auto* folderBox = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    const auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    if (prompt && prompt->isVisible()) {
        shown.prompt = prompt->text();
        // The y axis grows downwards, so a bottom edge with a smaller value than the folder box's
        // top edge lies above it. geometry is relative to the parent widget, so the two values
        // compare only while both widgets have the same parent.
        shown.promptAbove = folderBox && prompt->geometry().bottom() < folderBox->geometry().top();
    }
    if (lookIn) shown.lookIn = lookIn->text();
    if (folderBox) shown.folderBoxWidth = folderBox->width();
    if (nameBox) {
        shown.nameBoxShown = nameBox->isVisible();
        shown.nameBoxWidth = nameBox->width();
    }
    if (const auto* box = dialog.findChild<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons())
            shown.buttons << button->text();
    return shown;
}

TEST_F(OpenDialogTest, ThePromptStandsAboveTheFileViewAndQtsOwnLabelsKeepTheirRoom)
{
    const QString prompt = QStringLiteral("Please choose a name and location for the new Frettle Set.");
    struct Case
    {
        const char* what;
        // Each case builds its own request and shows its own dialog, so opening and saving go
        // through the same checks despite their different request types.
        std::function<FolderItemPtr()> show;
        QString accept;
    };
    const Case cases[] = {
        {"open a file",
         [&] {
             auto request = Request(OpenDialog::e_Pick::File);
             request.prompt = prompt;
             request.acceptCaption = QStringLiteral("Select File");
             request.cancelCaption = QStringLiteral("Stop");
             return OpenDialog::ShowModal(request);
         },
         QStringLiteral("Select File")},
        {"choose a folder",
         [&] {
             auto request = Request(OpenDialog::e_Pick::Folder);
             request.prompt = prompt;
             request.acceptCaption = QStringLiteral("Select Folder");
             request.cancelCaption = QStringLiteral("Stop");
             return OpenDialog::ShowModal(request);
         },
         QStringLiteral("Select Folder")},
        {"save",
         [&] {
             SaveDialog::Request request;
             request.title = QStringLiteral("Create Frettle Set");
             request.prompt = prompt;
             request.initialFolder = FolderItem::FromPath(folder);
             request.fileName = QStringLiteral("Brochure.qmts");
             request.saveCaption = QStringLiteral("Create");
             request.cancelCaption = QStringLiteral("Stop");
             return SaveDialog::ShowModal(request);
         },
         QStringLiteral("Create")},
    };
    // Never shown. It supplies the label text Qt itself uses, so the comparison holds in whatever
    // language Qt runs. The widget version is asked for because the labels belong to it.
    QFileDialog qtsOwn;
    qtsOwn.setOption(QFileDialog::DontUseNativeDialog, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown shown;
        WhenOpen([&](QFileDialog& dialog) {
            // The widths are measured at the size the dialog asks for. The layout may be applied
            // only when events are handled, so they are processed before anything is measured.
            dialog.resize(dialog.sizeHint());
            QApplication::processEvents();
            shown = Inspect(dialog);
            dialog.reject();
        });
        // The queued action rejects the dialog, so the result must be null; by then the action has
        // filled in what the checks below read.
        EXPECT_FALSE(c.show());
        EXPECT_EQ(shown.prompt, prompt);
        EXPECT_TRUE(shown.promptAbove);
        EXPECT_EQ(shown.lookIn, qtsOwn.labelText(QFileDialog::LookIn));
        EXPECT_GE(shown.folderBoxWidth, 150) << "the folder box is not squeezed";
        EXPECT_TRUE(shown.nameBoxShown);
        EXPECT_GE(shown.nameBoxWidth, 150);
        EXPECT_TRUE(shown.buttons.contains(c.accept)) << shown.buttons.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown.buttons.contains(QStringLiteral("Stop")));
    }
}

TEST_F(OpenDialogTest, TheTestScriptAnswersInPlaceOfTheWindow)
{
    // No action is queued in this test, so a real dialog would wait with nobody to close it. The
    // script's answer is returned as it is, including null for a cancelled choice.
    OpenDialog::SetTestScript([](const OpenDialog::Request& request) {
        return request.pick == OpenDialog::e_Pick::Bundle ? FolderItem::FromPath(QStringLiteral("/b.app"))
                                                          : nullptr;
    });
    EXPECT_EQ(OpenDialog::ShowModal(Request(OpenDialog::e_Pick::Bundle))->NativePath(),
              QStringLiteral("/b.app"));
    EXPECT_FALSE(OpenDialog::ShowModal(Request(OpenDialog::e_Pick::File)));
    // The script is set for the class and not for one request, so it would outlast this test. An
    // empty function takes it away, and later tests get real dialogs again.
    OpenDialog::SetTestScript({});
}

} // namespace
