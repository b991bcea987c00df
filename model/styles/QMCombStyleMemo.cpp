/*
 * Answers repeated mixes from eight slots and goes to the registry only on a miss, overwriting the
 * slots in turn.
 */
#include "model/styles/QMCombStyleMemo.h"

#include "model/styles/QMCombStyles.h"

QMCombStyleMemo::QMCombStyleMemo(std::shared_ptr<QMCombStyles> combStyles)
    : m_combStyles(std::move(combStyles))
{
}

int32_t QMCombStyleMemo::StyleID(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                                 const QString& characterStyleID, const QString& characterManualStyleID)
{
    // IDs are compared with their case, so two spellings of one mix take two slots; slots not yet
    // filled carry -1 and are passed over.
    for (const Entry& entry : m_entries)
        if (entry.id >= 0 && entry.character == characterStyleID && entry.paragraph == paragraphStyleID &&
            entry.characterManual == characterManualStyleID &&
            entry.paragraphManual == paragraphManualStyleID)
            return entry.id;
    const QMCombStylePtr style = m_combStyles
                                     ? m_combStyles->GetStyle(paragraphStyleID, paragraphManualStyleID,
                                                              characterStyleID, characterManualStyleID)
                                     : nullptr;
    Entry& entry = m_entries[m_next];
    // The slots form a ring: after slot 7, (7 + 1) % 8 gives 0, the oldest.
    m_next = (m_next + 1) % m_entries.size();
    entry = {paragraphStyleID, paragraphManualStyleID, characterStyleID, characterManualStyleID,
             style ? style->cp_ID() : 0};
    return entry.id;
}
