/*
 * Holds an assignment's spreads: turns the spread elements of its XML into a keyed set, gives
 * their pages the preview pictures, and answers navigation, story outlines and titles for the
 * current spread. Event_Loaded ties it together: previews are attached, master spreads moved to
 * the front, the navigation maps built, and one picture begun in the background. Positions in that
 * final order are the shared currency: the next and previous maps, the cached page item lists and
 * the story index are keyed by them. Pictures are deferred, so pixels are decoded when a spread is
 * first shown or by the background decoder, whichever comes first.
 */
#include "model/spreads/QMSpreads.h"

#include "framework/Edition.h"
#include "framework/FileRead.h"
#include "idml/IDML_Global.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuTask.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "textkit/pictures/FTCPluginMethods.h"

#include <algorithm>
#include <cmath>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <utility>

namespace {

const QString kLoadPages = QStringLiteral("QMSpreads.LoadPages");

// The reader's own ceiling, in MB, for what a file tells only while it is
// decoded: the kit's picture bound at 32 bits a pixel.
constexpr int kAllocationLimitMB =
    static_cast<int>((FTCPluginMethods::maxPicturePixels * 4 + (1 << 20) - 1) >> 20);

// The bytes of a preview read at the load, so that what is shown later is
// the file as it was then, unless it is bigger than anything that may be decoded.
constexpr qint64 kMaxPreviewBytes = int64_t{kAllocationLimitMB} << 20;

// The preview decoded straight to the size it is drawn at; null for what is no picture.
QImage DecodePagePicture(QImageReader& reader, const QSize& size)
{
    reader.setAllocationLimit(kAllocationLimitMB);
    // An empty size, as PictureSize gives for a page without a positive size, leaves the picture
    // at the file's own size.
    if (!size.isEmpty()) reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Opaque 32-bit pixels are already ARGB32's: only the format changes, with no pass over them.
    if (image.format() == QImage::Format_RGB32 && image.reinterpretAsFormat(QImage::Format_ARGB32))
        return image;
    // Converted in place where the format allows (the decoded picture is nobody else's).
    return std::move(image).convertToFormat(QImage::Format_ARGB32);
}

// A preview is read as a ".jpg" file is.
QImage DecodePagePicture(QByteArray bytes, const QSize& size)
{
    // The buffer reads from this call's own copy of the bytes, which lives until the decoding is
    // done. The format is named because a buffer, unlike a file, has no suffix to go by.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpg");
    return DecodePagePicture(reader, size);
}

// Opened again when it is shown: a pipe put in its place meanwhile is not waited on.
QImage DecodePagePicture(const QString& path, const QSize& size)
{
    QFile input;
    if (!FileRead::OpenRegular(input, QFile::encodeName(path), FileRead::e_Links::Followed)) return {};
    QImageReader reader(&input);
    return DecodePagePicture(reader, size);
}

// Goes by the size in the header, without decoding pixels. A header that tells no size counts as
// not too many: such a file is left to the decoder, which works under the allocation limit. The
// product is taken in 64 bits, since 70000 x 70000 is already beyond 32.
bool DeclaresTooManyPixels(QImageReader& reader, const FolderItemPtr& file)
{
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize declared = reader.size();
    if (!declared.isValid() ||
        static_cast<int64_t>(declared.width()) * declared.height() <= FTCPluginMethods::maxPicturePixels)
        return false;
    VizuModule_Log::LogWarning(kLoadPages + QStringLiteral(" : Preview file \"") +
                               VizuModule_FolderItem::GetPath(file) +
                               QStringLiteral("\" declares %1 x %2 pixels; it is not loaded.")
                                   .arg(declared.width())
                                   .arg(declared.height()));
    return true;
}

// The page preview, decoded when first asked for. Null at once, without
// decoding, for a file whose header declares more pixels than the kit allows.
QMDeferredPicturePtr OpenPagePicture(const FolderItemPtr& file, const QSize& size)
{
    const QString path = file->NativePath();
    QFile input;
    // An already made null picture stands for a file that can't be opened, so the page is drawn
    // white and there is nothing left to decode.
    if (VizuModule_FolderItem::OpenToRead(file, input) != FileRead::e_Opened::Opened)
        return QMDeferredPicture::Made(QImage());
    if (input.size() <= kMaxPreviewBytes) {
        QByteArray bytes = input.readAll();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpg");
        // Must come before the bytes are moved into the closure below, because the reader still
        // works on them here. From then on the closure owns the bytes and no longer needs the
        // file.
        if (DeclaresTooManyPixels(reader, file)) return QMDeferredPicture::Made(QImage());
        return std::make_shared<QMDeferredPicture>(
            [bytes = std::move(bytes), size] { return DecodePagePicture(bytes, size); });
    }
    // A file above the limit is not held in memory: only its header is read now, and the closure
    // keeps the path and reads the file when the picture is asked for.
    QImageReader reader(&input);
    if (DeclaresTooManyPixels(reader, file)) return QMDeferredPicture::Made(QImage());
    return std::make_shared<QMDeferredPicture>([path, size] { return DecodePagePicture(path, size); });
}

// The page's size in pixels of its spread's picture; empty for a page
// without a positive size.
QSize PictureSize(const QMPagePtr& page, double scale)
{
    // A page of 612 x 792 points at scale 0.5 gives 306 x 396 pixels. A side that rounds to 0,
    // such as 1 point at scale 0.25, is kept at 1 pixel, because an empty size means "no scaling"
    // to the decoder.
    const std::shared_ptr<VizuBounds> bounds = page->cp_Bounds();
    if (!bounds) return {};
    const double width = Variant::DoubleToInt32(bounds->GetWidth()) * scale;
    const double height = Variant::DoubleToInt32(bounds->GetHeight()) * scale;
    if (!(width > 0 && height > 0)) return {};
    return {std::max(1, static_cast<int>(std::lround(width))),
            std::max(1, static_cast<int>(std::lround(height)))};
}

} // namespace

