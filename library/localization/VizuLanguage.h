#pragma once

#include "framework/Dictionary.h"
#include "framework/Object.h"

#include <memory>
#include <mutex>
#include <QString>
#include <QStringList>

// One language's table of user-visible texts, keyed by ">>"-joined segments.
// Filled by the constructors on the main thread, read-only afterwards (task
// threads read it too); the key list is built lazily under a lock.
class VizuLanguage : public virtual Object
{
public:
    VizuLanguage();
    ~VizuLanguage() override;

    virtual QString GetCode() const;
    virtual QStringList GetKeys();
    virtual QString GetName() const;
    virtual int GetSize() const;
    // The text for the key or the longest shorter key held (at least two
    // segments); library placeholders resolved when resolve is true.
    virtual QString GetText(const QString& key, bool resolve) const;
    virtual void SetText(const QString& key, const QString& text);
    virtual QString GetTextAsStored(const QString& key) const;
    virtual void Clear();
    virtual void Destructor();

protected:
    // The table lookup with key fall-back, before any placeholder is resolved.
    QString FindText(const QString& key) const;

private:
    mutable std::mutex m_keysLock;
    QStringList p_Keys;
    DictionaryPtr p_Texts;
};

using VizuLanguagePtr = std::shared_ptr<VizuLanguage>;
