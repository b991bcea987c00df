/*
 * Checks how a set writes itself to XML and reads itself back, including what happens when either
 * goes wrong. On loading, the set passes each child element with a listed tag to a handler, which
 * builds a Note and adds it; on saving, each Note is written from its tag, ID and attribute. The
 * fixture shares one document and one options object, which carries the indent depth, so saves in
 * a test add to the same document. A failed load has to leave entries, selection, dirty flag and
 * stored element as they were, and several tests compare the state before and after.
 */
#include "DataSetTestSupport.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

#include <gtest/gtest.h>

using namespace dstest;
using Level = VizuModule_Log::e_Level;

namespace {

// A note: written generically from its tag, "id" and one attribute.
class Note : public Item, public virtual VizuXMLObj, public virtual VizuAttribObj
{
public:
    // The text goes both to the base item and to m_text. Writing the attribute later changes
    // m_text alone, so NoteText and the base item's text can then differ.
    Note(const Variant& id, const QString& text) : Item(id, text), m_text(text) {}

    QStringList GetXMLChildTags() override { return {}; }
    // Supplies no element of its own, so the set builds one from GetXMLTags, the ID and
    // AttribKeys.
    XmlNode GetXMLObject(XmlDocument&, VizuXMLExportOptions&) override { return {}; }
    QStringList GetXMLTags() override { return {QStringLiteral("Note")}; }
    void Load(const XmlNode&) override {}
    Variant Attrib(const QString& key) override
    {
        // Attribute names match in any letter case; an unknown one gives an empty Variant.
        return key.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0 ? Variant(m_text) : Variant();
    }
    void Attrib(const QString& key, const Variant& value) override
    {
        if (key.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0) m_text = value.ToText();
    }
    QStringList AttribKeys() override { return {QStringLiteral("text")}; }

    QString NoteText() const { return m_text; }

private:
    QString m_text;
};

// The notes file's set: one "Notes" element with an "id", holding "Note"
// elements; a note whose "kind" is "bad" is refused.
class NotesSet : public RecordingSet, public virtual VizuIDObj, public virtual VizuDataObj
{
public:
    NotesSet()
    {
        name = QStringLiteral("Notes");
        tags = QStringList{QStringLiteral("Notes")};
        childTags = QStringList{QStringLiteral("Note")};
        // The handler is stored in the object it points to, so the captured pointer is good for as
        // long as the handler can be called through the set.
        onAddXML = [this](const XmlNode& node) { return AddNote(node); };
    }
    // Because this set has an ID, its element carries an id attribute: Save writes it, and Load
    // fails when it is missing.
    Variant GetID() override { return m_id; }
    void SetID(const Variant& id) override { m_id = id; }

    bool AddNote(const XmlNode& node)
    {
        if (VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("kind")).ToText() ==
            QLatin1String("bad"))
            return true;
        // Silences the veto, selection and added events while loading, so a listener hears of the
        // load as a whole. The old value is put back afterwards, which keeps a set that was
        // already ignoring events that way.
        const bool ignoring = p_IgnoreEvents;
        p_IgnoreEvents = true;
        AddData(std::make_shared<Note>(
                    VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("id")),
                    VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("text")).ToText()),
                false);
        p_IgnoreEvents = ignoring;
        // True would mean refused and fail the whole load. False is returned even when AddData
        // turned the ID down, so such an entry is dropped and the load goes on.
        return false;
    }

    QStringList Texts()
    {
        QStringList texts;
        // For sets that hold nothing but Notes: the result of the cast is used unchecked, and
        // another kind of object would give null.
        for (const auto& data : GetDataValues())
            texts << std::dynamic_pointer_cast<Note>(data)->NoteText();
        return texts;
    }

private:
    Variant m_id;
};

const QString kTwoNotes = QStringLiteral("<Notes id=\"Set A\">\n"
                                         "  <Note id=\"1\" text=\"Left\" />\n"
                                         "  <!-- a comment -->\n"
                                         "  <NOTE id=\"Para/Body\" text=\"a\\u003Cb \\u00E9\" />\n"
                                         "  <Sticker id=\"9\" colour=\"Yellow\" />\n"
                                         "</Notes>");