void QMSpreads::Setup()
{
    VizuDataSet::Setup();
    p_NextIndexMap.clear();
    p_PreviousIndexMap.clear();
}

void QMSpreads::Clear()
{
    // The background decoding and its pending start are called off before the spreads are dropped.
    p_Decoder.Stop();
    p_DecodeAfterShown = false;
    VizuDataSet::Clear();
    // Reset rather than emptied: GenPreviews takes a missing cache as the sign to build it, while
    // an empty one would count as built.
    p_PageItemsBySpread.reset();
    p_PageItemsByStory.clear();
    p_IndexedListSizes.clear();
    p_NextIndexMap.clear();
    p_PreviousIndexMap.clear();
}

// ---- Loading ------------------------------------------------------------------------------

bool QMSpreads::Event_AddXMLData(const XmlNode& element)
{
    AddXMLObject(element);
    // A spread that cannot be used is left out; the others load.
    return false;
}

// Takes a spread element itself or its "idPkg" wrapper. For a wrapper it calls itself with the
// inner element, which so passes the same validity check before a spread is made of it.
void QMSpreads::AddXMLObject(const XmlNode& node)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMSpreads.AddXMLObject"), node.ToVariant(),
                                              QStringLiteral("XML Spread Object"), false))
        return;
    if (node.NameIs(QLatin1StringView("idPkg:Spread"))) {
        AddXMLObject(VizuConstUtil_XML::GetChildXMLNode(node, QStringLiteral("Spread")));
        return;
    }
    if (node.NameIs(QLatin1StringView("idPkg:MasterSpread"))) {
        AddXMLObject(VizuConstUtil_XML::GetChildXMLNode(node, QStringLiteral("MasterSpread")));
        return;
    }
    AddData(QMSpread::New(node), false);
}

