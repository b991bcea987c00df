#pragma once

#include "framework/StagedFile.h"
#include "layouthost/HostPages.h"

#include <map>
#include <memory>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace layouthost {

class HostDocument;
class PageRenderer;
class HostDocuments;

// The application's PDF and JPEG export: its PDF export preferences and
// presets, its JPEG export preferences, and the exports of a document, as the
// page prelude reaches them. Calls that can fail answer {"value": ...} or
// {"error": text}, and the prelude raises the error.
class HostExport : public QObject
{
    Q_OBJECT

public:
    explicit HostExport(HostDocuments& documents, QObject* parent = nullptr);

    // How the application names a page in a page range: the section's name,
    // without the section prefix where the section includes its prefix and
    // its name begins with it, followed by the page's name.
    static QString PageString(const HostPages::Section& section, const QString& pageName);

    // name -> value of each enumerator ("ExportFormat", "JPEGOptionsFormat",
    // "JPEGOptionsQuality", "ExportRangeOrAllPages", "LocationOptions"), in
    // upper case and in camel case.
    Q_INVOKABLE QVariantMap enumeration(const QString& name) const;

    Q_INVOKABLE bool viewPdf() const { return m_viewPdf; }
    Q_INVOKABLE void setViewPdf(bool view) { m_viewPdf = view; }

    // Presets are named by ids that are never used twice; 0 is none.
    Q_INVOKABLE int presetCount() const { return static_cast<int>(m_presets.size()); }
    Q_INVOKABLE int presetAt(double index) const;
    Q_INVOKABLE int presetByName(const QString& name) const;
    // An empty name gets one of the application's own.
    Q_INVOKABLE QVariantMap addPreset(const QString& name);
    Q_INVOKABLE QVariantMap presetName(int id) const;
    Q_INVOKABLE QVariantMap removePreset(int id);

    // "jpegRenderingStyle", "jpegQuality", "exportResolution" (and its older
    // name "resolution"), "exportingSpread", "jpegExportRange", "pageString".
    Q_INVOKABLE QVariantMap jpegPreference(const QString& name) const;
    Q_INVOKABLE QVariantMap setJpegPreference(const QString& name, const QJSValue& value);

    // Writes every page of the document into the PDF file; preset 0 for none.
    Q_INVOKABLE QVariantMap exportPdf(int document, const QString& path, int preset);
    // Writes the one page that the page string names as a JPEG file at the
    // resolution and quality set; {"value": false} and no file when no page,
    // or more than one, has that page string.
    Q_INVOKABLE QVariantMap exportJpeg(int document, const QString& path);

    // How many pages are drawn at once for JPEG exports (the processor's
    // threads unless set); 1 draws each page as it is asked for. For
    // benchmarks and tests.
    static void SetPreviewWorkers(int workers);
    static int PreviewWorkers();
    // Seconds spent waiting for pages drawn at once, since the program
    // started: what is left of an export is what one core does. For benchmarks.
    static double DrawingAtOnceSeconds();

    // Forgets the pages drawn ahead, with the files staged for them: at the
    // end of a script, which no longer asks for them.
    void ForgetPagesAhead() { m_ahead = Ahead{}; }
    // The process's resident memory at which a running script is stopped (0:
    // none). Pages are drawn only as many at once as fit below it, and below
    // what the system leaves the process; a page that does not fit alone is
    // refused before it is drawn.
    void SetMemoryLimit(quint64 bytes) { m_memoryLimit = bytes; }

private:
    struct Preset
    {
        int id;
        QString name;
    };
    // A page drawn and encoded, or why not; drawn ahead, its file is also
    // staged in the folder the first page of its batch went to.
    struct Drawn
    {
        QByteArray jpeg;
        QString error;
        bool encoding = false; // it failed in the encoding, not in the drawing
        std::unique_ptr<StagedFile> staged;
    };
    // Pages drawn ahead, all at once, while a script exports a document's
    // pages one after another: good while the document and the settings are
    // those they were drawn with.
    struct Ahead
    {
        int document = 0;
        const HostPackage* package = nullptr;
        quint64 changes = 0;
        double resolution = 0;
        int quality = 0;
        bool progressive = false;
        std::map<const void*, Drawn> pages;
    };

    int JpegQuality() const;
    // The memory pages may take while they are drawn now.
    qint64 MemoryForDrawing() const;
    bool Progressive() const;
    // The page drawn and encoded: drawn ahead, or now with the pages after it,
    // whose files are staged in the folder of path.
    Drawn DrawnPage(HostDocument& document, pugi::xml_node page, const QString& path);
    static Drawn DrawPage(PageRenderer& renderer, pugi::xml_node page, double resolution, int quality,
                          bool progressive);
    // The pages drawn and encoded, each into its own image, by as many
    // workers, each with a renderer of its own (one page: here, with a
    // renderer for it). The package is only read meanwhile. Workers also
    // stage each page's file in the folder, unless it is empty.
    static std::vector<Drawn> DrawPages(const HostPackage& package, const HostPages& pages,
                                        const std::vector<pugi::xml_node>& batch, double resolution,
                                        int quality, bool progressive, int workers, const QString& folder);

    double m_jpegRenderingStyle;
    double m_jpegQuality;
    double m_resolution = 72;
    bool m_exportingSpread = false;
    double m_jpegExportRange;
    QString m_pageString;

    HostDocuments& m_documents;
    bool m_viewPdf = true;
    std::vector<Preset> m_presets;
    int m_nextPreset = 1;
    Ahead m_ahead;
    quint64 m_memoryLimit = 0;
};

} // namespace layouthost
