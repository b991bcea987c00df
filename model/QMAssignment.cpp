#include "model/QMAssignment.h"

#include "framework/ArchiveLimits.h"
#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "framework/ZipArchive.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "model/QMActions.h"
#include "model/QMColors.h"
#include "model/QMCombStyles.h"
#include "model/QMModule_LoadInfo.h"
#include "model/QMNotes.h"
#include "model/QMSessionObj.h"
#include "model/QMSpreads.h"
#include "model/QMStories.h"
#include "model/QMStyles.h"

#include <QBuffer>
#include <vector>

namespace {

const QString kLoadIDML = QStringLiteral("QMAssignment.LoadIDML");

// The most one XML entry of a package may unpack to.
constexpr int64_t kMaxEntryBytes = int64_t{256} * 1024 * 1024;

struct Entry
{
    QString name;
    QByteArray bytes;
};

bool IsUnder(const QString& name, const char* folder)
{
    return name.startsWith(QLatin1String(folder), Qt::CaseInsensitive);
}

bool IsSpreadEntry(const QString& name)
{
    return IsUnder(name, "Spreads/") || IsUnder(name, "MasterSpreads/");
}

bool IsWanted(const QString& name)
{
    return IsSpreadEntry(name) || name.compare(QStringLiteral("designmap.xml"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("Resources/Preferences.xml"), Qt::CaseInsensitive) == 0;
}

// The entries the load reads, in package order; nothing, logged, for a
// package that cannot be read.
std::vector<Entry> ReadEntries(const FolderItemPtr& package)
{
    std::vector<Entry> entries;
    const auto reader = ZipReader::OpenFile(package->NativePath());
    if (!reader || reader->Status() != ZipReader::kOk || reader->Count() > ArchiveLimits::kMaxEntries) {
        VizuModule_Log::LogError(kLoadIDML + QStringLiteral(" : The package \"") +
                                 VizuModule_FolderItem::GetPath(package) +
                                 QStringLiteral("\" cannot be read as a zip archive."));
        return entries;
    }
    for (int64_t i = 0; i < reader->Count(); ++i) {
        const QString name = reader->EntryAt(i).name;
        if (!IsWanted(name)) continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!reader->Extract(i, buffer, kMaxEntryBytes)) {
            VizuModule_Log::LogError(kLoadIDML + QStringLiteral(" : The entry \"") + name +
                                     QStringLiteral("\" cannot be read: ") + reader->ErrorText());
            continue;
        }
        if (!bytes.isEmpty()) entries.push_back({name, bytes});
    }
    return entries;
}

const Entry* FindEntry(const std::vector<Entry>& entries, const QString& name)
{
    for (const Entry& entry : entries)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) return &entry;
    return nullptr;
}

// The spread files as the document lists them: designmap.xml's spread and
// master spread references in their order. Empty when it lists none.
QStringList DesignMapSpreads(const std::vector<Entry>& entries)
{
    QStringList texts;
    const Entry* map = FindEntry(entries, QStringLiteral("designmap.xml"));
    if (!map) return texts;
    try {
        const XmlDocumentPtr document = XmlDocument::Create();
        document->LoadXml(map->bytes);
        const QList<XmlNode> references = VizuConstUtil_XML::GetChildXMLNodes(
            document->DocumentElement(),
            QStringList{QStringLiteral("idPkg:Spread"), QStringLiteral("idPkg:MasterSpread")});
        for (const XmlNode& reference : references) {
            const QString source = reference.GetAttribute(QStringLiteral("src"));
            const Entry* spread = FindEntry(entries, source);
            if (!spread) {
                VizuModule_Log::LogWarning(kLoadIDML + QStringLiteral(" : The spread file \"") + source +
                                           QStringLiteral("\" named in designmap.xml is missing."));
                continue;
            }
            texts << QString::fromUtf8(spread->bytes);
        }
    } catch (const XmlException& e) {
        VizuModule_Log::Print(e, kLoadIDML);
    }
    return texts;
}

// The spread files in package order: spreads, then master spreads.
QStringList PackageSpreads(const std::vector<Entry>& entries)
{
    QStringList spreads;
    QStringList masters;
    for (const Entry& entry : entries) {
        if (IsUnder(entry.name, "Spreads/")) spreads << QString::fromUtf8(entry.bytes);
        if (IsUnder(entry.name, "MasterSpreads/")) masters << QString::fromUtf8(entry.bytes);
    }
    return spreads + masters;
}

