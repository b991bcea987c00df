/*
 * Describes one program by five text attributes and an id, and works out the name and version of
 * an application bundle. The attributes live in a dictionary that each Constructor overload
 * creates first; reads and writes pass through Attrib, so getters, comparison and XML methods
 * share one state. AttribKeys decides which keys are accepted and which travel to and from XML.
 * GetExecInfo runs ReadExecInfo under a log guard: it locates the bundle's property list, reads
 * candidate strings from it and lets FindVersion choose a version. Without a property list the
 * file name serves as the name.
 */
#include "library/tasks/VizuExecutable.h"

#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "library/core/VizuConstUtil_Char.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/plist/VizuPList.h"
#include "library/plist/VizuPListDict.h"

#include <vector>

using VizuModule_Log::e_Guard;

namespace {

// These texts are both dictionary keys and XML attribute names, so changing one makes that
// attribute unreadable in XML already written.
const QString kName = QStringLiteral("name");
const QString kVersion = QStringLiteral("version");
const QString kVersionGroup = QStringLiteral("versiongroup");
const QString kPath = QStringLiteral("path");
const QString kPathArgs = QStringLiteral("path_args");

// Passed to the checks and the guard and put before each warning, so that they name the same
// origin in the log.
const QString kExecInfo = QStringLiteral("VizuExecutable.GetExecInfo");

void InfoWarning(const QString& message)
{
    VizuModule_Log::LogWarning(kExecInfo + QStringLiteral(" : ") + message);
}

// The first run of digits and dots that holds exactly two dots, each dot
// following a digit; a third dot or any other character after the second dot
// ends it.
QString ThreePartNumber(const QString& candidate)
{
    QString collected;
    // The previous accepted character. A dot counts only after a digit, so "1..2" starts over at
    // its second dot.
    QString last;
    int dots = 0;
    for (const QChar ch : candidate) {
        const QString c(ch);
        const bool isDot = ch == QLatin1Char('.');
        const bool counts = VizuConstUtil_Char::IsNum(c) || (isDot && VizuConstUtil_Char::IsNum(last));
        if (counts) {
            if (isDot && dots == 2) break;
            collected += c;
            last = c;
            if (isDot) ++dots;
            continue;
        }
        // With two dots collected, any other character ends the search, so "v3.4.5b" gives
        // "3.4.5". A run with fewer dots is thrown away, so "1.2 for 3.4.5" also gives "3.4.5".
        if (dots == 2) break;
        collected.clear();
        last.clear();
        dots = 0;
    }
    return dots == 2 ? collected : QString();
}

QString FindVersion(const QStringList& candidates, const QString& name)
{
    // Every candidate is searched for a three-part number before a shorter one is accepted. With
    // "2.1", "210" and "App 2.1.4" the result is "2.1.4", although "2.1" comes first.
    for (const QString& candidate : candidates) {
        const QString version = ThreePartNumber(candidate);
        if (!version.isEmpty()) return version;
    }

    InfoWarning(QStringLiteral("Could not find 3 part version number for: ") + name);
    InfoWarning(QStringLiteral("Looking for a plain version number for: ") + name);
    // The whole candidate is returned, not just its number: "2.1 beta" comes back unchanged. A
    // candidate whose leading number is 0 does not qualify.
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && VizuExecutable::ReadVersionNumber(candidate) > 0) return candidate;
    }

    InfoWarning(QStringLiteral("Could not find a string starting with a version number for: ") + name);
    InfoWarning(QStringLiteral("Looking for a plain version number somewhere in any string for: ") + name);
    // The last attempt looks at each word by itself, so "Version 2.1" gives "2.1". If this fails
    // too, the version is empty.
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty()) continue;
        for (const QString& piece : candidate.split(QLatin1Char(' '))) {
            if (VizuExecutable::ReadVersionNumber(piece) > 0) return piece;
        }
    }
    return {};
}

