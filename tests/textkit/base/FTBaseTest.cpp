/*
 * Checks what an FTBase remembers of its control and document, and how its tag travels. The
 * binding tests make objects for a headless control, then move them, destroy the control or
 * replace its document, and look at what parentControl() and doc() answer afterwards. The document
 * is picked up from the control when an object is made or moved with setParent(), so the control
 * has to be given its document first. The tag tests follow a tag through copy(), through cloning,
 * and through the XmlEncodeTag event into an XML attribute.
 */
#include "textkit/base/FTBase.h"

#include "framework/Dictionary.h"
#include "framework/XmlDocument.h"
#include "KitTestSupport.h"
#include "textkit/base/FTException.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTTabStop.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The element becomes the root of the document, so this is called once for each document made.
XmlNode NewElement(const XmlDocumentPtr& document)
{
    return document->AppendChild(document->CreateElement(QStringLiteral("FTParagraph")));
}

TEST(FTBaseTest, BindsToTheControlAndWhatDocumentItHolds)
{
    FTHeadlessControl control;
    const FTBase object(&control);
    EXPECT_EQ(object.parentControl(), &control);
    EXPECT_EQ(object.doc(), nullptr) << "the control holds no document yet";
    // doc() answers null for a missing document while requireDoc() throws; parentControl() and
    // requireControl() form the same pair below.
    EXPECT_THROW(object.requireDoc(), FTException);
    // A plain FTBase has no copy to offer and answers null; FTTabStop, tested below, does give
    // one.
    EXPECT_EQ(object.clone(), nullptr);

    EXPECT_THROW(FTBase(nullptr), FTException);
    const FTBase unbound(nullptr, nullptr); // the caret's form accepts missing links
    EXPECT_EQ(unbound.parentControl(), nullptr);
    EXPECT_THROW(unbound.requireControl(), FTException);
}

TEST(FTBaseTest, SetParentMovesToAnotherControl)
{
    FTHeadlessControl first;
    FTHeadlessControl second;
    FTBase object(&first);
    object.setParent(&second);
    EXPECT_EQ(object.parentControl(), &second);
    EXPECT_EQ(object.doc(), nullptr);
    // The refused move has to leave the earlier binding whole, which the next line confirms.
    EXPECT_THROW(object.setParent(nullptr), FTException);
    EXPECT_EQ(object.parentControl(), &second);
}

TEST(FTBaseTest, LinksDoNotOutliveTheControl)
{
    auto control = std::make_unique<FTHeadlessControl>();
    FTBase object(control.get());
    // Only the control is destroyed here and nothing is called on the object, yet its link must
    // read as null afterwards instead of dangling.
    control.reset();
    EXPECT_EQ(object.parentControl(), nullptr);
    EXPECT_THROW(object.requireControl(), FTException);
    const auto document = XmlDocument::Create();
    XmlNode element = NewElement(document);
    // The tag is encoded by an event raised on the control, so without one the call throws.
    EXPECT_THROW(object.getXMLTagData(element), FTException);
}

TEST(FTBaseTest, ObjectsMadeInTurnForSeveralControlsKeepTheirOwn)
{
    // Controls made one after another in the same place, documents replaced:
    // each object answers the control and document it was made for, or none
    // once they are gone.
    std::optional<FTHeadlessControl> control;
    // The optional lends its storage to one control after another, so a later emplace() builds the
    // new control at the address of the old one.
    control.emplace();
    FTHeadlessControl other;
    const FTDocumentPtr first = FTDocument::create(&*control, control->BackgroundColor);
    control->setDoc(first);
    const FTBase before(&*control);
    const FTBase elsewhere(&other);
    // Made after an object for another control, so a binding remembered from the object made just
    // before must not be handed to this one.
    const FTBase again(&*control);
    EXPECT_EQ(before.doc(), first);
    EXPECT_EQ(elsewhere.parentControl(), &other);
    EXPECT_EQ(elsewhere.doc(), nullptr);
    EXPECT_EQ(again.parentControl(), &*control);
    EXPECT_EQ(again.doc(), first);

    const FTDocumentPtr second = FTDocument::create(&*control, control->BackgroundColor);
    control->setDoc(second);
    const FTBase later(&*control);
    EXPECT_EQ(later.doc(), second);
    EXPECT_EQ(before.doc(), first) << "made for the first document";

    control->setDoc(nullptr);
    const FTBase bare(&*control);
    // Destroys the control and builds another at the same address. An object that compared
    // addresses alone would take the new control for its own.
    control.emplace();
    const FTBase renewed(&*control);
    EXPECT_EQ(renewed.parentControl(), &*control);
    for (const FTBase* old : {&before, &bare})
        EXPECT_EQ(old->parentControl(), nullptr) << "its control is gone, whatever stands in its place";
    EXPECT_EQ(renewed.doc(), nullptr);
}