// The page size and facing pages of the document preferences; the earlier
// values stay when the entry lacks one of its three elements.
void LoadDocumentPreferences(const Entry* preferences)
{
    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    document->LoadXml(preferences ? preferences->bytes : QByteArray());
    const XmlNode root = document->DocumentElement();
    if (!VizuConstUtil_ValidObj::CheckIsValid(kLoadIDML, root.ToVariant(),
                                              QStringLiteral("Preferences XML Node"), false))
        return;
    const XmlNode documentPreference =
        VizuConstUtil_XML::GetChildXMLNode(root, QStringLiteral("DocumentPreference"));
    const XmlNode viewPreference = VizuConstUtil_XML::GetChildXMLNode(root, QStringLiteral("ViewPreference"));
    if (!VizuConstUtil_ValidObj::CheckIsValid(kLoadIDML, documentPreference.ToVariant(),
                                              QStringLiteral("Document Preference XML Node"), false) ||
        !VizuConstUtil_ValidObj::CheckIsValid(kLoadIDML, viewPreference.ToVariant(),
                                              QStringLiteral("View Preference XML Node"), false))
        return;
    const auto attribute = [&documentPreference](const char* name) {
        return VizuConstUtil_XML::GetAttributeValue(documentPreference, QString::fromLatin1(name));
    };
    QMModule_LoadInfo::g_DocumentPref_FacingPages =
        attribute("FacingPages").ToText().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    QMModule_LoadInfo::g_DocumentPref_PageWidth = attribute("PageWidth").ToInt32();
    QMModule_LoadInfo::g_DocumentPref_PageHeight = attribute("PageHeight").ToInt32();
    VizuConstUtil_Number::CheckPositiveNumber(kLoadIDML, QMModule_LoadInfo::g_DocumentPref_PageWidth,
                                              QStringLiteral("Page Width"), 0, -1);
    VizuConstUtil_Number::CheckPositiveNumber(kLoadIDML, QMModule_LoadInfo::g_DocumentPref_PageHeight,
                                              QStringLiteral("Page Height"), 0, -1);
}

} // namespace

std::shared_ptr<QMAssignment> QMAssignment::New(const std::shared_ptr<QMSessionObj>& session)
{
    auto assignment = std::make_shared<QMAssignment>();
    assignment->Constructor(session);
    return assignment;
}

void QMAssignment::Constructor(const std::shared_ptr<QMSessionObj>& session)
{
    p_Prefs = std::make_shared<Dictionary>();
    p_Changed.clear();
    LoadDefaultPrefs();
    const auto self = shared_from_this();
    p_Styles = QMDataSet::New<QMStyles>(self);
    p_Actions = QMActions::New(self);
    p_CombStyles = QMDataSet::New<QMCombStyles>(self);
    p_Spreads = QMDataSet::New<QMSpreads>(self);
    p_Stories = QMDataSet::New<QMStories>(self);
    p_Notes = QMDataSet::New<QMNotes>(self);
    p_Colors = QMDataSet::New<QMColors>(self);
    p_Dirty = false;
    p_Session = session;
}

void QMAssignment::Destructor()
{
    for (const std::shared_ptr<VizuDataSet>& set :
         {std::static_pointer_cast<VizuDataSet>(p_Styles),
          std::static_pointer_cast<VizuDataSet>(p_CombStyles),
          std::static_pointer_cast<VizuDataSet>(p_Spreads), std::static_pointer_cast<VizuDataSet>(p_Stories),
          std::static_pointer_cast<VizuDataSet>(p_Notes)})
        if (set) set->Destructor();
    if (p_Actions) p_Actions->Clear();
    p_Styles.reset();
    p_Actions.reset();
    p_CombStyles.reset();
    p_Spreads.reset();
    p_Stories.reset();
    p_Notes.reset();
    if (p_Colors) p_Colors->Destructor();
    p_Colors.reset();
    p_Session.reset();
    p_BaseAssignment.reset();
    p_RootFolder.reset();
    if (p_Prefs) p_Prefs->Clear();
    p_Changed.clear();
    p_Dirty = false;
}

void QMAssignment::NotifyAllListeners(const QString& message)
{
    if (const auto session = p_Session.lock()) session->NotifyAllListeners(message);
    SetChanged(1000, false);
}

// ---- Folder and preferences ----------------------------------------------------------------

void QMAssignment::LoadDefaultPrefs()
{
    p_Prefs->Clear();
    p_Prefs->SetValue(QStringLiteral("OriginalFile"), Variant(QStringLiteral("Original.idml")));
    p_Prefs->SetValue(QStringLiteral("PreviewsFolder"), Variant(QStringLiteral("Previews")));
}

void QMAssignment::OpenAssignmentFolder(const FolderItemPtr& folder,
                                        const std::shared_ptr<QMAssignment>& base)
{
    p_RootFolder = folder;
    p_BaseAssignment = base;
}