// The bundle's property list: Contents/Info.plist, else the first other
// property list in Contents or one folder below it. Nil when there is none.
FolderItemPtr FindPropertyList(const FolderItemPtr& item)
{
    using VizuModule_FolderItem::e_FolderItem_State;
    // An item that is not a readable folder cannot be searched as a bundle; ReadExecInfo then
    // falls back to the file name.
    if (!VizuModule_FolderItem::CheckFolder(kExecInfo, item, QStringLiteral("Exec File"),
                                            e_FolderItem_State::Readable))
        return nullptr;
    const FolderItemPtr contents = item->Child(QStringLiteral("Contents"));
    if (!VizuModule_FolderItem::CheckFolder(kExecInfo, contents, QString(), e_FolderItem_State::Readable))
        return nullptr;

    const FolderItemPtr infoPlist = contents->Child(QStringLiteral("Info.plist"));
    if (VizuModule_FolderItem::CheckFile(kExecInfo, infoPlist, QString(), e_FolderItem_State::Readable))
        return infoPlist;

    InfoWarning(QStringLiteral("Info.plist file is invalid, looking for alternatives."));
    std::vector<FolderItemPtr> found;
    VizuModule_FolderItem::FindFolderItem(nullptr, found, QStringList(), QStringList{QStringLiteral("plist")},
                                          contents, 1, 0);
    if (found.empty()) {
        InfoWarning(QStringLiteral("Found no alternatives."));
        return nullptr;
    }
    // Only the first hit is tried; when it cannot be read, the remaining ones are not looked at.
    const FolderItemPtr alternative = found.front();
    InfoWarning(QStringLiteral("Using \"") + alternative->Name() + QStringLiteral("\" instead."));
    if (VizuModule_FolderItem::CheckFile(kExecInfo, alternative, QString(), e_FolderItem_State::Readable))
        return alternative;
    InfoWarning(alternative->Name() + QStringLiteral(" file is also invalid."));
    return nullptr;
}

} // namespace

VizuExecutable::~VizuExecutable() = default;

// ---- Construction ----------------------------------------------------------

void VizuExecutable::Constructor()
{
    p_Attributes = std::make_shared<Dictionary>();
}

void VizuExecutable::Constructor(const std::shared_ptr<VizuExecutable>& other)
{
    // The dictionary must exist before the first write, because Attrib drops values without one.
    Constructor();
    if (!other) return;
    // Copies the attributes but not the id, which the new record has to be given separately.
    for (const QString& key : {kName, kVersionGroup, kVersion, kPath, kPathArgs})
        Attrib(key, other->Attrib(key));
}

void VizuExecutable::Constructor(const QString& path)
{
    Constructor();
    SetPath(path, QString());
}

void VizuExecutable::Constructor(const QString& name, const QString& versionGroup, const QString& version)
{
    Constructor();
    Attrib(kName, name);
    Attrib(kVersionGroup, versionGroup);
    Attrib(kVersion, version);
}

void VizuExecutable::Constructor(const QString& name, const QString& versionGroup, const QString& version,
                                 const QString& path)
{
    Constructor(name, versionGroup, version);
    SetPath(path, QString());
}

void VizuExecutable::Constructor(const XmlNode& node)
{
    Constructor();
    Load(node);
}

// ---- Attributes ------------------------------------------------------------

Variant VizuExecutable::Attrib(const QString& key)
{
    // Gives empty text after Destructor, so the getters need no test of their own.
    if (!p_Attributes) return QString();
    return p_Attributes->Value(key).ToText();
}

void VizuExecutable::Attrib(const QString& key, const Variant& value)
{
    // The comparison ignores letter case. Refusing other keys keeps the dictionary to what
    // GetXMLObject and Load handle.
    if (!AttribKeys().contains(key, Qt::CaseInsensitive)) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuExecutable.Attrib : Unknown VizuExecutable attribute: ") + key);
        return;
    }
    // A record is not used after Destructor; a late write goes nowhere.
    if (p_Attributes) p_Attributes->SetValue(key, value);
}

QStringList VizuExecutable::AttribKeys()
{
    // Filled on first use, and again if needed after Destructor. The order of the list is the
    // order in which GetXMLObject sets the attributes.
    if (p_AttributesKeys.isEmpty())
        p_AttributesKeys = QStringList{kName, kVersion, kVersionGroup, kPath, kPathArgs};
    return p_AttributesKeys;
}

QString VizuExecutable::GetName()
{
    return Attrib(kName).ToText();
}

QString VizuExecutable::GetVersion()
{
    return Attrib(kVersion).ToText();
}

QString VizuExecutable::GetVersionGroup()
{
    return Attrib(kVersionGroup).ToText();
}

QString VizuExecutable::GetPath()
{
    return Attrib(kPath).ToText();
}

QString VizuExecutable::GetPathArgs()
{
    return Attrib(kPathArgs).ToText();
}

QString VizuExecutable::GetFullPath()
{
    return VizuModule_Strings::Append(GetPath(), GetPathArgs(), QStringLiteral(" "));
}

