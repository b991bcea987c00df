#pragma once

// The program's export scripts run in a private layout host: the
// create-Frettle-Set and save-assignment scripts as the program script module
// assembles them, on packages written by the test. The PDF and preview export
// can be replaced by recording stand-ins, appended to the script (a later
// function definition replaces the registered one). Package contents are read
// back with the program's own XML layer, element and key names compared
// without regard to case, as the program's swatch reader does.

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/XmlDocument.h"
#include "library/files/VizuModule_FolderItem.h"
#include "ProgramRunSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/SwatchPackages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qmtest {

// One swatch of Resources/Graphic.xml as the program reads it.
struct SwatchLabel
{
    QString name;
    bool editable = false;
    QString rgb; // the "QM_RGB_VAL" label; empty when there is none
};

// The first pair of the element's Properties/Label under the key.
inline QString ReadLabel(const XmlNode& element, const QString& key)
{
    const XmlNode label =
        element.FirstChildNamed(QStringLiteral("Properties")).FirstChildNamed(QStringLiteral("Label"));
    if (!label) return {};
    for (const XmlNode& pair : label.Children())
        if (pair.IsElement() &&
            pair.Name().compare(QStringLiteral("KeyValuePair"), Qt::CaseInsensitive) == 0 &&
            pair.GetAttribute(QStringLiteral("Key")).compare(key, Qt::CaseInsensitive) == 0)
            return pair.GetAttribute(QStringLiteral("Value"));
    return {};
}

inline XmlNode EntryRoot(const XmlDocumentPtr& document, const QString& package, const QString& entry)
{
    const QByteArray bytes = PackageEntryBytes(package, entry);
    if (bytes.isEmpty()) return {};
    document->LoadXml(bytes);
    return document->DocumentElement();
}

inline std::vector<SwatchLabel> ReadSwatchLabels(const QString& package)
{
    std::vector<SwatchLabel> swatches;
    const XmlDocumentPtr document = XmlDocument::Create();
    const XmlNode root = EntryRoot(document, package, QStringLiteral("Resources/Graphic.xml"));
    for (const XmlNode& child : root ? root.Children() : QList<XmlNode>()) {
        const bool color = child.Name().compare(QStringLiteral("Color"), Qt::CaseInsensitive) == 0;
        if (!color && child.Name().compare(QStringLiteral("Swatch"), Qt::CaseInsensitive) != 0) continue;
        const QString override = child.GetAttribute(QStringLiteral("ColorOverride"));
        swatches.push_back(
            {child.GetAttribute(QStringLiteral("Name")),
             color && child.GetAttribute(QStringLiteral("ColorEditable")) != QLatin1String("false") &&
                 (override.isEmpty() || override == QLatin1String("Normal")),
             ReadLabel(child, QStringLiteral("QM_RGB_VAL"))});
    }
    return swatches;
}

inline QString ReadDocumentLabel(const QString& package, const QString& key)
{
    const XmlDocumentPtr document = XmlDocument::Create();
    const XmlNode root = EntryRoot(document, package, QStringLiteral("designmap.xml"));
    return root ? ReadLabel(root, key) : QString();
}

// The key of the document label that the export turns from "IMPORTED" into "RE-EXPORTED".
inline QByteArray DocumentLabelKey(const QString& name)
{
    return (VizuModule_Extendscript::GetExtendscriptEngine().toLower() + QLatin1Char('-') + name +
            QStringLiteral("-quillmate-assignment"))
        .toUtf8();
}

class ExportRunTest : public ProgramRunTest
{
protected:
    void Write(const QString& name, const std::vector<PackageEntry>& entries)
    {
        ASSERT_TRUE(WritePackage(Path(name), entries)) << name.toStdString();
    }

    // The preferences the program's tasks pass for a document of that title.
    static DictionaryPtr Prefs(const QString& title)
    {
        return std::make_shared<Dictionary>(Dictionary{
            {"QuillmateVersion", "1.9.7b"},
            {"InDesignVersion", "7.0"},
            {"Name", title},
            {"PDFFile", title + QStringLiteral(".pdf")},
            {"DocumentFile", title + QStringLiteral(".indd")},
            {"PreviewsFolder", "Previews"},
            {"OriginalFile", "Original.idml"},
            {"FrettledFile", "Frettled.idml"},
        });
    }

    // The create script for the document in the test folder; the set folder
    // is made with "Base" and "Previews" in it, as the program's task does.
    QString CreateScript(const QString& document, const QString& set, const DictionaryPtr& prefs)
    {
        QDir().mkpath(Path(set + QStringLiteral("/Base/Previews")));
        return QMModule_Extendscript::GetExtendscript_CreateFrettleSet(Item(document), Item(set), prefs,
                                                                       FolderItem::FromPath(m_reportPath));
    }
    QString SaveScript(const QString& folder, const DictionaryPtr& prefs)
    {
        QDir().mkpath(Path(folder + QStringLiteral("/Previews")));
        return QMModule_Extendscript::GetExtendscript_SaveAssignment(Item(folder), prefs,
                                                                     FolderItem::FromPath(m_reportPath));
    }

    // The script with stand-ins for the PDF and preview export: each records
    // what it was given in a global of the engine ("t_pdf", "t_previews"), and
    // the PDF one raises when told to.
    static QString WithRecordingExports(const QString& script, bool pdfRaises = false)
    {
        const auto title = [](const char* name) {
            return VizuModule_Extendscript::GetExtendscriptTitle(QString::fromLatin1(name));
        };
        return script + QStringLiteral("\nfunction ") + title("SavePDF") +
               QStringLiteral(
                   "(in_app, in_Document, in_file)\n{\n"
                   "  t_pdf = [in_app === app, in_Document === g_ActiveDoc, in_file.fsName,\n"
                   "           in_Document.fullName.fsName, in_Document.fullName.exists].join(\"|\");\n") +
               (pdfRaises ? QStringLiteral("  throw new Error(\"no PDF here\");\n") : QString()) +
               QStringLiteral("}\nfunction ") + title("SavePreviews") +
               QStringLiteral("(in_Document, in_folder, in_progress)\n{\n"
                              "  t_previews = [in_Document === g_ActiveDoc, in_folder.fsName, "
                              "in_progress].join(\"|\");\n"
                              "}\n");
    }

    // Runs the script; neither an error nor an alert may reach the host.
    void RunScript(const QString& script)
    {
        ASSERT_FALSE(script.isEmpty());
        const HostReply reply = m_host.Run(script);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
    }

    QString Global(const QString& name)
    {
        return Value(QStringLiteral("String(") + name + QStringLiteral(");"));
    }
    // Names of the open documents, in order.
    QString OpenDocuments()
    {
        return Value(QStringLiteral(
            "var names = [];\n"
            "for (var i = 0; i < app.documents.length; i++) names.push(app.documents[i].name);\n"
            "names.join();"));
    }
    QStringList ScriptTempFiles()
    {
        const QDir folder(Value(QStringLiteral("%GetTempFolder%().fsName;")));
        return folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

} // namespace qmtest
