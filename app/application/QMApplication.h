#pragma once

#include "framework/FolderItem.h"

#include <cstdint>
#include <memory>
#include <QObject>
#include <QString>

class QMTimer_Quit;
class VizuSessionInstanceObj;

// The program's application object: the launch events start the application
// services and the one session; quitting waits on a one-shot timer until no
// task runs and the session lets go, then takes everything down in reverse
// order and ends the process. Everything runs on the main thread.
class QMApplication : public QObject
{
    Q_OBJECT
public:
    enum class e_SessionInstanceType : int32_t { None = 0, System = 3, OneShot = 4, GUI = 5 };
    // What a launch item is, by its name and whether it is a folder.
    enum class e_LaunchKind { CommandFile, ReturnedAssignment, Other };

    QMApplication();
    ~QMApplication() override;
    QMApplication(const QMApplication&) = delete;
    QMApplication& operator=(const QMApplication&) = delete;

    // The one application object; nil before it is made and after it is gone.
    static QMApplication* Instance();
    static e_LaunchKind Classify(const FolderItemPtr& item);

    // ---- Launch events ----
    void Event_NewDocument();
    void Event_OpenDocument(const FolderItemPtr& item);
    bool HandleEvent_SimulateOpenDocument();

    bool IsReady() const;
    // Ends the program through the quit timer.
    void MenuInstallQuit();
    void Relaunch();
    // Arms the quit timer: one firing, 1000 ms after the latest request.
    void RequestNiceQuit();
    void SessionQuit();
    // A signal that asks the program to end, or the loss of its display (its
    // name given): it ends at once, as a quit that saves nothing, without asking.
    void QuitOnSignal(const QString& signal);
    void TimerQuit();
    void Constructor();
    // What stands at the path of the socket through which later starts find
    // the running program is no socket: the start tells the user so and ends.
    void RefuseStart(const QString& socketPath);

    // ---- Start and take-down ----
    bool Start(bool withUI);
    bool Stop();

    std::shared_ptr<VizuSessionInstanceObj> SessionInstance() const;
    e_SessionInstanceType SessionInstanceType() const;
    QMTimer_Quit* QuitTimer() const;

protected:
    // Ends the process; tests stand in to watch it.
    virtual void EndProcess(int32_t code);
    // The running system's version, major + minor / 10.
    virtual double RunningOSVersion();
    // The installation's resources folder that IsSane checks.
    virtual FolderItemPtr ResourcesFolder();
    // Makes the session; tests may make another.
    virtual std::shared_ptr<VizuSessionInstanceObj> NewSession(bool withUI);
    // The installation holds what the program needs (logged, the user told
    // otherwise).
    virtual bool IsSane();
    // Carries out a command file's task; True when it was carried out.
    virtual bool ExecuteCommand(const FolderItemPtr& item);

private:
    // ExecuteCommand's steps: the command file copied, read and its task run;
    // carriedOut once the task began.
    bool RunCommandFile(const QString& method, const FolderItemPtr& item, bool& carriedOut);
    void HandleEvent_NewDocument();
    void HandleEvent_OpenDocument(const FolderItemPtr& item);
    bool FinishLaunch(const FolderItemPtr& item);

    bool SetupApp();
    bool SetupUtils();
    bool SetupLanguages();
    bool SetupLocalizationData();
    bool SetupIPC();
    bool SetupTimers();
    bool SetupSession(bool withUI);
    bool SetupNewSession(bool withUI);
    void CheckFields();

    bool TakedownApp();
    bool TakedownSession();
    bool TakedownIPC();
    bool TakedownTimers();
    bool TakedownLocalizationData();
    bool TakedownLanguages();

    bool LoadLanguagePrefs();
    bool IsFoundByLaterStarts();
    bool IsSupportedOS();
    void NiceQuit();
    void QuickQuit();
    bool RunTests();

    FolderItemPtr p_LanguageFile;
    QString p_SocketInTheWay;
    std::unique_ptr<QMTimer_Quit> p_QuitTimer;
    std::shared_ptr<VizuSessionInstanceObj> p_SessionInstance;
    e_SessionInstanceType p_SessionInstanceType = e_SessionInstanceType::None;
    bool p_SessionReady = false;
    bool p_SetupBusy = false;
};
