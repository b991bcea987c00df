/*
 * Ties a package held in memory to a file path, an unsaved flag and a watcher. Edits mark the
 * package entry they touched and then set the flag, and the watcher hears of it only when the flag
 * flips or a save changes the path. Names and the fonts folder follow the path, so they can change
 * with a save.
 */
#include "layouthost/HostDocument.h"

#include "layouthost/HostFonts.h"
#include "layouthost/HostLayers.h"

#include <QFileInfo>
#include <utility>

namespace layouthost {

namespace {

const QString kBuiltInPrefix = QStringLiteral("$ID/");

} // namespace

// m_pages is built from *m_package because the package argument has been moved from by then, so
// m_package must stay declared before m_pages.
HostDocument::HostDocument(int id, std::unique_ptr<HostPackage> package, QString filePath,
                           QString untitledName, bool visible, QString origin)
    : m_id(id), m_package(std::move(package)), m_filePath(std::move(filePath)),
      m_untitledName(std::move(untitledName)), m_visible(visible), m_origin(std::move(origin)),
      m_pages(std::make_unique<HostPages>(*m_package))
{
    // Set in the body because StandIn is given this whole document, whose package and pages must
    // exist first.
    m_activeLayerStandIn = HostLayers::StandIn(*this);
}

QString HostDocument::FontsFolder() const
{
    return HostFonts::DocumentFontsFolder(Saved() ? m_filePath : m_origin);
}

QString HostDocument::Name() const
{
    return Saved() ? QFileInfo(m_filePath).fileName() : m_untitledName;
}

pugi::xml_node HostDocument::ViewPreferenceElement() const
{
    return m_package->Root(m_package->PartEntry("Preferences")).child("ViewPreference");
}

QString HostDocument::ViewPreference(const char* attribute) const
{
    return QString::fromUtf8(ViewPreferenceElement().attribute(attribute).value());
}

bool HostDocument::SetViewPreference(const char* attribute, const QString& value)
{
    const QString entry = m_package->PartEntry("Preferences");
    pugi::xml_node root = m_package->Root(entry);
    if (!root) return false;
    // A missing attribute reads as empty, so setting an empty value on one returns here without
    // creating it.
    if (ViewPreference(attribute) == value) return true;
    pugi::xml_node element = root.child("ViewPreference");
    if (!element) element = root.append_child("ViewPreference");
    pugi::xml_attribute held = element.attribute(attribute);
    if (!held) held = element.append_attribute(attribute);
    held.set_value(value.toUtf8().constData());
    m_package->MarkChanged(entry);
    SetModified(true);
    return true;
}

QStringList HostDocument::StyleNames(StyleKind kind) const
{
    const bool character = kind == StyleKind::Character;
    const pugi::xml_node group =
        m_package->Root(m_package->PartEntry("Styles"))
            .child(character ? "RootCharacterStyleGroup" : "RootParagraphStyleGroup");
    QStringList names;
    for (const pugi::xml_node style : group.children(character ? "CharacterStyle" : "ParagraphStyle")) {
        QString name = QString::fromUtf8(style.attribute("Name").value());
        // Only the leading four characters go: "$ID/Heading" is listed as "Heading".
        if (name.startsWith(kBuiltInPrefix)) name.remove(0, kBuiltInPrefix.size());
        names << name;
    }
    return names;
}

void HostDocument::EntryChanged(const QString& entry)
{
    m_package->MarkChanged(entry);
    SetModified(true);
}

void HostDocument::SetModified(bool modified)
{
    if (m_modified == modified) return;
    m_modified = modified;
    Changed();
}

void HostDocument::Changed() const
{
    if (m_watcher) m_watcher();
}

bool HostDocument::Save(const QString& path, QString* error)
{
    if (!m_package->Save(path, error)) return false;
    // Compared before m_filePath is overwritten, as the old path is gone afterwards.
    const bool renamed = m_filePath != path;
    m_filePath = path;
    // SetModified already calls the watcher, so the branches keep it to one call. An unmodified
    // document saved under a new path still needs the call, because its name or file changed.
    if (m_modified) {
        SetModified(false);
    } else if (renamed) {
        Changed();
    }
    return true;
}

bool HostDocument::SaveACopy(const QString& path, QString* error) const
{
    return m_package->Save(path, error);
}

} // namespace layouthost
