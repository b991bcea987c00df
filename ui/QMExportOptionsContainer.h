#pragma once

#include <cstdint>
#include <memory>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QMSession;
class QRadioButton;

// The export options pane of 350 × 140 pixels: for which system the copy of
// Parcelmate in a package is (Mac OS X, Windows or both: one group of three
// radio buttons) and whether the original PDF and layout documents go with
// it. Its hosts (the export dialog, the preferences window) call Setup once,
// then Load, and Save only when the user confirms; the pane moves the three
// user preferences (QMPrefs::kAssignmentExportOS, kAssignmentIncludePDFDoc,
// kAssignmentIncludeIDDoc) between the store and its controls and keeps
// nothing else.
class QMExportOptionsContainer : public QWidget
{
    Q_OBJECT

public:
    explicit QMExportOptionsContainer(QWidget* parent = nullptr);

    // The session, and the texts of the current language.
    void Setup(const std::shared_ptr<QMSession>& session);
    // The controls from the user preferences. A stored system other than 0,
    // 1 or 2 selects both (2), with a warning.
    void Load();
    // The controls into the user preferences, marked dirty, not written.
    void Save();

    QLabel* labIncludeParcelmate() const { return m_labIncludeParcelmate; }
    QRadioButton* rdbIncludeParcelmateFor(int32_t index) const;
    QCheckBox* cbxAssignment_Include_IDDoc() const { return m_cbxIDDoc; }
    QCheckBox* cbxAssignment_Include_PDFDoc() const { return m_cbxPDFDoc; }
    QLabel* labIncludeOptional() const { return m_labIncludeOptional; }
    QButtonGroup* RadioGroup() const { return m_group; }

private:
    std::shared_ptr<QMSession> p_Session;
    QLabel* m_labIncludeParcelmate = nullptr;
    QLabel* m_labIncludeOptional = nullptr;
    QRadioButton* m_rdb[3] = {};
    QButtonGroup* m_group = nullptr;
    QCheckBox* m_cbxIDDoc = nullptr;
    QCheckBox* m_cbxPDFDoc = nullptr;
};