class DataSetXMLTest : public ::testing::Test
{
protected:
    std::shared_ptr<NotesSet> set = VizuDataSet::Create<NotesSet>();
    XmlDocumentPtr doc = XmlDocument::Create();
    VizuXMLExportOptions options{QStringLiteral("\t")};
    LogCatcher log;

    // Appends to the fixture's document and returns the text of the whole document, so a second
    // call in one test would return both elements. Tests that expect a failed save call Save
    // directly.
    QString SaveToText(const std::shared_ptr<VizuDataSet>& s)
    {
        EXPECT_TRUE(s->Save(doc->DocumentNode(), *doc, options));
        return DocText();
    }
    // The document's nodes without the XML declaration.
    QString DocText()
    {
        QString text;
        for (const XmlNode& node : doc->DocumentNode().Children())
            text += node.ToString();
        return text;
    }
};

TEST_F(DataSetXMLTest, EmptySetWritesItsElementWithAClosingLine)
{
    set->SetID(QStringLiteral("Mixed Case"));
    XmlNode root = doc->CreateElement(QStringLiteral("Root"));
    doc->AppendChild(root);
    // The set goes one level inside Root, so the caller raises the depth first. Save must hand it
    // back unchanged, which the check for 1 below confirms.
    options.IncrementLinePrefix();
    EXPECT_TRUE(set->Save(root, *doc, options));
    // Even without entries the closing tag gets its own line. No line break follows it, since what
    // comes after belongs to whoever writes Root.
    EXPECT_EQ(root.ToString(), QStringLiteral("<Root>\n\t<Notes id=\"Mixed Case\">\n\t</Notes></Root>"));
    EXPECT_EQ(options.p_Indents, 1);
    EXPECT_EQ(set->events, (QStringList{"CancelSaveData", "CancelSaveDataChanges", "Saved"}));
}

TEST_F(DataSetXMLTest, SaveWritesEachObjectOnItsOwnLineKeepingLetterCase)
{
    set->SetID(QStringLiteral("Set A"));
    set->AddData(std::make_shared<Note>(1, QStringLiteral("Left")), false);
    set->AddData(std::make_shared<Note>(QStringLiteral("Para/Body"), QStringLiteral("a<b \u00e9")), false);
    // The element starts with a line break even at the top of the document. In attribute values <
    // and é are written as escapes, while the letter case of IDs is kept.
    EXPECT_EQ(SaveToText(set), QStringLiteral("\n<Notes id=\"Set A\">\n"
                                              "\t<Note id=\"1\" text=\"Left\" />\n"
                                              "\t<Note id=\"Para/Body\" text=\"a\\u003Cb \\u00E9\" />\n"
                                              "</Notes>"));
}

TEST_F(DataSetXMLTest, RoundTripGivesTheSameObjectsInOrder)
{
    ASSERT_TRUE(set->Load(kTwoNotes));
    EXPECT_EQ(set->GetID().ToText(), QStringLiteral("Set A"));
    EXPECT_EQ(set->Texts(), (QStringList{"Left", QStringLiteral("a<b \u00e9")}));
    const QString saved = SaveToText(set);

    // A second set shows that the saved text is enough by itself, with nothing carried over from
    // the first.
    auto again = VizuDataSet::Create<NotesSet>();
    ASSERT_TRUE(again->Load(saved));
    EXPECT_EQ(again->GetID().ToText(), QStringLiteral("Set A"));
    EXPECT_EQ(again->Texts(), set->Texts());
    EXPECT_EQ(again->GetDataKeys()[1].ToText(), QStringLiteral("Para/Body"));
}

