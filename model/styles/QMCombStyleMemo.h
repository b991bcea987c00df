#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <QString>

class QMCombStyles;

// The combined style IDs a walk over a story's ranges asks for, remembered
// for the last few mixes: neighbouring ranges mostly repeat a mix, and the
// registry's own lookup folds and hashes the four IDs every time.
class QMCombStyleMemo
{
public:
    explicit QMCombStyleMemo(std::shared_ptr<QMCombStyles> combStyles);

    // The ID of the mix's combined style; 0 when the registry has none.
    int32_t StyleID(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                    const QString& characterStyleID, const QString& characterManualStyleID);

private:
    struct Entry
    {
        QString paragraph;
        QString paragraphManual;
        QString character;
        QString characterManual;
        int32_t id = -1;
    };

    std::shared_ptr<QMCombStyles> m_combStyles;
    std::array<Entry, 8> m_entries;
    std::size_t m_next = 0;
};
