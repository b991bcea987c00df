// Program entry of both editions: the file types, the application object,
// one running program per user, and the launch event that starts it all.
#include "app/application/QMApplication.h"
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/application/QMSingleInstance.h"
#include "app/session/QMSession.h"
#include "framework/AppBundle.h"
#include "framework/DisplayLoss.h"
#include "framework/Edition.h"
#include "framework/EndSignals.h"
#include "framework/InputMethodCheck.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Table.h"
#include "library/plist/VizuFileTypes.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMWindowIDs.h"
#include "recipient/QMRecipientApplication.h"
#include "recipient/QMRecipientEdition.h"
#include "ui/QMModule_Windows.h"
#include "ui/QMPreviewWindow.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>
#include <type_traits>

namespace {

// The one place the compile switch is read: which program this entry starts.
#ifdef QM_RECIPIENT_EDITION
constexpr bool kRecipient = true;
#else
constexpr bool kRecipient = false;
#endif
using Application = std::conditional_t<kRecipient, QMRecipientApplication, QMApplication>;

// The launch items as absolute paths, in order.
QStringList LaunchItems(const QStringList& arguments)
{
    QStringList items;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        items << QDir::cleanPath(QFileInfo(arguments.at(i)).absoluteFilePath());
    return items;
}

void Launch(QMApplication& application, const QStringList& items)
{
    if (items.isEmpty()) {
        application.Event_NewDocument();
        return;
    }
    for (const QString& item : items)
        application.Event_OpenDocument(FolderItem::FromPath(item));
}

std::shared_ptr<QMSession> SessionOf(const QMApplication& application)
{
    return std::dynamic_pointer_cast<QMSession>(application.SessionInstance());
}

// Quillmate runs once per user. Each Parcelmate edits the assignment beside
// it: one runs per assignment, and a second for the same one hands over.
QString InstanceName()
{
    const QString program = AppBundle::ProgramName().toLower();
    if constexpr (!kRecipient) return program + QStringLiteral("-instance");
    const QString canonical = QFileInfo(QMRecipientEdition::EditedFolder()).canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return program + QStringLiteral("-") + QString::fromLatin1(key.left(16));
}

// A later launch brings the running program's own window forward.
void BringForward(const QMApplication& application)
{
    const auto session = SessionOf(application);
    if (!session || !application.IsReady()) return;
    if (!session->PreviewIsMainWindow()) {
        VizuModule_WindowManager::FocusRegisteredWindow(session.get(), QMWindowID::kMain);
        return;
    }
    if (const auto assignment = session->GetCurrentAssignment())
        VizuModule_WindowManager::FocusRegisteredWindow(assignment.get(), QMPreviewWindow::kWindowID);
}

} // namespace

int main(int argc, char** argv)
{
    if constexpr (kRecipient)
        QMRecipientEdition::Install();
    else
        Edition::Set(Edition::e_Program::Quillmate);
    InputMethodCheck::KeepTheProgramStartable();
    QApplication qtApplication(argc, argv);
    // From here a signal that asks the program to end is kept until it can
    // be told; before, its own default ends the program, which has set up nothing yet.
    EndSignals endSignals;
    QApplication::setApplicationName(AppBundle::ProgramName());
    // Closing the last window must not end the program past the session,
    // which offers to save.
    QApplication::setQuitOnLastWindowClosed(false);

    QMFileType::Setup();
    VizuFileTypes::Init();
    QMFolderType::Setup();
    IDML_Table::Register();
    IDML_Footnote::Register();
    QMModule_Windows::Setup();

    const QStringList items = LaunchItems(QApplication::arguments());
    QMSingleInstance instance(InstanceName());
    const QMSingleInstance::e_Role role = instance.Settle(items);
    if (role == QMSingleInstance::e_Role::Forwarded) return 0;

    Application application;
    application.Constructor();
    // Told in the program's language once it has one; the start then ends.
    if (role == QMSingleInstance::e_Role::InTheWay) application.RefuseStart(instance.SocketPath());
    QObject::connect(&instance, &QMSingleInstance::launched, &application,
                     [&application](const QStringList& more) {
                         Launch(application, more);
                         // Parcelmate opens no items: its window comes forward for any launch.
                         if (more.isEmpty() || kRecipient) BringForward(application);
                     });
    // A signal that asks the program to end ends it as a quit without saving.
    QObject::connect(&endSignals, &EndSignals::received, &application,
                     [&application](int signal) { application.QuitOnSignal(EndSignals::Name(signal)); });
    // So does the loss of the display, before Qt's display plugin ends the process.
    DisplayLoss displayLoss;
    QObject::connect(
        &displayLoss, &DisplayLoss::lost, &application,
        [&application] { application.QuitOnSignal(DisplayLoss::Name()); }, Qt::DirectConnection);
    // The desktop's end of session goes through the session, which offers to save.
    QObject::connect(&qtApplication, &QGuiApplication::commitDataRequest, &application,
                     [&application](QSessionManager&) {
                         if (const auto session = SessionOf(application)) session->Quit();
                     });
    QTimer::singleShot(0, &application, [&application, &endSignals, items] {
        // One that came before the event loop ran ends the program before it starts.
        endSignals.Deliver();
        Launch(application, items);
    });
    return QApplication::exec();
}
