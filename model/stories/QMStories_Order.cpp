// The program-wide sort type, the order of a collection and the index maps
// that step between its selectable stories.
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuTask.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMComparator.h"
#include "model/stories/QMStories.h"

namespace {

// Ties a sort type to the key of its caption and to its preference text, so that both directions,
// type to text and text to type, read one table.
struct SortName
{
    QMStories::e_SortType type;
    const char* captionKey;
    const char* prefName;
};

// In the order a text is matched against them.
constexpr SortName kSortNames[] = {
    {QMStories::TopLeft, "SortStories>>TopLeft", "TOP_LEFT"},
    {QMStories::LeftTop, "SortStories>>LeftTop", "LEFT_TOP"},
    {QMStories::Alphabetical, "SortStories>>Alphabetical", "ALPHA"},
};

// Takes a plain number because the stored type is not checked when set: 0 or any value outside the
// table gives null, which the callers log.
const SortName* FindSortName(int32_t type)
{
    for (const SortName& name : kSortNames)
        if (name.type == type) return &name;
    return nullptr;
}

// Looked up on each call instead of being kept, so the caption follows a change of language.
QString Caption(const SortName& name)
{
    return VizuConstUtil_Language::GetTextCaption(QString::fromLatin1(name.captionKey), false);
}

// While it lives, every story compares by a copy of its edited text made once.
class SortTexts
{
public:
    // Holds the stories by shared pointer, so each one told to keep its text is still there to be
    // released. The loop runs over the member because the parameter has been moved from.
    explicit SortTexts(std::vector<QMStoryPtr> stories) : m_Stories(std::move(stories))
    {
        for (const QMStoryPtr& story : m_Stories)
            story->KeepSortText(true);
    }
    // Runs however the scope is left, also by an exception, so no story goes on comparing by an
    // outdated text.
    ~SortTexts()
    {
        for (const QMStoryPtr& story : m_Stories)
            story->KeepSortText(false);
    }
    // A copy would release the kept texts when it dies, while the first object still relies on
    // them.
    SortTexts(const SortTexts&) = delete;
    SortTexts& operator=(const SortTexts&) = delete;

private:
    std::vector<QMStoryPtr> m_Stories;
};

} // namespace

// Shared by every collection in the program and atomic, so threads can read and set it without a
// lock. The starting 0 is none of the enumerators and means unset.
std::atomic<int32_t> QMStories::p_SortType{0};

QMStories::e_SortType QMStories::GetSortingType()
{
    return static_cast<e_SortType>(p_SortType.load());
}

void QMStories::SetSortingType(e_SortType type)
{
    p_SortType = type;
}

void QMStories::SetSortingType(const QString& text)
{
    for (const SortName& name : kSortNames) {
        // The first row that matches wins. For example, "alpha" equals the preference text "ALPHA"
        // when case is ignored, and 1003 is stored.
        if (text.compare(Caption(name), Qt::CaseInsensitive) == 0 ||
            text.compare(QLatin1String(name.prefName), Qt::CaseInsensitive) == 0) {
            p_SortType = name.type;
            return;
        }
    }
    VizuModule_Log::LogWarning(QStringLiteral("QMStories.SetSortingType : Unknown Sort Story Type Name:") +
                               text);
}

QString QMStories::GetSortingName()
{
    // Read once, so that the type looked up and the type logged are the same even if another
    // thread sets a new one in between.
    const int32_t type = p_SortType;
    if (const SortName* name = FindSortName(type)) return Caption(*name);
    VizuModule_Log::LogWarning(QStringLiteral("QMStories.GetSortingName : Unknown Sort Story Type:") +
                               QString::number(type));
    return {};
}

QString QMStories::GetSortingPrefName()
{
    const int32_t type = p_SortType;
    if (const SortName* name = FindSortName(type)) return QString::fromLatin1(name->prefName);
    VizuModule_Log::LogWarning(QStringLiteral("QMStories.GetSortingPrefName : Unknown Sort Story Type:") +
                               QString::number(type));
    return {};
}

bool QMStories::Sort()
{
    if (GetSortingType() == 0) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMStories.Sort : Story Type hasn't been set! Resorting to Alphabetical."));
        // This sets the type for the whole program, not just for this sort, so the warning does
        // not come again for the next collection.
        SetSortingType(Alphabetical);
    }
    bool sorted = false;
    {
        std::vector<QMStoryPtr> stories;
        // Only alphabetical order needs the texts. Otherwise the list stays empty and the guard
        // below has nothing to do.
        if (GetSortingType() == Alphabetical) {
            for (const VizuDataObjPtr& data : GetDataValues())
                if (const auto story = std::dynamic_pointer_cast<QMStory>(data)) stories.push_back(story);
        }
        // Each text is read once per sort, not once per comparison.
        const SortTexts texts(std::move(stories));
        sorted = Sort_DataByValues(std::make_shared<QMComparator>());
    }
    if (!sorted) {
        VizuModule_Log::LogError(QStringLiteral("QMStories.Sort : Story sort failed."));
        return false;
    }
    // The maps hold positions, which the sort has just changed, so they are rebuilt before any
    // listener hears of the new order.
    CalculateIndexes();
    MarkChanged({QMAssignment::kChangedStoryList, QMAssignment::kChangedStoryListToo});
    NotifyAssignment(QStringLiteral("Set Story Sort Type"));
    return true;
}

// Links each selectable story with the selectable one before it. With five stories of which 1 and
// 3 are left out, next becomes {0:2, 2:4} and previous {2:0, 4:2}. The first has no previous
// entry, the last no next one, and stories left out appear in neither map.
void QMStories::CalculateIndexes()
{
    p_NextIndexMap.clear();
    p_PreviousIndexMap.clear();
    int32_t previous = -1;
    // GetDataBound is the last valid index, not the count, hence the inclusive comparison.
    for (int32_t i = 0; i <= GetDataBound(); ++i) {
        const auto story = std::dynamic_pointer_cast<QMStory>(GetDataByIdx(i));
        if (VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMStories.CalculateIndexes"), Variant(story),
                                                 QStringLiteral("Story"), true) &&
            CanSelectStory(story)) {
            // False only for the first selectable story, which has nothing before it to link to.
            if (previous >= 0) {
                p_PreviousIndexMap[i] = previous;
                p_NextIndexMap[previous] = i;
            }
            previous = i;
        }
        VizuTask::CheckThreadStop();
    }
}