bool VizuExecutable::SetPath(const QString& path, const QString& pathArgs)
{
    // The values are stored before the check, because IsEmptyPath and IsValidPath read the stored
    // path. After a false result the rejected path is therefore still in the record. The old
    // arguments are replaced too, by nothing when pathArgs is empty.
    Attrib(kPath, path);
    Attrib(kPathArgs, pathArgs);
    if (!IsEmptyPath() && IsValidPath()) return true;
    VizuModule_Log::LogError(QStringLiteral("VizuExecutable.SetPath : Couldn't set path for executable."));
    return false;
}

// ---- Identifier ------------------------------------------------------------

Variant VizuExecutable::GetID()
{
    return p_ID;
}

void VizuExecutable::SetID(const Variant& id)
{
    p_ID = id;
}

// ---- Validity --------------------------------------------------------------

bool VizuExecutable::IsValid()
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuExecutable.IsValid"), Variant(p_Attributes),
                                              QStringLiteral("Attributes Dictionary"), false))
        return false;
    // Beyond the dictionary only the name counts; a record without path or version is valid.
    return IsValidName();
}

bool VizuExecutable::IsEmptyPath()
{
    return GetPath().isEmpty();
}

bool VizuExecutable::IsValidName()
{
    return !GetName().isEmpty();
}

bool VizuExecutable::IsValidPath()
{
    return VizuModule_FolderItem::CheckPath(QStringLiteral("VizuExecutable.IsValidPath"), GetPath());
}

bool VizuExecutable::IsValidPathArgs()
{
    return !GetPathArgs().isEmpty();
}

bool VizuExecutable::IsValidVersion()
{
    return !GetVersion().isEmpty();
}

bool VizuExecutable::IsValidVersionGroup()
{
    return !GetVersionGroup().isEmpty();
}

// ---- Comparison and printing -----------------------------------------------

bool VizuExecutable::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    // The cast gives null for a null pointer as well as for an object of another type, and both
    // are unequal.
    const auto record = std::dynamic_pointer_cast<VizuExecutable>(other);
    if (!record) return false;

    const QString path = GetPath().toLower();
    const QString otherPath = record->GetPath().toLower();
    // A shared path settles the matter whatever the names and versions say. Different or missing
    // paths do not make records unequal: name, version group and version then decide, all without
    // regard to letter case.
    if (!path.isEmpty() && !otherPath.isEmpty() && VizuModule_Strings::Matches(path, otherPath)) return true;

    for (const QString& key : {kName, kVersionGroup, kVersion}) {
        if (!VizuModule_Strings::Matches(Attrib(key).ToText().toLower(),
                                         record->Attrib(key).ToText().toLower()))
            return false;
    }
    return true;
}

QString VizuExecutable::ToString()
{
    QString text = GetName();
    // Each optional part brings its own leading space, so a missing version group leaves no double
    // space: name "A" with version "2" gives "A 2".
    if (IsValidVersionGroup()) text += QLatin1Char(' ') + GetVersionGroup();
    if (IsValidVersion()) text += QLatin1Char(' ') + GetVersion();
    return text;
}

// ---- XML -------------------------------------------------------------------

QStringList VizuExecutable::GetXMLTags()
{
    return QStringList{QStringLiteral("Executable")};
}

QStringList VizuExecutable::GetXMLChildTags()
{
    return {};
}

XmlNode VizuExecutable::GetXMLObject(XmlDocument& document, VizuXMLExportOptions&)
{
    const QStringList tags = GetXMLTags();
    // first() must not be called on an empty list, so this case returns an empty node.
    if (tags.isEmpty()) {
        VizuConstUtil_Number::CheckPositiveNumber(QStringLiteral("VizuExecutable.GetXMLObject"), -1,
                                                  QStringLiteral("XML Tags Ubound"), 0, -1);
        return {};
    }
    XmlNode element = document.CreateElement(tags.first());
    VizuConstUtil_XML::SetAttribute(element, QStringLiteral("id"), GetID().ToText(), true);
    for (const QString& key : AttribKeys())
        VizuConstUtil_XML::SetAttribute(element, key, Attrib(key).ToText(), true);
    return element;
}

void VizuExecutable::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("VizuExecutable.Load"), node, *this,
                                           QStringLiteral("XML Object")))
        return;
    // The id is exported as text and converted back here, so a loaded record holds an integer id
    // whatever type it had before.
    SetID(Variant(VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("id")).ToText()).ToInt32());
    // Each key is written, so loading into a record already in use replaces its old attributes.
    for (const QString& key : AttribKeys())
        Attrib(key, VizuConstUtil_XML::GetAttributeValue(node, key).ToText());
}