TEST_F(DataSetXMLTest, LoadHandsOnlyChildTagsToTheHandlerInAnyCapitals)
{
    ASSERT_TRUE(set->Load(kTwoNotes));
    // Two AddXMLData for four child nodes: NOTE matches the tag Note despite its capitals, while
    // the comment and the Sticker are passed over. SetXMLObject comes first, and Loaded once at
    // the end.
    EXPECT_EQ(set->events, (QStringList{"SetXMLObject", "AddXMLData", "AddData_Action", "AddXMLData",
                                        "AddData_Action", "Loaded"}));
    EXPECT_EQ(set->GetDataBound(), 1);
    EXPECT_EQ(set->GetXMLNode().Name(), QStringLiteral("Notes"));
}

TEST_F(DataSetXMLTest, UnchangedSetWritesItsStoredElementWithWhatItDoesNotModel)
{
    ASSERT_TRUE(set->Load(kTwoNotes));
    // Answering true here says there are no changes to save, so the set writes back the element it
    // was loaded from instead of building a new one.
    set->cancel[QStringLiteral("CancelSaveDataChanges")] = true;
    set->ClearEvents();
    const QString saved = SaveToText(set);
    // The comment, the Sticker and the capitals of NOTE survive, which a rebuilt element would
    // lose. Just the indentation changes, from two spaces to the tab given in the options.
    EXPECT_EQ(saved, QStringLiteral("<Notes id=\"Set A\">\n"
                                    "\t<Note id=\"1\" text=\"Left\" />\n"
                                    "\t<!-- a comment -->\n"
                                    "\t<NOTE id=\"Para/Body\" text=\"a\\u003Cb \\u00E9\" />\n"
                                    "\t<Sticker id=\"9\" colour=\"Yellow\" />\n"
                                    "</Notes>"));
    EXPECT_FALSE(set->events.contains(QStringLiteral("Saved")));
}

TEST_F(DataSetXMLTest, UnchangedSetWithoutStoredElementFails)
{
    // The set was never loaded, so there is no stored element to fall back on. The save fails
    // instead of writing an empty one.
    set->cancel[QStringLiteral("CancelSaveDataChanges")] = true;
    EXPECT_FALSE(set->Save(doc->DocumentNode(), *doc, options));
    EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuDataSet.Save : Stored Notes XML Node Is nil.")));
    EXPECT_TRUE(set->events.contains(QStringLiteral("FailedSave")));
    EXPECT_EQ(doc->ChildCount(), 0);
}

TEST_F(DataSetXMLTest, CancelledSaveWritesNothing)
{
    set->AddData(std::make_shared<Note>(1, QStringLiteral("x")), false);
    set->cancel[QStringLiteral("CancelSaveData")] = true;
    set->ClearEvents();
    // A veto is an answer, not an error: Save returns true and raises neither Saved nor
    // FailedSave. The caller can't tell from the result that nothing was written.
    EXPECT_TRUE(set->Save(doc->DocumentNode(), *doc, options));
    EXPECT_EQ(doc->ChildCount(), 0);
    EXPECT_EQ(set->events, QStringList{"CancelSaveData"});
}

TEST_F(DataSetXMLTest, SkippedEntriesAndObjectsThatCannotBeWritten)
{
    set->AddData(std::make_shared<Note>(1, QStringLiteral("one")), false);
    auto broken = std::make_shared<Note>(2, QStringLiteral("two"));
    set->AddData(broken, false);
    set->AddData(std::make_shared<Note>(3, QStringLiteral("three")), false);
    // Skipping an entry on request is no failure; the false result below comes from the invalid
    // object alone. The save still goes on to the third note, so one bad object doesn't cost the
    // others.
    set->skipOnSave = QStringList{QStringLiteral("one")};
    broken->valid = false;
    EXPECT_FALSE(set->Save(doc->DocumentNode(), *doc, options)) << "an object left out is a failed save";
    EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuDataSet.Save : Notes Data Object Is invalid.")));
    const QString text = DocText();
    EXPECT_FALSE(text.contains(QStringLiteral("one")));
    EXPECT_FALSE(text.contains(QStringLiteral("two")));
    EXPECT_TRUE(text.contains(QStringLiteral("three")));
}

