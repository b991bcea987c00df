#pragma once

#include "layouthost/HostPackage.h"
#include "layouthost/HostPages.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

namespace layouthost {

// One open document of the stand-in layout application: an IDML package held
// in memory, the file it is bound to (none while it was never saved) and its
// window state. What scripts change goes into the package's own entries, so a
// save writes it and an unchanged entry keeps its bytes.
class HostDocument
{
public:
    enum class StyleKind { Character, Paragraph };

    // origin: the file it was opened from, also when it was converted.
    HostDocument(int id, std::unique_ptr<HostPackage> package, QString filePath, QString untitledName,
                 bool visible, QString origin);

    int Id() const { return m_id; }
    // The file's name, or the untitled name while there is no file.
    QString Name() const;
    // Empty while the document has no file of its own.
    const QString& FilePath() const { return m_filePath; }
    bool Saved() const { return !m_filePath.isEmpty(); }
    // The fonts that come with it: "Document fonts" beside its file, or beside
    // the file it was opened from while it has none.
    QString FontsFolder() const;
    bool Modified() const { return m_modified; }
    bool Visible() const { return m_visible; }
    // Higher for the document whose window came to the front later.
    quint64 FrontOrder() const { return m_frontOrder; }
    void SetFrontOrder(quint64 order) { m_frontOrder = order; }

    // An attribute of the package's view preferences; empty when not set.
    QString ViewPreference(const char* attribute) const;
    // False when the package has no preferences entry to keep it in. Setting
    // the value it already has changes nothing.
    bool SetViewPreference(const char* attribute, const QString& value);

    // The names of the top-level styles of that kind in the package's order,
    // without the "$ID/" of the built-in ones.
    QStringList StyleNames(StyleKind kind) const;

    // The package, for the parts of the scripting model that keep their own
    // files (stories, swatches, labels).
    const HostPackage& Package() const { return *m_package; }
    HostPackage& Package() { return *m_package; }
    // An XML entry that a script edited: it is written from its document from
    // now on and the document has unsaved changes.
    void EntryChanged(const QString& entry);
    // While its designmap names no layer as active (as real documents may):
    // the layer the host takes as active in its place, and the designmap's own
    // value (nullopt: no attribute), which comes back when a script makes that
    // layer active again. Nullopt when the designmap names an active layer.
    struct ActiveLayerStandIn
    {
        QString layer;
        std::optional<QString> held;
    };
    const std::optional<ActiveLayerStandIn>& StandInForActiveLayer() const { return m_activeLayerStandIn; }

    // Its spreads, pages and sections.
    HostPages& Pages() { return *m_pages; }
    const HostPages& Pages() const { return *m_pages; }
    // After a change made through the package's parts: it is unsaved now.
    void MarkModified()
    {
        SetModified(true);
        m_package->NoteChange();
    }
    // Called whenever its name, its file or whether it has unsaved changes
    // becomes another.
    void SetWatcher(std::function<void()> watcher) { m_watcher = std::move(watcher); }

    // Writes the package to the file and binds the document to it; its
    // changes count as saved. On failure the document stays as it was.
    bool Save(const QString& path, QString* error);
    // Writes the package to the file; the document stays bound to its own
    // file with its changes unsaved.
    bool SaveACopy(const QString& path, QString* error) const;

private:
    pugi::xml_node ViewPreferenceElement() const;
    void SetModified(bool modified);
    void Changed() const;

    int m_id;
    std::unique_ptr<HostPackage> m_package;
    QString m_filePath;
    QString m_untitledName;
    bool m_visible;
    QString m_origin;
    bool m_modified = false;
    quint64 m_frontOrder = 0;
    std::unique_ptr<HostPages> m_pages;
    std::optional<ActiveLayerStandIn> m_activeLayerStandIn;
    std::function<void()> m_watcher;
};

} // namespace layouthost