// ---- Tear-down -------------------------------------------------------------

void VizuExecutable::Destructor()
{
    // Clearing also empties the dictionary for anyone else who shares it; the reset alone would
    // only drop this reference.
    if (p_Attributes) p_Attributes->Clear();
    p_Attributes.reset();
    p_AttributesKeys.clear();
}

// ---- Bundle information ----------------------------------------------------

double VizuExecutable::ReadVersionNumber(const QString& text)
{
    // Reads only the number at the start: white space is skipped, then digits with at most one dot
    // are taken. "10.4.2" stops at its second dot and is read as 10.4, while "v2" stops at once
    // and passes on an empty text.
    int start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    int end = start;
    bool point = false;
    for (; end < text.size(); ++end) {
        const QChar ch = text.at(end);
        if (ch == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
    }
    return Variant::TextToDouble(text.mid(start, end - start));
}

DictionaryPtr VizuExecutable::GetExecInfo(const std::shared_ptr<VizuExecutable>& executable)
{
    // A null executable gives an empty dictionary, not a null pointer, so the result can be used
    // without a test.
    if (!VizuConstUtil_ValidObj::CheckIsValid(kExecInfo, Variant(executable), QStringLiteral("Executable"),
                                              false))
        return std::make_shared<Dictionary>();
    return GetExecInfo(*executable);
}

DictionaryPtr VizuExecutable::GetExecInfo(VizuExecutable& executable)
{
    // Created outside the guarded call and filled by reference, so it is still returned if the
    // guard ends the read early; the name and version keys may then be absent.
    auto info = std::make_shared<Dictionary>();
    VizuModule_Log::Guard(kExecInfo, e_Guard::LogThreadEnd | e_Guard::AnyError,
                          [&] { ReadExecInfo(executable, *info); });
    return info;
}

void VizuExecutable::ReadExecInfo(VizuExecutable& executable, Dictionary& info)
{
    const QString path = executable.GetPath();
    const QString pathArgs = executable.GetPathArgs();
    FolderItemPtr item = VizuModule_FolderItem::NewFolderItemVizu(path, false);

    // When the arguments open with a quoted %ProgramFiles% path, that path is examined in place of
    // the record's own, provided it passes CheckPath.
    if (pathArgs.startsWith(QStringLiteral("\"%ProgramFiles%"), Qt::CaseInsensitive)) {
        const QString quoted =
            VizuModule_Strings::Crop(pathArgs, QStringLiteral("\""), QStringLiteral("\""), 1, 1);
        if (VizuModule_FolderItem::CheckPath(kExecInfo, quoted))
            item = VizuModule_FolderItem::NewFolderItemVizu(quoted, false);
    }

    // Stays empty when the item does not exist, in which case the fallback below stores an empty
    // name.
    QString fileName;
    FolderItemPtr plistFile;
    if (item && item->Exists()) {
        fileName = item->Name();
        plistFile = FindPropertyList(item);
    }
    if (!plistFile) {
        InfoWarning(QStringLiteral("Could not get plist information. Using file name."));
        // Both keys are set here as well, so that callers find them with or without a property
        // list.
        info.SetValue(ExecInfo_Name, fileName);
        info.SetValue(ExecInfo_Version, QString());
        return;
    }

    const VizuPListPtr plist = VizuPList::Create(plistFile);
    const VizuPListDictPtr root = plist->GetDictionary();
    // A property list without a root dictionary gives empty strings, so the code below needs no
    // null test.
    const auto read = [&root](const char* key) {
        return root ? root->GetString(QString::fromLatin1(key)) : QString();
    };
    const QString displayName = read("CFBundleDisplayName");
    const QString bundleName = read("CFBundleName");
    const QString bundleVersion = read("CFBundleVersion");
    const QString shortVersion = read("CFBundleShortVersionString");
    const QString infoString = read("CFBundleGetInfoString");
    // The strings are read out before the tear-down; `read` must not be called below this line.
    plist->Destructor();

    QString name;
    // The first non-empty text wins, from the display name down to the file name.
    for (const QString& candidate : {displayName, bundleName, infoString, fileName}) {
        if (!candidate.isEmpty()) {
            name = candidate;
            break;
        }
    }
    // The short version stands before the bundle version, so it wins when both qualify in the same
    // pass. The name is used only in the warnings.
    const QString version = FindVersion(QStringList{shortVersion, bundleVersion, infoString}, name);
    info.SetValue(ExecInfo_Name, name);
    info.SetValue(ExecInfo_Version, version);
}