TEST(FTBaseTest, ObjectsMadeOnOtherThreadsKeepTheirBindingWhereverTheyAreDropped)
{
    // Each thread keeps the record it made last; the objects outlive the
    // threads, are dropped here in another order and moved on.
    FTHeadlessControl control;
    FTHeadlessControl other;
    const FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
    control.setDoc(document);
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // Sized before the threads start: each thread then touches only its own row, and the outer
    // vector never reallocates under them, so no lock is needed.
    std::vector<std::vector<std::unique_ptr<FTBase>>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                made[t].push_back(std::make_unique<FTBase>(&control));
                // Objects 0, 3, 6 and so on move to the control without a document, so both kinds
                // of binding are released on these threads.
                if (i % 3 == 0) made[t].back()->setParent(&other);
            }
            // Drops the even places and leaves 250 objects a thread, 1000 in all. Of the odd
            // places, 83 in each row (3, 9, up to 495) are bound to the other control.
            for (int i = 0; i < kEach; i += 2)
                made[t][static_cast<size_t>(i)].reset();
        });
    // The rows may be read only once their writers have finished.
    for (std::thread& thread : threads)
        thread.join();

    std::vector<std::unique_ptr<FTBase>> kept;
    for (auto& row : made)
        for (auto& object : row)
            if (object) kept.push_back(std::move(object));
    made.clear();
    // Moves every fifth survivor from this thread. Some are already bound to this control; those
    // coming from the other one must pick up its document.
    for (size_t i = 0; i < kept.size(); i += 5)
        kept[i]->setParent(&control);
    for (size_t i = 0; i < kept.size(); ++i) {
        const FTBase& object = *kept[i];
        ASSERT_TRUE(object.parentControl() == &control || object.parentControl() == &other) << i;
        // The document goes with the control: an object bound to the other one must answer none,
        // even if it was made for the first.
        EXPECT_EQ(object.doc(), object.parentControl() == &control ? document : nullptr) << i;
    }
}

TEST(FTBaseTest, CopySharesTheTag)
{
    FTHeadlessControl control;
    FTHeadlessControl other;
    FTBase source(&control);
    FTBase target(&other);
    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("LineEnding"), 101);
    source.setTag(data);

    source.copy(target);
    ASSERT_EQ(target.tag().ToObject(), source.tag().ToObject()) << "the same dictionary, not a copy";
    // Changed through the target and read through the original pointer: 101 must have become 104.
    target.tag().ToObjectAs<Dictionary>()->SetValue(QStringLiteral("LineEnding"), 104);
    EXPECT_EQ(data->Value(QStringLiteral("LineEnding")).ToInt32(), 104);
    EXPECT_EQ(target.parentControl(), &other) << "nothing but the tag is copied";

    source.setTag(QStringLiteral("text"));
    source.copy(target);
    EXPECT_EQ(target.tag().ToText(), QStringLiteral("text"));
}

TEST(FTBaseTest, TagDataIsWrittenOnlyWhenTheHostAnswers)
{
    // 110 characters make 114 bytes of UTF-8 and so 152 of Base64, past the 76 at which MIME
    // encoders break a line.
    const QString longText = QString(100, QLatin1Char('x')) + QStringLiteral(" – ünïcode");
    const struct
    {
        const char* what;
        std::optional<QString> answer; // none: the host does not handle XmlEncodeTag
        bool written;
    } cases[] = {
        {"unhandled", std::nullopt, false},
        {"empty answer", QString(), false},
        {"short text", QStringLiteral("abc"), true},
        {"long non-ASCII text", longText, true},
    };
    for (const auto& c : cases) {
        FTHeadlessControl control;
        FTBase object(&control);
        // With no answer the handler stays unset, but the event is still expected among the raised
        // ones.
        if (c.answer)
            control.hostEvents().XmlEncodeTag = [&c, &object](FTBase& asked) {
                EXPECT_EQ(&asked, &object);
                return *c.answer;
            };
        const auto document = XmlDocument::Create();
        XmlNode element = NewElement(document);
        object.getXMLTagData(element);

        EXPECT_EQ(control.raisedEventNames(), QStringList{QStringLiteral("XmlEncodeTag")}) << c.what;
        // An empty answer leaves the attribute out altogether, just as an unhandled event does.
        // The assertion ends the test on a mismatch because the lines below read the attribute.
        ASSERT_EQ(element.HasAttribute(QStringLiteral("tg")), c.written) << c.what;
        if (!c.written) continue;
        const QString tg = element.GetAttribute(QStringLiteral("tg"));
        EXPECT_FALSE(tg.contains(QLatin1Char('\n')) || tg.contains(QLatin1Char('\r'))) << c.what;
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(tg.toLatin1())), *c.answer) << c.what;
    }
}

// Cloning differs from copy(): it carries the stop's own values and its control, and leaves the
// tag behind.
TEST(FTTabStopTest, CloneKeepsTheStopButNotTheTag)
{
    FTHeadlessControl control;
    FTTabStop stop(&control, 1, 0.5, true);
    stop.setTag(QStringLiteral("host data"));

    const auto clone = stop.cloneAs<FTTabStop>();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), &stop);
    EXPECT_EQ(clone->getTabType(), 1);
    EXPECT_EQ(clone->getTabStop(), 0.5);
    EXPECT_TRUE(clone->isDefault());
    EXPECT_EQ(clone->parentControl(), &control);
    EXPECT_TRUE(clone->tag().IsNil());

    // Zero and negative positions come through as given, neither clamped nor replaced by a
    // default.
    for (const double position : {0.0, -1.25}) {
        const FTTabStop odd(&control, 7, position, false);
        const auto copy = odd.cloneAs<FTTabStop>();
        EXPECT_EQ(copy->getTabStop(), position);
        EXPECT_EQ(copy->getTabType(), 7) << "other types are carried unchanged";
        EXPECT_FALSE(copy->isDefault());
    }
}

} // namespace
