#include "library/data/VizuPref.h"

#include "library/data/VizuModule_Preferences.h"

QString VizuPrefEntry::Key() const
{
    // The key is a literal, alive as long as the program.
    return QString::fromRawData(reinterpret_cast<const QChar*>(m_key.data()),
                                static_cast<qsizetype>(m_key.size()));
}

Variant VizuPrefEntry::DefaultValue() const
{
    if (m_default == e_PrefDefault::Dialog) return Variant(0);
    if (m_default != e_PrefDefault::Constant) return {};
    switch (m_type) {
    case e_PrefType::Bool:
        return Variant(m_value.flag);
    case e_PrefType::Int32:
        return Variant(m_value.integer);
    case e_PrefType::Double:
        return Variant(m_value.number);
    case e_PrefType::Text:
        if (m_value.text.empty()) return Variant(QString());
        return Variant(QString::fromUtf16(m_value.text.data(), static_cast<qsizetype>(m_value.text.size())));
    }
    return {};
}

Variant VizuPrefEntry::Read() const
{
    return VizuModule_Preferences::GetUserPref(Key(), false);
}

void VizuPrefEntry::Write(const Variant& value, bool saveNow) const
{
    VizuModule_Preferences::SetUserPref(Key(), false, saveNow, value);
}
