#pragma once

#include "idml/IDML_CombStyleRegistryObj.h"

#include <cstdint>
#include <mutex>
#include <QHash>
#include <QStringList>

// A registry of combined styles: it gives each set of four style IDs one
// integer ID, fresh the first time.
// The display attributes are not resolved here.
class IDML_CombStyleRegistry : public IDML_CombStyleRegistryObj
{
public:
    // The display attribute keys every combined style resolves, in order.
    static const QStringList& AttribKeys();

    int32_t GetCombinedStyleID(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                               const QString& characterStyleID,
                               const QString& characterManualStyleID) override;
    int32_t Count();

private:
    std::mutex m_mutex;
    QHash<QString, int32_t> p_IDs;
};