void QMSpreads::Event_Loaded()
{
    // What was derived from the earlier set goes first, since the caches are keyed by positions
    // that the steps below change. Of those steps, OrderSpreads must come before CalculateIndexes,
    // which stores positions, and LoadPages before DecodeFirstShown, which needs the deferred
    // pictures it sets up.
    p_Decoder.Stop();
    p_DecodeAfterShown = false;
    p_PageItemsBySpread.reset();
    p_PageItemsByStory.clear();
    p_IndexedListSizes.clear();
    ClearCurrent();
    LoadPages();
    OrderSpreads();
    CalculateIndexes();
    // The first spread shown is made while the rest of the assignment loads;
    // the others start once it is shown, so as not to compete with it.
    DecodeFirstShown();
    // Only arms the start: the first GetCurrentSpreadPicture with a current spread uses it up and
    // queues the remaining pictures.
    p_DecodeAfterShown = true;
}

void QMSpreads::DecodeFirstShown()
{
    // The one SelectFirstSpread picks: the first regular spread.
    for (int32_t i = 0; i <= GetDataBound(); ++i) {
        const QMSpreadPtr spread = GetSpreadByIdx(i);
        if (!spread || spread->IsMaster()) continue;
        const QMDeferredPicturePtr picture = spread->GetDeferredSpreadPicture();
        // A spread without a positive size has no picture. The search ends at the first regular
        // spread even so, and a set of master spreads alone starts nothing here.
        if (picture && !picture->IsMade()) p_Decoder.Start({picture});
        return;
    }
}

void QMSpreads::DecodeInBackground()
{
    // The first spread shown is the first regular one: the spreads go first,
    // then the master spreads.
    std::vector<QMDeferredPicturePtr> regular;
    std::vector<QMDeferredPicturePtr> masters;
    for (int32_t i = 0; i <= GetDataBound(); ++i) {
        const QMSpreadPtr spread = GetSpreadByIdx(i);
        if (!spread) continue;
        const QMDeferredPicturePtr picture = spread->GetDeferredSpreadPicture();
        // Pictures already made are left out. With masters at 0 and 1, regular spreads at 2 to 4
        // and the one at 2 already shown, the queue becomes 3, 4, 0, 1.
        if (picture && !picture->IsMade()) (spread->IsMaster() ? masters : regular).push_back(picture);
    }
    regular.insert(regular.end(), masters.begin(), masters.end());
    p_Decoder.Start(std::move(regular));
}

// Moves the master spreads to the front and keeps the order within both groups: A, m1, B, m2
// becomes m1, m2, A, B. GetMasterSpreadCount relies on this, as it stops at the first spread that
// is no master. A key whose object is no QMSpread goes with the regular ones.
void QMSpreads::OrderSpreads()
{
    std::vector<Variant> masters;
    std::vector<Variant> regular;
    for (const Variant& key : GetDataKeys()) {
        const auto spread = std::dynamic_pointer_cast<QMSpread>(GetDataByID(key));
        (spread && spread->IsMaster() ? masters : regular).push_back(key);
    }
    masters.insert(masters.end(), regular.begin(), regular.end());
    SetKeysOrder(masters);
}