TEST_F(DataSetXMLTest, ChildObjectHandlerSuppliesTheElement)
{
    set->AddData(std::make_shared<Note>(1, QStringLiteral("x")), false);
    // An element returned by the handler replaces the one the set would build. It has to come from
    // the document passed in, and the set still places it on its own indented line.
    set->onChildObject = [](const VizuDataObjPtr&, XmlDocument& d) {
        return d.CreateElement(QStringLiteral("Custom"));
    };
    EXPECT_TRUE(SaveToText(set).contains(QStringLiteral("\t<Custom />")));
}

TEST_F(DataSetXMLTest, ObjectThatCannotBeWrittenAtAllStopsTheSave)
{
    // A plain item offers neither tags nor attributes to build an element from. Unlike an invalid
    // object, which is left out, this ends the whole save.
    set->AddData(MakeItem(1, QStringLiteral("plain")), false);
    EXPECT_FALSE(set->Save(doc->DocumentNode(), *doc, options));
    EXPECT_EQ(doc->ChildCount(), 0);
    // The depth was raised for the children when the save broke off. It must be back at 0, or
    // whatever is written next with the same options would be indented too far.
    EXPECT_EQ(options.p_Indents, 0);
    // Matches just the start of the message, as the rest carries the details of the exception.
    EXPECT_EQ(log.CountStarting(Level::Error, QStringLiteral("VizuDataSet.Save ~ RunTimeException [")), 1)
        << log.All().toStdString();
}

// A set that is itself held by another set nests its element one level deeper.
class Chapter : public RecordingSet, public virtual VizuIDObj, public virtual VizuDataObj
{
public:
    // Gives no child tags, since a Chapter is only saved in these tests and not loaded.
    Chapter() { tags = QStringList{QStringLiteral("Chapter")}; }
    Variant GetID() override { return m_id; }
    void SetID(const Variant& id) override { m_id = id; }

private:
    Variant m_id;
};

TEST_F(DataSetXMLTest, NestedSetsWriteThemselves)
{
    auto chapter = VizuDataSet::Create<Chapter>();
    chapter->SetID(7);
    chapter->AddData(std::make_shared<Note>(1, QStringLiteral("inner")), false);
    set->SetID(QStringLiteral("s"));
    // A Chapter can be an entry because it is a data object with an ID as well as a set; it is
    // stored under its own ID, 7.
    set->AddData(chapter, false);
    // Each level adds one tab: the Chapter stands at one and its Note at two. The same options
    // object passes through both saves, which is how the inner set knows its depth.
    EXPECT_EQ(SaveToText(set), QStringLiteral("\n<Notes id=\"s\">\n"
                                              "\t<Chapter id=\"7\">\n"
                                              "\t\t<Note id=\"1\" text=\"inner\" />\n"
                                              "\t</Chapter>\n"
                                              "</Notes>"));
    // A child that is itself a set writes its own element, so the outer set doesn't ask its
    // handler for one.
    EXPECT_FALSE(set->events.contains(QStringLiteral("GetXMLChildObject")));
}

