// Preference files: any file read; and any table (keys and values cut from
// the input at NUL bytes) saved with its checksum, which must read back as the
// same table.
#include "FuzzTarget.h"
#include "library/data/VizuModule_Preferences.h"

namespace {

namespace Prefs = VizuModule_Preferences;

const QString kCheckSum = QStringLiteral("CheckSum");

// The entries a file keeps: empty values are not written.
QStringList Entries(const Dictionary& table)
{
    QStringList entries;
    for (const auto& [key, value] : table) {
        if (key.ToText().compare(kCheckSum, Qt::CaseInsensitive) == 0 || value.ToText().isEmpty()) continue;
        entries << key.ToText().toCaseFolded() + QLatin1Char('\n') + value.ToText();
    }
    entries.sort();
    return entries;
}

std::string RoundTrip(Dictionary table, const QString& path)
{
    const FolderItemPtr file = FolderItem::FromPath(path);
    if (!Prefs::SavePrefs(table, QStringLiteral("Fuzz"), QStringLiteral("user"), file, true, kCheckSum))
        return "a table could not be saved";
    Dictionary read;
    if (!Prefs::LoadPrefs(read, QStringLiteral("Fuzz"), QStringLiteral("user"), file, kCheckSum) &&
        !Entries(table).isEmpty())
        return "a saved table did not load";
    if (Entries(read) != Entries(table)) return "a saved table read back differently";
    return {};
}

} // namespace

QM_FUZZ_TARGET(preferences)
{
    const qmfuzz::ScratchFolder folder;
    const QString path = folder.Child(QStringLiteral("Fuzz.Prefs"));
    if (!qmfuzz::WriteFile(path, data)) return {};
    Dictionary fromFile;
    Prefs::LoadPrefs(fromFile, QStringLiteral("Fuzz"), QStringLiteral("user"), FolderItem::FromPath(path),
                     QString());
    if (std::string broken = RoundTrip(fromFile, folder.Child(QStringLiteral("Again.Prefs")));
        !broken.empty())
        return broken;

    Dictionary table;
    const std::vector<QByteArray> parts = qmfuzz::Split(data, '\0');
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const QString key = QString::fromUtf8(parts[i]);
        if (key.compare(kCheckSum, Qt::CaseInsensitive) != 0)
            table.SetValue(key, QString::fromUtf8(parts[i + 1]));
    }
    return RoundTrip(table, folder.Child(QStringLiteral("Table.Prefs")));
}
