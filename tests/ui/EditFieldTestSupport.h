#pragma once

// What the story edit field's tests share: a lone assignment of a sample
// package, loaded, in the language asked for, with the user preferences of
// the display toggles, a session that records its messages, dialogs
// answered by a script, and a small host with the two fields the Frettling
// window places: the original text (read-only) and the edited text.

#include "common/Samples.h"
#include "framework/Dictionary.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/AssignmentTestSupport.h"
#include "model/base/QMPrefs.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyles.h"
#include "tests/common/PrivatePreferences.h"
#include "tests/common/QuietGUISession.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"
#include "textkit/document/FTDocument.h"
#include "textkit/undo/FTCUndoManager.h"
#include "ui/QMEditField.h"
#include "WindowModulesSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QWidget>

namespace editfieldtest {

using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;

inline const QString kSample = qmtest::paths::Samples(u"/idml/interview.idml");

// The display preferences with the session's defaults, and the never-show
// keys of the field's dialogs.
class FieldPreferences : public qmtest::PrivatePreferences
{
public:
    FieldPreferences()
        : PrivatePreferences(
              {QMPrefs::kNeverShowReadOnlyEditField.Key(), QMPrefs::kNeverShowEditFieldNotStyled.Key()},
              qmtest::TableDefaults({&QMPrefs::kShowOriginalText, &QMPrefs::kShowStyleRunTags,
                                     &QMPrefs::kShowStyleDetails, &QMPrefs::kShowInvisibles,
                                     &QMPrefs::kWrapText, &QMPrefs::kShowLockedStories,
                                     &QMPrefs::kShowEmptyStories, &QMPrefs::kIncludeMasterSpreadStories,
                                     &QMPrefs::kIncludePasteBoardStories}))
    {
    }
    static bool Get(const QString& key) { return VizuModule_Preferences::GetUserPref(key, false).ToBool(); }
    static void Set(const QString& key, bool value)
    {
        VizuModule_Preferences::SetUserPref(key, false, false, value);
    }
};

// The two fields side by side, as the Frettling window holds them: the
// edited field marks the current story edited on its DelayedTextChanged.
class FieldHost : public QWidget
{
public:
    explicit FieldHost(const std::shared_ptr<QMAssignment>& assignment) : m_assignment(assignment)
    {
        auto* layout = new QHBoxLayout(this);
        original = new QMEditField(this);
        edited = new QMEditField(this);
        layout->addWidget(original);
        layout->addWidget(edited);
        resize(900, 500);
        original->Setup(assignment);
        edited->Setup(assignment);
        edited->SetIsFrettledText(true);
        for (QMEditField* field : {original, edited}) {
            field->fieldEvents().DelayedSelectionChanged = [this, field] {
                events << Name(field) + ":Selection";
            };
            field->fieldEvents().DelayedTextChanged = [this, field] {
                events << Name(field) + ":Text";
                if (field == edited) m_assignment->cp_Stories()->SetCurrentDirty(true);
            };
            field->fieldEvents().KeyDown = [this, field](const QString& key) {
                events << Name(field) + ":Key " + QString::number(key.isEmpty() ? 0 : key.at(0).unicode());
                return false;
            };
        }
    }

    // Both fields filled with the current story, as the window does on a
    // change of story; the edited one locked with its story.
    void Fill()
    {
        const auto stories = m_assignment->cp_Stories();
        const QMStoryPtr story = stories->GetCurrentStory();
        ASSERT_TRUE(story);
        const bool styles = FieldPreferences::Get(QStringLiteral("QM1.2.2_ShowStyleDetails"));
        for (QMEditField* field : {original, edited}) {
            field->open();
            field->Clear();
        }
        story->Populate_OriginalDocument(m_assignment->cp_CombStyles(), original->getDoc(), styles, -1,
                                         false);
        story->Populate_FrettledDocument(m_assignment->cp_CombStyles(), edited->getDoc(), styles, -1, false);
        story->cp_Document(edited->getDoc());
        original->setReadOnly(true);
        edited->setLocked(stories->IsCurrentStoryLocked());
        for (QMEditField* field : {original, edited}) {
            field->setInsertionPoint(0, 0, true);
            field->getUndoManager()->clear();
            field->update(true, true, 0);
        }
        events.clear();
    }

    static QString Name(const QMEditField* field) { return field->IsFrettledText() ? "edited" : "original"; }

    QMEditField* original = nullptr;
    QMEditField* edited = nullptr;
    QStringList events;

private:
    std::shared_ptr<QMAssignment> m_assignment;
};

// A lone assignment of the sample, opened and loaded, its first story with
// text current and shown in the host.
class EditFieldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
        UseLanguage(false);
        QMStories::SetSortingType(QMStories::LeftTop);
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](const DialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
        VizuModule_WindowManager::Setup();
        QMModule_LoadInfo::Clear();
        folder = qmtest::MakeTempFolder(QStringLiteral("field"));
        QDir(folder).mkpath(QStringLiteral("Previews"));
        if (!QFileInfo::exists(sample)) GTEST_SKIP() << "no IDML sample " << sample.toStdString() << " here";
        ASSERT_TRUE(QFile::copy(sample, Path("Original.idml")));
        // The samples are read-only; a package the program wrote is not.
        ASSERT_TRUE(
            QFile::setPermissions(Path("Original.idml"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(assignment->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true));
            ASSERT_TRUE(assignment->Load_Action());
        }
        SelectStoryWithText();
        host = std::make_unique<FieldHost>(assignment);
        host->show();
        host->Fill();
        session->messages.clear();
        session->codes.clear();
    }
    void TearDown() override
    {
        host.reset();
        assignment->Destructor();
        windowmodules::TakeDown();
    }

    // The dialogs' and the menus' language.
    static void UseLanguage(bool german) { windowmodules::UseLanguage(german); }
    QString Path(const QString& name) const { return folder + QLatin1Char('/') + name; }
    std::shared_ptr<QMStories> Stories() const { return assignment->cp_Stories(); }

    // The first story (in the collection's order) whose edited text is not empty.
    void SelectStoryWithText()
    {
        const auto stories = Stories();
        for (const VizuDataObjPtr& value : stories->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(value);
            if (!story || story->IsFrettledEmpty() || !story->IsValid()) continue;
            stories->SelectStoryByID(Variant(story->cp_ID()));
            if (stories->GetCurrentStory()) return;
        }
        FAIL() << "the sample has no story with text";
    }

    // Typed into the edited field at its caret, as keys arrive.
    void Type(const QString& text)
    {
        for (const QChar c : text)
            host->edited->callKeyDown(QString(c));
    }

    QStringList AskedKeys() const
    {
        QStringList keys;
        for (const DialogRequest& request : asked)
            keys << request.textKey;
        return keys;
    }

    // The package the assignment opens; a fixture of another sample sets it
    // before SetUp.
    QString sample = kSample;
    FieldPreferences preferences;
    std::shared_ptr<assignmenttest::AssignmentSession> session =
        std::make_shared<assignmenttest::AssignmentSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
    std::unique_ptr<FieldHost> host;
    QString folder;
    DialogAnswer answer{e_DialogResult::OK, false, true};
    std::vector<DialogRequest> asked;
};

} // namespace editfieldtest
