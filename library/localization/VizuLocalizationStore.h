#pragma once

#include "framework/Dictionary.h"
#include "library/core/VizuInterfaces.h"

#include <atomic>
#include <mutex>
#include <QString>
#include <QStringList>

// The common body of the localization stores: one language's control, menu,
// window, dialog and script texts and menu shortcuts. Filled by the
// constructors on the main thread, read-only afterwards; the first non-empty
// text of a key wins.
class VizuLocalizationStore : public VizuLocalizationDataObj
{
public:
    QString GetLanguageCode() override;
    QString GetLanguageName() override;
    QString GetString(const QString& key) override;
    bool HasKey(const QString& key) override;
    void SetString(const QString& key, const QString& value) override;
    QStringList GetKeys() override;
    void SetKeyboardShortcut(const QString& key, const QString& shortcut) override;
    QString GetKeyboardShortcut(const QString& key) override;
    QString GetUnresolvedString(const QString& key) override;
    void Clear() override;

    // Counts the changes of every store's texts, so that texts resolved from
    // them can be known to be stale.
    static quint64 Generation();

protected:
    // className names the store in its log lines ("VizuLocalization_English").
    VizuLocalizationStore(QString className, QString code, QString name);

private:
    const QString m_className;
    const QString m_code;
    const QString m_name;
    mutable std::mutex m_keysLock;
    QStringList p_Keys;
    DictionaryPtr p_Strings;
};
