#pragma once

#include "framework/Object.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"

#include <cstdint>
#include <mutex>
#include <QString>
#include <QStringList>

// A dialog that a task asks the main thread to show, and its answer. A task
// thread fills it and the task timer answers it, so every field is read and
// written under the record's own lock. The dialog is optional (a remembered
// answer under PreferenceKey) when IsOptional is set, else a details list
// when ShowDetails is set, else a plain message dialog; an empty button key
// hides its button.
class VizuMessageDialogProperties : public Object
{
public:
    struct Fields
    {
        QString AltKey;
        QString CancelKey;
        QStringList Details;
        bool ForceShow = false;
        PicturePtr Icon;
        bool IsOptional = false;
        QString OKKey;
        QString PreferenceKey;
        VizuConstUtil_Dialog::e_DialogResult Result = VizuConstUtil_Dialog::e_DialogResult::OK;
        bool ResultSet = false;
        bool Show = false;
        bool ShowDetails = false;
        bool ShowExplanation = false;
        QString TextKey;
        bool Visible = false;
        int32_t Width = 500;
    };

    VizuMessageDialogProperties();

    // Back to the defaults: every key emptied, Width 500, Result OK, every flag
    // cleared, no icon, no details.
    void Reset();
    Fields Snapshot() const;

    QString AltKey() const;
    void SetAltKey(const QString& value);
    QString CancelKey() const;
    void SetCancelKey(const QString& value);
    QStringList Details() const;
    void SetDetails(const QStringList& value);
    bool ForceShow() const;
    void SetForceShow(bool value);
    PicturePtr Icon() const;
    void SetIcon(const PicturePtr& value);
    bool IsOptional() const;
    void SetIsOptional(bool value);
    QString OKKey() const;
    void SetOKKey(const QString& value);
    QString PreferenceKey() const;
    void SetPreferenceKey(const QString& value);
    VizuConstUtil_Dialog::e_DialogResult Result() const;
    void SetResult(VizuConstUtil_Dialog::e_DialogResult value);
    bool ResultSet() const;
    void SetResultSet(bool value);
    bool Show() const;
    void SetShow(bool value);
    bool ShowDetails() const;
    void SetShowDetails(bool value);
    bool ShowExplanation() const;
    void SetShowExplanation(bool value);
    QString TextKey() const;
    void SetTextKey(const QString& value);
    bool Visible() const;
    void SetVisible(bool value);
    int32_t Width() const;
    void SetWidth(int32_t value);

    // The two hand-overs between the threads, each one step under the lock:
    // the timer takes a filed request (Show set, not Visible, no answer) by
    // setting Visible; a task withdraws a request nobody has taken yet by
    // clearing Show, so it can never be shown after the task gave up on it.
    bool TakeRequest();
    bool WithdrawRequest();
    // The answer, Visible left as it is: Result first, then ResultSet.
    void SetAnswer(VizuConstUtil_Dialog::e_DialogResult result);

private:
    mutable std::mutex m_Lock;
    Fields m_Fields;
};

using VizuMessageDialogPropertiesPtr = std::shared_ptr<VizuMessageDialogProperties>;