void QMSpreads::LoadPages()
{
    const auto assignment = p_Assignment.lock();
    const FolderItemPtr folder =
        assignment ? assignment->GetFolderItem(QStringLiteral("PreviewsFolder")) : FolderItemPtr();
    // Without a readable folder the spreads get no picture at all, not even a white one, because
    // LoadSpreadPicture is not reached.
    if (!VizuModule_FolderItem::CheckFolder(kLoadPages, folder, QStringLiteral("Previews Folder"),
                                            VizuModule_FolderItem::e_FolderItem_State::Readable))
        return;
    for (int32_t i = 0; i <= GetDataBound(); ++i) {
        const QMSpreadPtr spread = GetSpreadByIdx(i);
        if (!spread) continue;
        const double scale = spread->GetPictureScale();
        for (const QMPagePtr& page : spread->GetPages()) {
            if (!VizuConstUtil_ValidObj::CheckIsValid(kLoadPages, Variant(page), QStringLiteral("Page"),
                                                      true))
                continue;
            // The preview is named after the number taken from the page's ID: 219 leads to
            // "219.jpg". A page whose file fails the check is passed over and stays white in the
            // spread's picture.
            const int32_t number = IDML_Global::GetIDMLID(page->cp_ID());
            const FolderItemPtr file = folder->Child(QString::number(number) + QStringLiteral(".jpg"));
            if (!VizuModule_FolderItem::CheckFile(kLoadPages, file, QStringLiteral("Preview File"),
                                                  VizuModule_FolderItem::e_FolderItem_State::Readable))
                continue;
            VizuModule_Log::LogInfo(kLoadPages + QStringLiteral(" : Loaded preview: ") +
                                    VizuModule_FolderItem::GetPath(file));
            page->SetDeferredPicture(OpenPagePicture(file, PictureSize(page, scale)));
        }
        // Has to follow the loop over the pages: it composes from the page pictures set at that
        // moment, so one set later would be missing.
        spread->LoadSpreadPicture();
        VizuTask::CheckThreadStop();
    }
}

// ---- Links and navigation -----------------------------------------------------------------

bool QMSpreads::CanSelectSpread(const QMSpreadPtr& spread)
{
    // The navigation maps keep this answer as it was when CalculateIndexes ran; a change of the
    // preference reaches them only when they are calculated again.
    if (!spread->IsMaster()) return true;
    return QMPrefs::kIncludeMasterSpreadStories.Get();
}

// Links each selectable spread with its nearest selectable neighbours. If 0, 2 and 3 can be
// selected, next holds 0 to 2 and 2 to 3, previous holds 2 to 0 and 3 to 2. The ends have no entry
// on their outer side and a skipped spread has none at all, which is how CanSelectNextSpread and
// CanSelectPreviousSpread tell that there is nowhere to go.
void QMSpreads::CalculateIndexes()
{
    p_NextIndexMap.clear();
    p_PreviousIndexMap.clear();
    int32_t last = -1;
    for (int32_t i = 0; i <= GetDataBound(); ++i) {
        const QMSpreadPtr spread = GetSpreadByIdx(i);
        if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMSpreads.CalculateIndexes"),
                                                  Variant(spread), QStringLiteral("Spread"), true) ||
            !CanSelectSpread(spread))
            continue;
        if (last >= 0) {
            p_PreviousIndexMap[i] = last;
            p_NextIndexMap[last] = i;
        }
        last = i;
    }
}

bool QMSpreads::CanSelectNextSpread()
{
    return p_NextIndexMap.contains(GetCurrentIdx());
}

bool QMSpreads::CanSelectPreviousSpread()
{
    return p_PreviousIndexMap.contains(GetCurrentIdx());
}

void QMSpreads::SelectFirstSpread()
{
    // Moves on by selecting, so master spreads on the way are selected in turn. They are passed
    // over whatever the preference says, unlike in CalculateIndexes.
    int32_t i = 0;
    SelectCurrentByIdx(i);
    for (QMSpreadPtr current = GetCurrentSpread(); current && current->IsMaster() && i <= GetDataBound();
         current = GetCurrentSpread())
        SelectCurrentByIdx(++i);
}

void QMSpreads::SelectNextSpread()
{
    const auto next = p_NextIndexMap.find(GetCurrentIdx());
    if (next != p_NextIndexMap.end()) SelectCurrentByIdx(next->second);
}

void QMSpreads::SelectPreviousSpread()
{
    const auto previous = p_PreviousIndexMap.find(GetCurrentIdx());
    if (previous != p_PreviousIndexMap.end()) SelectCurrentByIdx(previous->second);
}