TEST_F(DataSetXMLTest, BadXMLFailsAndLeavesTheSetAsItWas)
{
    struct Case
    {
        const char* what;
        QString xml;
        QString error;
    };
    const std::vector<Case> cases = {
        {"wrong root", QStringLiteral("<Stickers id=\"x\"><Note id=\"5\" text=\"n\" /></Stickers>"),
         QStringLiteral("VizuDataSet.Load : Stickers is not a valid tag [Notes].")},
        {"missing id", QStringLiteral("<Notes><Note id=\"5\" text=\"n\" /></Notes>"),
         QStringLiteral("VizuDataSet.Load : Notes XML Object is missing the attribute: id")},
        {"refused child",
         QStringLiteral("<Notes id=\"x\"><Note id=\"5\" text=\"n\" /><Note id=\"6\" kind=\"bad\" /></Notes>"),
         QStringLiteral("VizuDataSet.Load : Notes XML entry couldn't be loaded: Note")},
    };
    for (const auto& c : cases) {
        auto s = VizuDataSet::Create<NotesSet>();
        ASSERT_TRUE(s->Load(kTwoNotes));
        // Puts the set in a state a careless rollback would lose: the first entry current instead
        // of the last one added, and the dirty flag set, which a change of the current item
        // clears.
        s->SelectCurrentByID(1);
        s->SetCurrentDirty(true);
        const XmlNode stored = s->GetXMLNode();
        log.Clear();
        s->ClearEvents();
        EXPECT_FALSE(s->Load(c.xml)) << c.what;
        EXPECT_TRUE(log.Has(Level::Error, c.error)) << c.what << "\n" << log.All().toStdString();
        EXPECT_TRUE(s->events.contains(QStringLiteral("FailedLoad"))) << c.what;
        EXPECT_FALSE(s->events.contains(QStringLiteral("Loaded"))) << c.what;
        EXPECT_EQ(s->Texts(), (QStringList{"Left", QStringLiteral("a<b \u00e9")})) << c.what;
        EXPECT_EQ(s->GetDataBound(), 1) << c.what;
        EXPECT_EQ(s->GetCurrentID().ToInt32(), 1) << c.what;
        EXPECT_TRUE(s->IsCurrentDirty()) << c.what;
        EXPECT_EQ(s->GetID().ToText(), QStringLiteral("Set A")) << c.what;
        // Compares with the node taken before the load, so the set must still hold its old element
        // and not the one from the failed text.
        EXPECT_TRUE(s->GetXMLNode() == stored) << c.what;
        // Only the entry with ID 1 counts towards the next ID, which gives 2. Had the refused load
        // left its mark, note 5 would have moved it to 6.
        EXPECT_EQ(s->GetNextID(), 2) << c.what;
    }
}

TEST_F(DataSetXMLTest, TextThatIsEmptyOrDoesNotParse)
{
    EXPECT_FALSE(set->Load(QString()));
    EXPECT_TRUE(log.Has(Level::Warning, QStringLiteral("VizuDataSet.Load : XML String is empty.")));
    EXPECT_FALSE(set->Load(QStringLiteral("<Notes id=\"1\"><Note></Notes>")));
    EXPECT_EQ(log.CountStarting(Level::Error, QStringLiteral("VizuDataSet.Load ~ XML Exception [")), 1)
        << log.All().toStdString();
    // Text that is empty or doesn't parse is turned away before the load proper starts, so not
    // even FailedLoad is raised. The return value and the log are the only signs.
    EXPECT_TRUE(set->events.isEmpty());
    EXPECT_FALSE(set->LoadEntry(QStringLiteral("<Note")));
    EXPECT_FALSE(set->HasData());
}

TEST_F(DataSetXMLTest, LoadingATextOrCommentNodeFailsQuietly)
{
    const XmlDocumentPtr d = XmlDocument::Create(QStringLiteral("<a><!--c-->text</a>"));
    // Child 0 is the comment and child 1 the text. Neither is an element, so each load returns
    // false and raises FailedLoad but logs nothing.
    EXPECT_FALSE(set->LoadNode(d->DocumentElement().Child(0)));
    EXPECT_FALSE(set->LoadNode(d->DocumentElement().Child(1)));
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(set->events, (QStringList{"FailedLoad", "FailedLoad"}));
}

TEST_F(DataSetXMLTest, NoTagListFailsTheLoad)
{
    // Takes the list away altogether, which is reported as missing tags and not as a tag that
    // doesn't match.
    set->tags.reset();
    EXPECT_FALSE(set->Load(kTwoNotes));
    EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuConstUtil_XML.CheckXMLTags : Tags Is nil.")));
    EXPECT_EQ(set->events, QStringList{"FailedLoad"});
}

