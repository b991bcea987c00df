/*
 * Builds the export options pane in code and moves three user preferences between their store and
 * the controls. The constructor lays out the controls with fixed English captions, Setup puts the
 * texts of the current language over them, Load fills the controls, and Save stores what they
 * show. The stored system number 0, 1 or 2 is also the index of the radio button, so the captions,
 * Load and Save all depend on the same order.
 */
#include "ui/QMExportOptionsContainer.h"

#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuModule_Graphics.h"
#include "model/base/QMPackageSystems.h"
#include "model/base/QMPrefs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

QMExportOptionsContainer::QMExportOptionsContainer(QWidget* parent) : QWidget(parent)
{
    resize(350, 140);
    const QFont heading = VizuModule_Graphics::LabelFont(13, true);
    const QFont plain = VizuModule_Graphics::LabelFont(11, false);

    m_labIncludeParcelmate = new QLabel(QStringLiteral("Include Parcelmate application for:"), this);
    m_labIncludeParcelmate->setGeometry(5, 5, 340, 20);
    m_labIncludeParcelmate->setFont(heading);

    // The id given to each button below is its index in m_rdb, so checkedId() of the group is the
    // very number the preference stores.
    m_group = new QButtonGroup(this);
    const QString captions[3] = {QMPackageSystems::OwnSystemName(), QStringLiteral("Windows"),
                                 QStringLiteral("Both")};
    for (int32_t index = 0; index < 3; ++index) {
        m_rdb[index] = new QRadioButton(captions[index], this);
        // The buttons start at 20, 110 and 200; a width of 80 in steps of 90 leaves 10 pixels
        // between them.
        m_rdb[index]->setGeometry(20 + 90 * index, 30, 80, 20);
        m_rdb[index]->setFont(plain);
        m_group->addButton(m_rdb[index], index);
    }
    // One button is checked from the start, so there is a choice even before Load. The default is
    // used as an index without a range check and has to stay within 0 to 2.
    m_rdb[QMPrefs::kAssignmentExportOS.DefaultValue().ToInt32()]->setChecked(true);

    m_labIncludeOptional = new QLabel(QStringLiteral("Optionally Include:"), this);
    m_labIncludeOptional->setGeometry(5, 60, 340, 20);
    m_labIncludeOptional->setFont(heading);
    m_cbxIDDoc = new QCheckBox(QStringLiteral("InDesign® Document"), this);
    m_cbxIDDoc->setGeometry(20, 85, 260, 20);
    m_cbxIDDoc->setFont(plain);
    m_cbxPDFDoc = new QCheckBox(QStringLiteral("PDF Document"), this);
    m_cbxPDFDoc->setGeometry(20, 110, 260, 20);
    m_cbxPDFDoc->setFont(plain);

    // Each call puts its second control right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(m_rdb[0], m_rdb[1]);
    setTabOrder(m_rdb[1], m_rdb[2]);
    setTabOrder(m_rdb[2], m_cbxIDDoc);
    setTabOrder(m_cbxIDDoc, m_cbxPDFDoc);

    auto* anchors = new VizuEdgeAnchors(this);
    anchors->Anchor(m_labIncludeParcelmate,
                    VizuEdgeAnchors::Left | VizuEdgeAnchors::Top | VizuEdgeAnchors::Right);
    anchors->Anchor(m_labIncludeOptional,
                    VizuEdgeAnchors::Left | VizuEdgeAnchors::Top | VizuEdgeAnchors::Right);
}

QRadioButton* QMExportOptionsContainer::rdbIncludeParcelmateFor(int32_t index) const
{
    // An index such as -1 or 3 gives null instead of a read outside the array; callers have to
    // expect that.
    return index >= 0 && index < 3 ? m_rdb[index] : nullptr;
}

void QMExportOptionsContainer::Setup(const std::shared_ptr<QMSession>& session)
{
    using VizuConstUtil_Language::GetTextCaption;
    p_Session = session;
    const auto store = [](const char* name) {
        return VizuModule_Localization::GetLocalizedButtonCaption(QString::fromLatin1(name), false,
                                                                  QString());
    };
    m_labIncludeParcelmate->setText(store("IncludeParcelmate"));
    m_labIncludeOptional->setText(store("IncludeOptional"));
    m_cbxPDFDoc->setText(GetTextCaption(QStringLiteral("IncludeOriginalPDFDoc"), false));
    m_cbxIDDoc->setText(GetTextCaption(QStringLiteral("IncludeOriginalIDDoc"), false));
    // These three captions must keep the order of the stored numbers, or the user's choice would
    // be saved as another system.
    m_rdb[0]->setText(GetTextCaption(QStringLiteral("ExportMac"), false));
    m_rdb[1]->setText(GetTextCaption(QStringLiteral("ExportWin"), false));
    m_rdb[2]->setText(GetTextCaption(QStringLiteral("ExportBoth"), false));
    const QString tag = VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("ExportAssignmentOS"), false);
    for (QRadioButton* radio : m_rdb)
        radio->setToolTip(tag);
}

void QMExportOptionsContainer::Load()
{
    m_cbxPDFDoc->setChecked(QMPrefs::kAssignmentIncludePDFDoc.Get());
    m_cbxIDDoc->setChecked(QMPrefs::kAssignmentIncludeIDDoc.Get());
    int32_t system = QMPrefs::kAssignmentExportOS.Get();
    // With a stored 7 the default is selected instead. The message reads the preference again
    // because the local value is already replaced, and the store keeps the 7 until Save runs.
    if (system < 0 || system > 2) {
        system = QMPrefs::kAssignmentExportOS.DefaultValue().ToInt32();
        VizuModule_Log::LogWarning(QStringLiteral("QMExportOptionsContainer.Load : Unknown export system ") +
                                   QString::number(QMPrefs::kAssignmentExportOS.Get()) +
                                   QStringLiteral(", using ") + m_rdb[system]->text() + QLatin1Char('.'));
    }
    m_rdb[system]->setChecked(true);
}

void QMExportOptionsContainer::Save()
{
    QMPrefs::kAssignmentIncludePDFDoc.Set(m_cbxPDFDoc->isChecked(), false);
    QMPrefs::kAssignmentIncludeIDDoc.Set(m_cbxIDDoc->isChecked(), false);
    // The third button is the fallback and is not asked itself, so the result stays in the range
    // Load accepts: with only m_rdb[1] checked it is 1, with neither of the first two checked it
    // is 2.
    const int32_t system = m_rdb[0]->isChecked() ? 0 : m_rdb[1]->isChecked() ? 1 : 2;
    QMPrefs::kAssignmentExportOS.Set(system, false);
}