FolderItemPtr QMAssignment::GetFolder()
{
    return p_RootFolder;
}

FolderItemPtr QMAssignment::GetFolderItem(const QString& key)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMAssignment.GetFolderItem"),
                                              Variant(p_RootFolder), QStringLiteral("Assignment Folder"),
                                              false))
        return nullptr;
    FolderItemPtr item;
    const auto base = p_BaseAssignment.lock();
    if (base && key.compare(QStringLiteral("FrettledFile"), Qt::CaseInsensitive) != 0 &&
        key.compare(QStringLiteral("NotesFile"), Qt::CaseInsensitive) != 0)
        item = base->GetFolderItem(key);
    if (item) return item;
    const QString name = GetPref(key).ToText();
    return name.isEmpty() ? nullptr : p_RootFolder->Child(name);
}

Variant QMAssignment::GetPref(const QString& key)
{
    if (!p_Prefs) return Variant(QString());
    if (!p_Prefs->HasKey(key)) {
        p_Prefs->SetValue(key, Variant(QString()));
        VizuModule_Log::LogWarning(
            QStringLiteral("QMAssignment.GetPref : Invalid QMAssignment preference: ") + key);
    }
    return p_Prefs->Value(key);
}

void QMAssignment::SetPref(const QString& key, const Variant& value)
{
    if (p_Prefs) p_Prefs->SetValue(key, value);
}

// ---- Change codes ---------------------------------------------------------------------------

bool QMAssignment::HasChangedFor(const Variant& changeCode)
{
    const auto changed = [this](int32_t code) {
        const auto found = p_Changed.find(code);
        return found != p_Changed.end() && found->second;
    };
    return changed(changeCode.ToInt32()) || changed(1000);
}

void QMAssignment::SetChanged(const Variant& changeCode, bool changed)
{
    p_Changed[changeCode.ToInt32()] = changed;
}

bool QMAssignment::IsDirty()
{
    return p_Dirty || (p_Stories && p_Stories->IsCurrentDirty());
}

void QMAssignment::SetDirty()
{
    if (p_Dirty) return;
    p_Dirty = true;
    VizuModule_Log::LogInfo(QStringLiteral("QMAssignment.SetDirty : Marked Assignment as dirty."));
}

// ---- Windows ------------------------------------------------------------------------------

namespace {

struct AssignmentWindow
{
    int32_t id;
    const char* namePart;
    const char* frameKey;
};

constexpr AssignmentWindow kWindows[] = {
    {101, "Preview", "QM1.2.2_WindowPosition_Preview"},
    {102, "Properties", "QM1.2.2_WindowPosition_Properties"},
    {103, "StoryList", "QM1.2.2_WindowPosition_StoryList"},
    {104, "StyleList", "QM1.2.2_WindowPosition_StyleList"},
    {105, "SpreadList", "QM1.2.2_WindowPosition_SpreadList"},
    {106, "Frettling", "QM1.2.2_WindowPosition_Frettling"},
};

const AssignmentWindow* FindWindow(const Variant& id)
{
    const int32_t number = id.ToInt32();
    for (const AssignmentWindow& window : kWindows)
        if (window.id == number) return &window;
    return nullptr;
}

} // namespace

QString QMAssignment::GetWindowName(const Variant& windowID)
{
    const AssignmentWindow* window = FindWindow(windowID);
    if (!window) return {};
    return QString::number(p_ID) + QLatin1Char('_') + QLatin1String(window->namePart);
}

QString QMAssignment::GetWindowUserPrefKey(const Variant& windowID)
{
    const AssignmentWindow* window = FindWindow(windowID);
    return window ? QString::fromLatin1(window->frameKey) : QString();
}

// ---- Loading --------------------------------------------------------------------------------

bool QMAssignment::LoadIDML()
{
    const FolderItemPtr original = GetFolderItem(QStringLiteral("OriginalFile"));
    if (!VizuModule_FolderItem::CheckFile(kLoadIDML, original, QStringLiteral("Original File"),
                                          VizuModule_FolderItem::e_FolderItem_State::Readable))
        return false;
    const std::vector<Entry> entries = ReadEntries(original);
    if (entries.empty()) return false;
    try {
        LoadDocumentPreferences(FindEntry(entries, QStringLiteral("Resources/Preferences.xml")));
    } catch (const XmlException& e) {
        VizuModule_Log::Print(e, kLoadIDML);
    }
    QStringList spreads = DesignMapSpreads(entries);
    if (spreads.isEmpty()) spreads = PackageSpreads(entries);
    return p_Spreads->LoadArray(spreads);
}