TEST_F(DataSetXMLTest, LoadFromFindsTheElementUnderTheParent)
{
    const XmlDocumentPtr d =
        XmlDocument::Create(QStringLiteral("<Root>") + kTwoNotes + QStringLiteral("</Root>"));
    // The caller passes the parent, and the set looks beneath it for an element with one of its
    // own tags.
    EXPECT_TRUE(set->LoadFrom(d->DocumentElement()));
    EXPECT_EQ(set->GetDataBound(), 1);

    auto other = VizuDataSet::Create<NotesSet>();
    const XmlDocumentPtr wrong = XmlDocument::Create(QStringLiteral("<Root><Stickers/></Root>"));
    EXPECT_FALSE(other->LoadFrom(wrong->DocumentElement()));
    // With no matching child there is nothing to load, so the message speaks of a nil object and
    // not of a wrong tag, as it does when the wrong element is loaded directly.
    EXPECT_TRUE(log.Has(Level::Error, QStringLiteral("VizuDataSet.Load : Notes XML Object Is nil.")));
    EXPECT_EQ(other->events, QStringList{"FailedLoad"});
}

TEST_F(DataSetXMLTest, LoadArraySkipsEmptyTextsAndRollsBackOnBadOnes)
{
    const QString a = QStringLiteral("<Note id=\"1\" text=\"a\" />");
    const QString c = QStringLiteral("<Note id=\"3\" text=\"c\" />");
    // The empty text in the middle is logged and passed over. The array counts as one load, with a
    // single SetXMLObject and a single Loaded around its entries.
    EXPECT_TRUE(set->LoadArray(QStringList{a, QString(), c}));
    EXPECT_EQ(set->events, (QStringList{"SetXMLObject", "AddXMLData", "AddData_Action", "AddXMLData",
                                        "AddData_Action", "Loaded"}));
    EXPECT_EQ(log.Count(Level::Warning, QStringLiteral("VizuDataSet.LoadArray : XML String is empty.")), 1);
    EXPECT_EQ(set->Texts(), (QStringList{"a", "c"}));

    auto other = VizuDataSet::Create<NotesSet>();
    other->ClearEvents();
    EXPECT_FALSE(other->LoadArray(QStringList{a, QStringLiteral("<Note id=")}));
    // The first text was fine and its note had been added; the broken second one undoes it.
    EXPECT_FALSE(other->HasData());
    EXPECT_FALSE(other->events.contains(QStringLiteral("Loaded")));
}

TEST_F(DataSetXMLTest, LoadEntryAddsOneEntryOnly)
{
    ASSERT_TRUE(set->Load(kTwoNotes));
    const XmlNode stored = set->GetXMLNode();
    set->ClearEvents();
    EXPECT_TRUE(set->LoadEntry(QStringLiteral("<Note id=\"8\" text=\"late\" />")));
    // Adding one entry is not a load of the set, so SetXMLObject and Loaded stay away and the
    // stored element is kept.
    EXPECT_EQ(set->events, (QStringList{"AddXMLData", "AddData_Action"}));
    EXPECT_TRUE(set->GetXMLNode() == stored);
    EXPECT_TRUE(set->HasID(8));
}

TEST_F(DataSetXMLTest, IgnoringEventsStillHandsOverChildren)
{
    set->p_IgnoreEvents = true;
    ASSERT_TRUE(set->Load(kTwoNotes));
    // AddXMLData and AddData_Action stay because they do the work of building and storing entries;
    // without them the set would load empty. Loaded is a mere notice and drops out. Saving keeps
    // GetXMLChildObject for the same reason.
    EXPECT_EQ(set->events,
              (QStringList{"SetXMLObject", "AddXMLData", "AddData_Action", "AddXMLData", "AddData_Action"}));
    set->ClearEvents();
    EXPECT_TRUE(set->Save(doc->DocumentNode(), *doc, options));
    EXPECT_EQ(set->events, (QStringList{"GetXMLChildObject", "GetXMLChildObject"}));
}

