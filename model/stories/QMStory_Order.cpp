// Where a story sits in the document (its outlines per spread) and the order
// of two stories that follows from it.
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"

namespace {

// Reduces any comparison result to -1, 0 or 1, so a byte compare that yields -7 counts the same as
// one that yields -1.
int32_t Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

void QMStory::GenPreviews(const std::shared_ptr<QMSpreads>& spreads)
{
    if (!spreads) throw NilObjectException(QStringLiteral("QMStory.GenPreviews : Spreads Is nil."));
    p_Previews = spreads->GenPreviews(Variant(cp_ID()));
    // A preview whose index lies outside 0 to bound stays in p_Previews, and Compare still uses
    // it, but it sets no flag here.
    const int32_t bound = spreads->GetDataBound();
    for (const auto& [index, preview] : p_Previews) {
        if (index < 0 || index > bound) continue;
        const QMSpreadPtr spread = spreads->GetSpreadByIdx(index);
        // One master spread, or one preview off its spread, is enough to mark the whole story.
        // This loop never sets either flag back to false.
        if (spread && spread->IsMaster()) SetIsMasterStory(true);
        if (preview && !preview->cp_OnSpread()) SetIsPasteboardStory(true);
    }
}

void QMStory::KeepSortText(bool keep)
{
    // Dropped before the new text is built, so when GetContents throws, SortText falls back to
    // building the text on demand. Kept text doesn't follow later edits until this is called
    // again.
    p_SortText.reset();
    if (!keep) return;
    try {
        p_SortText = GetContents(false).toUtf8();
    } catch (const RuntimeException&) {
        // A story without its edited half is compared (and logged) as it stands.
    }
}

QByteArray QMStory::SortText()
{
    return p_SortText ? *p_SortText : GetContents(false).toUtf8();
}

int32_t QMStory::Compare(const std::shared_ptr<VizuComparableObj>& other)
{
    static const QString method = QStringLiteral("QMStory.Compare");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(other), QStringLiteral("Other Story"), true))
        return -1;
    const auto story = std::dynamic_pointer_cast<QMStory>(other);
    if (!story) return -1;
    int32_t result = 0;
    VizuModule_Log::Guard(method, [&] {
        const QMStories::e_SortType sortType = QMStories::GetSortingType();
        // The UTF-8 bytes are compared, so case counts: "Z" (0x5A) sorts before "a" (0x61).
        if (sortType == QMStories::Alphabetical) result = Sign(SortText().compare(story->SortText()));
        // Only as far as the shorter list of spreads goes.
        auto mine = p_Previews.cbegin();
        auto theirs = story->p_Previews.cbegin();
        for (; result == 0 && mine != p_Previews.cend() && theirs != story->p_Previews.cend();
             ++mine, ++theirs) {
            // The first differing spread index decides: with spreads 0 and 2 against 0 and 3, a
            // tie on spread 0 leads to 2 < 3 and the result -1.
            if (mine->first != theirs->first) {
                result = mine->first < theirs->first ? -1 : 1;
                break;
            }
            if (sortType != QMStories::LeftTop && sortType != QMStories::TopLeft) continue;
            if (!mine->second) throw NilObjectException(method + QStringLiteral(" : Story Preview Is nil."));
            result = mine->second->Compare(theirs->second, sortType == QMStories::LeftTop
                                                               ? QMPreviewObject::LeftTop
                                                               : QMPreviewObject::TopLeft);
        }
        if (result == 0) {
            const std::shared_ptr<VizuLocation> position = GetPositionInTable();
            if (!position) throw NilObjectException(method + QStringLiteral(" : Position In Table Is nil."));
            result = position->Compare(story->GetPositionInTable());
        }
        // The last resort, so that stories with different IDs don't end in a tie here.
        if (result == 0) result = Sign(cp_ID().compare(story->cp_ID(), Qt::CaseSensitive));
    });
    return result;
}
