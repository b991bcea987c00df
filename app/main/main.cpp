// Program entry of both editions: the file types, the application object,
// one running program per user, and the launch event that starts it all.
#include "app/QMApplication.h"
#include "app/QMFileType.h"
#include "app/QMFolderType.h"
#include "app/QMSession.h"
#include "app/QMSingleInstance.h"
#include "framework/AppBundle.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Table.h"
#include "library/plist/VizuFileTypes.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "ui/QMModule_Windows.h"
#ifdef QM_RECIPIENT_EDITION
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMSendBack.h"
#endif

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    QApplication qtApplication(argc, argv);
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
#ifdef QM_RECIPIENT_EDITION
    QMConstUtil_Files::Setup();
    QMSendBack::Setup();
#endif

    const QStringList items = LaunchItems(QApplication::arguments());
    QMSingleInstance instance(AppBundle::ProgramName().toLower() + QStringLiteral("-instance"));
    if (instance.Settle(items) == QMSingleInstance::e_Role::Forwarded) return 0;

    QMApplication application;
    application.Constructor();
    QObject::connect(&instance, &QMSingleInstance::launched, &application,
                     [&application](const QStringList& more) {
                         Launch(application, more);
                         if (!more.isEmpty()) return;
                         // A second plain launch brings the running program forward.
                         if (const auto session = SessionOf(application))
                             VizuModule_WindowManager::FocusRegisteredWindow(session.get(), 1);
                     });
    // The desktop's end of session goes through the session, which offers to save.
    QObject::connect(&qtApplication, &QGuiApplication::commitDataRequest, &application,
                     [&application](QSessionManager&) {
                         if (const auto session = SessionOf(application)) session->Quit();
                     });
    QTimer::singleShot(0, &application, [&application, items] { Launch(application, items); });
    return QApplication::exec();
}