TEST_F(DataSetXMLTest, FailedLoadPutsTheSelectionBack)
{
    auto multi = VizuDataSet::Create<RecordingMultiSet>();
    multi->tags = QStringList{QStringLiteral("Notes")};
    multi->childTags = QStringList{QStringLiteral("Note")};
    int calls = 0;
    // Captures the set's pointer by reference. A copy stored in the set's own handler would keep
    // the set alive for good.
    multi->onAddXML = [&](const XmlNode& node) {
        if (++calls == 2) return true;
        multi->AddData(MakeItem(VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("id"))), false);
        return false;
    };
    multi->AddData(MakeItem(1), false);
    multi->AddData(MakeItem(2), false);
    // Adding 5 during the load disturbs this selection of two, so the rollback has to restore the
    // selection as well as remove the entry.
    multi->SetSelected({1, 2});
    EXPECT_FALSE(multi->Load(QStringLiteral("<Notes><Note id=\"5\" /><Note id=\"6\" /></Notes>")));
    EXPECT_EQ(multi->GetSelected().size(), 2u);
    EXPECT_FALSE(multi->HasCurrent());
    EXPECT_FALSE(multi->HasID(5));
}

TEST_F(DataSetXMLTest, AStoredIDBeyondRangeIsRefusedAndFreshIDsStayFree)
{
    // 4294967297 cut to 32 bits would be 1 and clash with the second note. It is refused and
    // logged, and the load still succeeds with the other entry.
    EXPECT_TRUE(set->Load(QStringLiteral("<Notes id=\"A\"><Note id=\"4294967297\" text=\"big\" />"
                                         "<Note id=\"1\" text=\"one\" /></Notes>")));
    EXPECT_EQ(log.Count(Level::Error, QStringLiteral("VizuDataSet.AddData : ID is out of range: 4294967297")),
              1);
    EXPECT_EQ(set->Texts(), QStringList{QStringLiteral("one")});
    // The next ID follows the 1 that was kept, so the fresh note gets a free ID and lands after
    // it.
    set->AddData(std::make_shared<Note>(Variant(), QStringLiteral("fresh")), true);
    EXPECT_TRUE(set->Was_Added());
    EXPECT_EQ(set->Texts(), (QStringList{QStringLiteral("one"), QStringLiteral("fresh")}));
}

TEST_F(DataSetXMLTest, FailedLoadThatClearedTheSetPutsBackWholeMembers)
{
    // A subclass that starts its load afresh: it clears the set, then a later
    // entry is refused and the members held before come back.
    auto items = VizuDataSet::Create<RecordingSet>();
    items->tags = QStringList{QStringLiteral("Items")};
    items->childTags = QStringList{QStringLiteral("Item")};
    int calls = 0;
    items->onAddXML = [&](const XmlNode&) {
        // The first entry clears the set in the middle of the load and the second is refused, so
        // the old members must come back after they have already been cleared.
        if (++calls == 1) items->Clear();
        return calls == 2;
    };
    const ItemPtr first = MakeItem(1, QStringLiteral("first"));
    const ItemPtr second = MakeItem(2, QStringLiteral("second"));
    items->AddData(first, false);
    items->AddData(second, false);
    EXPECT_FALSE(items->Load(QStringLiteral("<Items><Item/><Item/></Items>")));
    EXPECT_EQ(items->GetDataValues(), (std::vector<VizuDataObjPtr>{first, second}));
    // Clear normally calls Destructor on each member. During a load that has to wait until the
    // outcome is known, or the rollback would bring back objects already torn down.
    EXPECT_EQ(first->destroyed, 0);
    EXPECT_EQ(second->destroyed, 0);

    // The same clearing in a load that succeeds tears the old members down once.
    calls = 0;
    items->onAddXML = [&](const XmlNode&) {
        if (++calls == 1) items->Clear();
        return false;
    };
    EXPECT_TRUE(items->Load(QStringLiteral("<Items><Item/></Items>")));
    // The handler adds nothing, so the set ends up empty. The delayed teardown takes place now
    // that the load has succeeded, once for each old member.
    EXPECT_FALSE(items->HasData());
    EXPECT_EQ(first->destroyed, 1);
    EXPECT_EQ(second->destroyed, 1);
}

} // namespace
