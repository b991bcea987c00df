#pragma once

#include "framework/Dictionary.h"
#include "framework/Object.h"

#include <memory>
#include <mutex>
#include <QHash>
#include <QString>
#include <QStringList>
#include <shared_mutex>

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
    // GetText(key, true), resolved once per key and kept until the table
    // changes: every lookup of the program's texts goes through here.
    QString GetResolvedText(const QString& key) const;
    virtual void SetText(const QString& key, const QString& text);
    virtual QString GetTextAsStored(const QString& key) const;
    virtual void Clear();
    virtual void Destructor();

protected:
    // The table lookup with key fall-back, before any placeholder is resolved.
    QString FindText(const QString& key) const;

private:
    void ForgetResolvedTexts();

    mutable std::mutex m_keysLock;
    QStringList p_Keys;
    DictionaryPtr p_Texts;
    mutable std::shared_mutex m_resolvedLock;
    mutable QHash<QString, QString> m_resolved;
};

using VizuLanguagePtr = std::shared_ptr<VizuLanguage>;
