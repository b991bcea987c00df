// The open dialog picks a file, or a bundle folder as an application, in a
// real file dialog; a cancelled dialog picks nothing.
#include "framework/OpenDialog.h"

#include "common/TestHome.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace {

// Acts on the file dialog once it is open.
void WhenOpen(const std::function<void(QFileDialog&)>& act)
{
    QTimer::singleShot(20, [act] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            act(*dialog);
            return;
        }
        WhenOpen(act);
    });
}

// Types the name into the dialog's file name box, as a user would.
void Type(QFileDialog& dialog, const QString& name)
{
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(box);
    box->setText(name);
}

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
    OpenDialog::Request Request(OpenDialog::e_Pick pick) const
    {
        return {pick, QStringLiteral("Choose"), FolderItem::FromPath(folder), {}};
    }
    QString folder;
};

TEST_F(OpenDialogTest, ABundleFolderIsPickedAsTheApplication)
{
    QStringList shown;
    WhenOpen([&](QFileDialog& dialog) {
        shown << dialog.windowTitle() << QString::number(dialog.fileMode());
        Type(dialog, QStringLiteral("InDesign Layouthost.app"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const FolderItemPtr picked = OpenDialog::ShowModal(Request(OpenDialog::e_Pick::Bundle));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->NativePath().toStdString(),
              (folder + QStringLiteral("/InDesign Layouthost.app")).toStdString());
    EXPECT_TRUE(picked->IsFolder());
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

    WhenOpen([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(OpenDialog::ShowModal(Request(OpenDialog::e_Pick::Bundle)));
}

TEST_F(OpenDialogTest, TheTestScriptAnswersInPlaceOfTheWindow)
{
    OpenDialog::SetTestScript([](const OpenDialog::Request& request) {
        return request.pick == OpenDialog::e_Pick::Bundle ? FolderItem::FromPath(QStringLiteral("/b.app"))
                                                          : nullptr;
    });
    EXPECT_EQ(OpenDialog::ShowModal(Request(OpenDialog::e_Pick::Bundle))->NativePath(),
              QStringLiteral("/b.app"));
    EXPECT_FALSE(OpenDialog::ShowModal(Request(OpenDialog::e_Pick::File)));
    OpenDialog::SetTestScript({});
}

} // namespace
