/*
 * Gives each distinct combination of four style IDs its own integer, taken from the size of a hash
 * that only grows, so a number once handed out stays with its combination. One mutex guards the
 * lookups, the inserts and the count.
 */
#include "idml/IDML_CombStyleRegistry.h"

#include "idml/IDML_Style.h"

const QStringList& IDML_CombStyleRegistry::AttribKeys()
{
    return IDML_Style::DisplayAttribKeys();
}

int32_t IDML_CombStyleRegistry::GetCombinedStyleID(const QString& paragraphStyleID,
                                                   const QString& paragraphManualStyleID,
                                                   const QString& characterStyleID,
                                                   const QString& characterManualStyleID)
{
    // IDs compare without letter case; the separator cannot stand in an ID.
    const QChar separator(0x001F);
    const QString key = (paragraphStyleID + separator + paragraphManualStyleID + separator +
                         characterStyleID + separator + characterManualStyleID)
                            .toCaseFolded();
    // Held over both the lookup and the insert, so two threads asking for the same new combination
    // get one number.
    const std::lock_guard lock(m_mutex);
    const auto found = p_IDs.constFind(key);
    if (found != p_IDs.constEnd()) return found.value();
    const auto id = static_cast<int32_t>(p_IDs.size());
    p_IDs.insert(key, id);
    return id;
}

int32_t IDML_CombStyleRegistry::Count()
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int32_t>(p_IDs.size());
}