void QMSpreads::Event_SelectedData()
{
    const auto assignment = p_Assignment.lock();
    if (!assignment) return;
    // The changes are marked before the listeners are told, so that the marks are in place when
    // they react.
    assignment->MarkChanged({QMAssignment::kChangedPreview, QMAssignment::kChangedSpreadList});
    assignment->NotifyAllListeners(QStringLiteral("Set Spread ") + GetCurrentID().ToText());
}

// ---- Story outlines -----------------------------------------------------------------------

void QMSpreads::IndexPageItemsByStory()
{
    // Story IDs are case-folded here and in the lookup of GenPreviews; both must stay alike or
    // nothing is found. The entries of one spread end up next to each other under a story, which
    // GenPreviews needs to gather them into one preview.
    p_PageItemsByStory.clear();
    p_IndexedListSizes.clear();
    for (const auto& [index, items] : *p_PageItemsBySpread) {
        for (const QMPageItemPtr& item : *items)
            p_PageItemsByStory[item->cp_StoryID().toCaseFolded()].emplace_back(index, item);
        p_IndexedListSizes[index] = items->size();
    }
}

bool QMSpreads::IsStoryIndexCurrent() const
{
    // Compares only the length of each list with the length noted when it was indexed. The cache
    // shares the spreads' own lists, so a list that grew from 5 to 6 items through AddPageItems
    // shows up here and has the index rebuilt.
    if (p_IndexedListSizes.size() != p_PageItemsBySpread->size()) return false;
    for (const auto& [index, items] : *p_PageItemsBySpread) {
        const auto indexed = p_IndexedListSizes.find(index);
        if (indexed == p_IndexedListSizes.end() || indexed->second != items->size()) return false;
    }
    return true;
}

QMSpreads::StoryPreviews QMSpreads::GenPreviews(const Variant& storyID)
{
    StoryPreviews previews;
    // The first call after a load makes the outlines for the items of every spread, not just for
    // this story; later calls reuse them until Event_Loaded or Clear drops the cache.
    if (!p_PageItemsBySpread) {
        p_PageItemsBySpread.emplace();
        for (int32_t i = 0; i <= GetDataBound(); ++i) {
            const QMSpreadPtr spread = GetSpreadByIdx(i);
            if (!spread) continue;
            const QMSpread::PageItemListPtr items = spread->GetPageItems();
            for (const QMPageItemPtr& item : *items)
                item->GenPreview(spread);
            (*p_PageItemsBySpread)[i] = items;
            VizuTask::CheckThreadStop();
        }
    }
    // Items anchored in stories join the lists after the cache was made.
    if (!IsStoryIndexCurrent()) IndexPageItemsByStory();
    const auto found = p_PageItemsByStory.constFind(storyID.ToText().toCaseFolded());
    if (found == p_PageItemsByStory.cend()) return previews;
    QMStoryPreviewPtr preview;
    int32_t previewIndex = -1;
    for (const auto& [index, item] : *found) {
        // A change of index starts the next spread's preview: entries (2, a), (2, b), (5, c) give
        // one preview with a and b under 2 and another with c under 5.
        if (index != previewIndex) {
            preview = QMStoryPreview::New();
            previewIndex = index;
        }
        QMPreviewObjectPtr rectangle = item->cp_Preview();
        // An item that joined its list after the cache was made has no outline yet, so it is made
        // now.
        if (!rectangle) {
            item->GenPreview(GetSpreadByIdx(index));
            rectangle = item->cp_Preview();
        }
        // An item without an outline has nothing to show.
        if (!rectangle) continue;
        const int32_t type = item->cp_Type() == QMPageItem::Cell       ? 2
                             : item->cp_Type() == QMPageItem::Footnote ? 1
                                                                       : 0;
        rectangle->SetPreviewType(Variant(type));
        preview->AddObject(rectangle);
        // One outline on the spread is enough to mark the whole preview; the others never take the
        // mark back.
        if (rectangle->cp_OnSpread()) preview->cp_OnSpread(true);
        // Stored only once an outline was added, so a spread whose items have none gets no entry
        // in the result.
        previews[index] = preview;
    }
    return previews;
}

