// The recent Frettle Sets (the list in memory, its file "Quillmate.RecentFrettleSets"
// of title and path lines) and the start of update checks.
#include "app/session/QMSession.h"
#include "library/core/VizuModule_Date.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Update.h"
#include "model/base/QMPrefs.h"

#include <QStringList>

namespace {

using VizuModule_FolderItem::e_FolderItem_State;
using VizuModule_FolderItem::e_FolderItem_Type;

// After an addition the list holds at most this many entries; a file is read
// up to the other.
constexpr int kRecentKeptAfterAdding = 22;
constexpr int kRecentRead = 20;

bool HoldsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

// The list's key order is newest first: an addition goes to the front, so
// the entry that gives way in a full list is the one added longest ago.
void QMSession::AddRecentFrettleSet(const QString& title, const FolderItemPtr& folder)
{
    if (!IsSetup()) return;
    const std::lock_guard lock(m_RecentLock);
    if (!p_RecentFrettleSets) return;
    // A session that never read the file (one without windows) would
    // otherwise write over the entries stored there.
    if (!m_RecentLoaded) LoadRecentLocked();
    Dictionary& recent = *p_RecentFrettleSets;
    recent.Remove(title);
    while (recent.Count() > kRecentKeptAfterAdding - 1)
        recent.Remove(recent.Key(recent.Count() - 1));
    const auto older = std::make_shared<Dictionary>();
    older->SetValue(title, Variant(folder));
    for (const auto& [key, value] : recent)
        older->SetValue(key, value);
    p_RecentFrettleSets = older;
    SaveRecentLocked();
}

void QMSession::ClearRecentFrettleSets()
{
    if (!IsSetup()) return;
    const std::lock_guard lock(m_RecentLock);
    if (!p_RecentFrettleSets) return;
    p_RecentFrettleSets->Clear();
    m_RecentLoaded = true;
    SaveRecentLocked();
}

void QMSession::LoadRecentFrettleSets()
{
    if (!IsSetup()) return;
    const std::lock_guard lock(m_RecentLock);
    LoadRecentLocked();
}

void QMSession::LoadRecentLocked()
{
    if (!p_RecentFrettleSets) return;
    p_RecentFrettleSets->Clear();
    m_RecentLoaded = true;
    // Only the last line end goes: a path keeps the blanks at its end.
    QString text = VizuModule_FolderItem::GetFileContents(p_RecentFrettleSetsFile);
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.isEmpty()) return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int accepted = 0;
    for (qsizetype i = 0; i + 1 < lines.size() && accepted < kRecentRead; i += 2) {
        const FolderItemPtr item = VizuModule_FolderItem::NewFolderItemVizu(lines[i + 1], false);
        if (!VizuModule_FolderItem::CheckFolderItem(QStringLiteral("QMSession.LoadRecentFrettleSets"), item,
                                                    QStringLiteral("Recent Frettle Set"),
                                                    e_FolderItem_State::Readable, e_FolderItem_Type::Any))
            continue;
        p_RecentFrettleSets->SetValue(lines[i], Variant(item));
        ++accepted;
    }
}

void QMSession::SaveRecentFrettleSets()
{
    if (!IsSetup()) return;
    const std::lock_guard lock(m_RecentLock);
    SaveRecentLocked();
}

void QMSession::SaveRecentLocked()
{
    if (!p_RecentFrettleSets) return;
    QString text;
    for (const auto& [key, value] : *p_RecentFrettleSets) {
        const QString title = key.ToText();
        const FolderItemPtr folder = value.ToObjectAs<FolderItem>();
        if (!VizuModule_FolderItem::CheckFolderItem(QStringLiteral("QMSession.SaveRecentFrettleSets"), folder,
                                                    QStringLiteral("Recent Frettle Set Folder"),
                                                    e_FolderItem_State::Readable, e_FolderItem_Type::Any))
            continue;
        const QString path = VizuModule_FolderItem::GetPath(folder);
        // One line each: a line break would make every later title a path.
        if (HoldsLineBreak(title) || HoldsLineBreak(path)) {
            VizuModule_Log::LogWarning(
                QStringLiteral("QMSession.SaveRecentFrettleSets : Left out a recent Frettle "
                               "Set whose title or path holds a line break: ") +
                title);
            continue;
        }
        text += title + QLatin1Char('\n') + path + QLatin1Char('\n');
    }
    VizuModule_FolderItem::SetFileContents(p_RecentFrettleSetsFile, text);
}

std::vector<std::pair<QString, FolderItemPtr>> QMSession::GetRecentFrettleSets()
{
    std::vector<std::pair<QString, FolderItemPtr>> entries;
    const std::lock_guard lock(m_RecentLock);
    if (!p_RecentFrettleSets) return entries;
    for (const auto& [key, value] : *p_RecentFrettleSets)
        entries.emplace_back(key.ToText(), value.ToObjectAs<FolderItem>());
    return entries;
}

void QMSession::CheckForUpdate(bool automatic)
{
    if (!IsSetup()) return;
    if (!VizuModule_Update::IsGlintModeSetup()) return;
    if (!VizuModule_Update::CheckForUpdateWithGlint(automatic)) return;
    QMPrefs::kAutoUpdated.Set(VizuModule_Update::CheckForUpdatesIsAutomatic(), false);
    const QDateTime last = VizuModule_Update::GetLastUpdatedDate();
    const bool known = last.isValid();
    QMPrefs::kLastUpdated.Set(known ? VizuModule_Date::ToString(last, false, false) : QString(), false);
    QMPrefs::kHasUpdated.Set(known, false);
    VizuModule_Preferences::SaveUserPrefs();
}
