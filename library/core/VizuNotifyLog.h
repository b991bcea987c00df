#pragma once

#include "VizuInterfaces.h"

#include <QString>

// A named listener that subjects attach to themselves; it takes part in every
// notification and changes nothing.
class VizuNotifyLog : public VizuListenerObj
{
public:
    explicit VizuNotifyLog(QString name) : p_Name(std::move(name)) {}

    void Notify(const QString&) override {}
    void SetSubject(VizuSubjectObj*) override {}
    VizuSubjectObj* GetSubject() override { return nullptr; }

private:
    QString p_Name;
};