// ---- Queries ------------------------------------------------------------------------------

bool QMSpreads::CheckSelf(const QString& method)
{
    if (IsValid()) return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : Spreads Is invalid."));
    return false;
}

QMSpreadPtr QMSpreads::GetCurrentSpread()
{
    return std::dynamic_pointer_cast<QMSpread>(GetCurrent());
}

QMSpreadPtr QMSpreads::GetSpreadByIdx(int32_t index)
{
    return std::dynamic_pointer_cast<QMSpread>(GetDataByIdx(index));
}

QMSpreadPtr QMSpreads::GetSpreadByID(const Variant& id)
{
    return std::dynamic_pointer_cast<QMSpread>(GetDataByID(id));
}

QString QMSpreads::GetCurrentName()
{
    if (!CheckSelf(QStringLiteral("QMSpreads.GetCurrentName")) || !HasCurrent()) return {};
    return GetCurrentSpread()->GetName();
}

QMSpread::PageItemListPtr QMSpreads::GetCurrentPageItems()
{
    // Callers get an empty list of their own, not null, when nothing is current; otherwise it is
    // the spread's own list, and changes to it reach the spread.
    if (!CheckSelf(QStringLiteral("QMSpreads.GetCurrentPageItems")) || !HasCurrent())
        return std::make_shared<QMSpread::PageItemList>();
    return GetCurrentSpread()->GetPageItems();
}

std::vector<QMPagePtr> QMSpreads::GetCurrentPages()
{
    if (!CheckSelf(QStringLiteral("QMSpreads.GetCurrentPages")) || !HasCurrent()) return {};
    return GetCurrentSpread()->GetPages();
}

QImage QMSpreads::GetCurrentSpreadPicture()
{
    if (!CheckSelf(QStringLiteral("QMSpreads.GetCurrentSpreadPicture")) || !HasCurrent()) return {};
    // Fetched before the background decoding starts, so this picture is made first and is then
    // left out of the queue. The flag is cleared so that the queue is started once per load.
    const QImage picture = GetCurrentSpread()->GetSpreadPicture();
    if (p_DecodeAfterShown) {
        p_DecodeAfterShown = false;
        DecodeInBackground();
    }
    return picture;
}

bool QMSpreads::IsCurrentMaster()
{
    if (!CheckSelf(QStringLiteral("QMSpreads.IsCurrentMaster")) || !HasCurrent()) return false;
    return GetCurrentSpread()->IsMaster();
}

QString QMSpreads::GetCurrentSpreadTitle()
{
    const QMSpreadPtr spread = GetCurrentSpread();
    if (!spread) return {};
    const QString caption = VizuConstUtil_Language::GetTextCaption(
        spread->IsMaster() ? QStringLiteral("MasterSpread") : QStringLiteral("Spread"), false);
    if (!Edition::IsRecipient())
        return caption + QStringLiteral(" - \"") + GetCurrentName() + QLatin1Char('"');
    // Numbered as the recipient counts them: masters first, then the document's spreads.
    const int32_t index = GetCurrentIdx();
    // With two master spreads, index 1 is master number 2, index 2 is spread number 1 and index 4
    // is spread number 3.
    const int32_t number = spread->IsMaster() ? index + 1 : index - GetMasterSpreadCount() + 1;
    return caption + QStringLiteral(" #") + QString::number(number);
}

int32_t QMSpreads::GetMasterSpreadCount()
{
    // Counts up to the first entry that is no master spread, which gives the full number only
    // after OrderSpreads. If all are masters, the loop runs out and the count is the size of the
    // set.
    int32_t i = 0;
    for (; i <= GetDataBound(); ++i) {
        const QMSpreadPtr spread = GetSpreadByIdx(i);
        if (!spread || !spread->IsMaster()) break;
    }
    return i;
}
