// The edited IDML story brought up to date with the edited document, in
// place: what the items do not change stays as it was read.
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "model/stories/QMStory.h"
#include "model/stories/QMStoryLocalEdit.h"
#include "model/stories/QMStoryRebuild.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"

bool QMStory::Update(const CombStylesPtr& combStyles, const StylesPtr& styles)
{
    static const QString method = QStringLiteral("QMStory.Update");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, p_Document ? Variant(true) : Variant(),
                                              QStringLiteral("Story Document"), true))
        return false;
    if (IsDocumentUnusable(p_Document)) {
        VizuModule_Log::LogError(
            method + QStringLiteral(" : The story document was not filled completely; nothing is stored "
                                    "from it."));
        return false;
    }
    bool updated = false;
    VizuModule_Log::Guard(method, [&] {
        if (!p_FrettledIDMLStory)
            throw NilObjectException(method + QStringLiteral(" : Frettled Story Is nil."));
        if (UpdateLocally(combStyles)) {
            updated = true;
            return;
        }
        const QList<QMStoryItemPtr> items = GetStoryItems(combStyles);
        // Worked out aside first: a failure on the way leaves the story as it was.
        QMStoryRebuild rebuild(p_FrettledIDMLStory, combStyles, styles);
        rebuild.Plan(items);
        rebuild.Commit();
        updated = true;
    });
    return updated;
}

bool QMStory::UpdateLocally(const CombStylesPtr& combStyles)
{
    return QMStoryLocalEdit(*p_Document, *p_FrettledIDMLStory, combStyles, p_SpecialChars).Apply();
}
