// "Notes.xml" read into the notes and written back as the save writes it: a
// table of files, each compared with what it must become (and read again to
// the same text), the values a note reads, and a seeded round trip of random
// notes.
#include "library/files/VizuModule_Log.h"
#include "model/NotesTestSupport.h"

#include <optional>
#include <QRandomGenerator>
#include <vector>

using namespace notestest;
using VizuModule_Log::e_Level;

namespace {

// Tests that compare whole files read into collections of their own through Loaded. Tests that
// select, remove or add notes work on the shared Notes() instead, because those steps and the save
// must see the same collection.
class QMNotesFileTest : public NotesFixture
{
protected:
    // Returns the whole text of the file under "notes/", so that a saved text can be compared with
    // it sign by sign, tabs and line ends included.
    QString Fixture(const QString& name) { return modeltest::ReadFixture(QStringLiteral("notes/") + name); }

    // The notes of the text, in a fresh collection of the assignment's own.
    std::shared_ptr<QMNotes> Loaded(const QString& text)
    {
        // A fresh collection for each call, so a second read can't meet IDs left by the first. The
        // result of Load is not checked here, since the table below also loads an empty text and
        // one that is not XML and judges them by log and IDs.
        auto notes = QMDataSet::New<QMNotes>(assignment);
        notes->Load(text);
        return notes;
    }
};

// The notes' IDs in index order.
std::vector<int32_t> IDs(QMNotes& notes)
{
    // Keeps the order of the collection rather than sorting, so comparing the list checks the
    // places of the notes as well as their IDs.
    std::vector<int32_t> ids;
    for (const Variant& id : notes.GetDataKeys())
        ids.push_back(id.ToInt32());
    return ids;
}

} // namespace

TEST_F(QMNotesFileTest, EachFileIsWrittenBackWithEveryGoodNoteUnchanged)
{
    struct Case
    {
        const char* label;
        const char* file;
        // The file it must become; nothing: as it was; empty: no note at all,
        // so the save deletes the file.
        std::optional<const char*> expected;
        // In index order after the load, with fresh IDs in place of refused ones. For ids.xml this
        // is 4, 8, 9, 7: the fresh 8 and 9 lie above 7, although they stand before it.
        std::vector<int32_t> ids;
        QStringList warnings; // beginnings, in order
        // Beginnings in order, as for the warnings. The number of messages must match too, so one
        // unexpected message fails the case.
        QStringList errors;
    };
    const std::vector<Case> cases{
        {"a valid note", "valid.xml", std::nullopt, {0, 1}, {}, {}},
        {"fractional and negative bounds", "fractional.xml", "fractional.expected.xml", {0, 1}, {}, {}},
        {"the colour FFE916 and fractional channels", "colour.xml", "colour.expected.xml", {0, 1}, {}, {}},
        {"no id, no spread index", "missing.xml", "missing.expected.xml", {0, 5}, {}, {}},
        {"no text",
         "notext.xml",
         "notext.expected.xml",
         {0, 1},
         {},
         {"VizuConstUtil_XML.GetText : XML Text Object Is nil.",
          "VizuConstUtil_XML.GetText : XML Text Object Is nil."}},
        {"an escape, markup characters and a line break", "text.xml", std::nullopt, {0}, {}, {}},
        {"spread indexes that name no spread between good notes",
         "badspread.xml",
         std::nullopt,
         {1, 2, 3, 4},
         {"QMNote.Constructor : No spread has the note's index 9, the note is kept as read and not shown: 2",
          "QMNote.Constructor : No spread has the note's index -1, the note is kept as read and not shown: "
          "3"},
         {"VizuConstUtil_XML.GetText : XML Text Object Is nil."}},
        {"a taken id and id -1",
         "ids.xml",
         "ids.expected.xml",
         {4, 8, 9, 7},
         {"QMNotes.AddXMLData : The note's ID is taken or invalid, it is kept under a fresh ID: 4",
          "QMNotes.AddXMLData : The note's ID is taken or invalid, it is kept under a fresh ID: -1"},
         {}},
        {"a comment, a child that is not a note and attributes of others",
         "other.xml",
         std::nullopt,
         {0, 1},
         {},
         {}},
        {"an empty file", "empty.xml", "", {}, {"VizuDataSet.Load : XML String"}, {}},
        {"text that is not XML", "notxml.xml", "", {}, {}, {"VizuDataSet.Load"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString input = Fixture(QString::fromLatin1(c.file));
        // Starts before the load, to catch what reading reports. Both lists are taken from it
        // before SavedText runs, so messages of the save don't count.
        VizuModule_Log::TestCapture log;
        const auto notes = Loaded(input);
        EXPECT_EQ(IDs(*notes), c.ids);
        EXPECT_FALSE(notes->HasCurrent()) << "no note is current after a load";
        const QStringList warnings = log.Messages(e_Level::Warning);
        // Must stop the test rather than go on: the loop indexes both lists with the same i and
        // would run past the end of the shorter one. The same holds for the errors.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << warnings.join('\n').toStdString();
        for (int i = 0; i < warnings.size(); ++i)
            EXPECT_TRUE(warnings[i].startsWith(c.warnings[i])) << warnings[i].toStdString();
        const QStringList errors = log.Messages(e_Level::Error);
        ASSERT_EQ(errors.size(), c.errors.size()) << errors.join('\n').toStdString();
        for (int i = 0; i < errors.size(); ++i)
            EXPECT_TRUE(errors[i].startsWith(c.errors[i])) << errors[i].toStdString();

        // Tells the two special values apart. Without a value the first half is false and the case
        // goes on to the comparison; an empty name means no note was read, so the highest index is
        // -1 and there is no text to compare.
        if (c.expected && QString::fromLatin1(*c.expected).isEmpty()) {
            EXPECT_EQ(notes->GetDataBound(), -1);
            continue;
        }
        // Without an expected file the input itself is the measure: every sign must come back,
        // including comments, foreign children and the notes whose spread index names no spread.
        const QString expected = c.expected ? Fixture(QString::fromLatin1(*c.expected)) : input;
        const QString saved = SavedText(*notes);
        EXPECT_EQ(saved, expected);
        // What was written reads again to the same file.
        EXPECT_EQ(SavedText(*Loaded(saved)), expected);
    }
}

TEST_F(QMNotesFileTest, ANoteReadsItsValuesAsWritten)
{
    const QMNotePtr note =
        Read(QStringLiteral("<Note id=\"12\" SpreadIdx=\"2\" left=\"100.75\" top=\"-3.5\" right=\"170.2\" "
                            "bottom=\"120.9\" Red=\"255\" Green=\"233\" Blue=\"22\">a \\u0041 b</Note>"));
    EXPECT_EQ(note->cp_ID(), 12);
    EXPECT_EQ(note->cp_SpreadIdx(), 2);
    // The note itself keeps the fractions it reads. They are dropped only on writing, as the
    // random round trip below shows.
    modeltest::ExpectNear({note->cp_Bounds()->GetLeft(), note->cp_Bounds()->GetTop(),
                           note->cp_Bounds()->GetRight(), note->cp_Bounds()->GetBottom()},
                          {100.75, -3.5, 170.2, 120.9});
    // 0xFF, 0xE9 and 0x16 are the 255, 233 and 22 of the three attributes, so this also checks the
    // order of the channels.
    EXPECT_EQ(note->cp_Color(), Color::FromPacked(0xFFE916));
    EXPECT_EQ(note->cp_Text(), QStringLiteral("a \\u0041 b")) << "read as written";
    EXPECT_FALSE(note->IsKeptAsRead());
    ASSERT_TRUE(note->cp_Preview());
    EXPECT_EQ(note->cp_Preview()->cp_Text(), note->cp_Text());
    EXPECT_EQ(note->cp_Preview()->cp_SpreadID(), QStringLiteral("uc0"));

    // Another element is not read; a new note waits for its ID.
    const QMNotePtr other = Read(QStringLiteral("<Comment id=\"3\" SpreadIdx=\"1\">x</Comment>"));
    EXPECT_EQ(other->cp_ID(), -1);
    EXPECT_TRUE(other->cp_Text().isEmpty());
    const QMNotePtr fresh = QMNote::New(1, Spreads());
    EXPECT_EQ(fresh->cp_ID(), -1);
    EXPECT_EQ(fresh->cp_SpreadIdx(), 1);
    // The bounds of a new note stay at -1, although it has a box with a place of its own: they are
    // filled when StorePreview takes them from the box.
    modeltest::ExpectNear({fresh->cp_Bounds()->GetLeft(), fresh->cp_Bounds()->GetRight()}, {-1, -1});
}

TEST_F(QMNotesFileTest, WhatANoteHoldsBesidesItsRecord)
{
    const QMNotePtr note =
        Read(QStringLiteral("<Note id=\"1\" SpreadIdx=\"1\" left=\"0\" top=\"0\" right=\"50\" "
                            "bottom=\"50\">123456789012345678901</Note>"));
    struct Case
    {
        QString text;
        QString printed;
    };
    // The limit is 20 signs: 21 are cut to 20 and get three dots, exactly 20 stay as they are, and
    // an empty text gives an empty string.
    for (const Case& c : std::vector<Case>{{"123456789012345678901", "12345678901234567890..."},
                                           {"12345678901234567890", "12345678901234567890"},
                                           {"", ""}}) {
        // Only the text of the box is changed, so the printed form must come from the box and not
        // from the note's own text, which still has its 21 signs.
        note->cp_Preview()->cp_Text(c.text);
        EXPECT_EQ(note->ToString(), c.printed);
    }
    // Without a box the printed form falls back to a fixed word. The note stays without one until
    // GenPreview below, which the first validity check relies on.
    note->cp_Preview(nullptr);
    EXPECT_EQ(note->ToString(), QStringLiteral("Note"));

    VizuModule_Log::TestCapture log;
    EXPECT_TRUE(note->Attrib(QStringLiteral("left")).ToText().isEmpty());
    note->Attrib(QStringLiteral("left"), Variant(5));
    EXPECT_TRUE(note->Attrib(QStringLiteral("left")).ToText().isEmpty());
    // False even for the note itself, so Equals can't be used to find or compare notes; these
    // tests compare the single values.
    EXPECT_FALSE(note->Equals(note));
    EXPECT_EQ(log.Messages(e_Level::Error), (QStringList{"QMNote.Attrib : Invalid QMNote attribute: left",
                                                         "QMNote.Attrib : Invalid QMNote attribute: left"}));

    // Validity: a box and a spread index of at least 0; ID and bounds do not count.
    log.Clear();
    EXPECT_FALSE(note->IsValid());
    note->GenPreview(Spreads()->GetSpreadByIdx(1));
    EXPECT_TRUE(note->IsValid());
    note->cp_SpreadIdx(-1);
    EXPECT_FALSE(note->IsValid());
    // All levels are asked for, so the valid check in between, and making the box anew, must not
    // have logged anything.
    EXPECT_EQ(log.Messages(), (QStringList{"QMNote.IsValid : Note Preview Is nil.",
                                           "QMNote.IsValid : Note Spread Idx isn't positive."}));
}

TEST_F(QMNotesFileTest, AnInvalidNoteIsLeftOutOfTheFile)
{
    ASSERT_TRUE(Notes()->Load(Fixture(QStringLiteral("valid.xml"))));
    // The index is spoiled after the load, on a note that was read with a good one. A note whose
    // file already holds -1 is kept as read and written back, as the table's case with
    // badspread.xml shows.
    std::dynamic_pointer_cast<QMNote>(Notes()->GetDataByID(0))->cp_SpreadIdx(-1);
    VizuModule_Log::TestCapture log;
    const QString saved = SavedText(*Notes());
    EXPECT_FALSE(saved.contains(QStringLiteral("Check this")));
    EXPECT_TRUE(saved.contains(QStringLiteral("On the right page")));
    EXPECT_TRUE(
        log.Contains(e_Level::Warning, QStringLiteral("QMNote.IsValid : Note Spread Idx isn't positive.")));
}

TEST_F(QMNotesFileTest, NodesTheNotesDoNotReadStayAfterTheNoteBeforeThem)
{
    ASSERT_TRUE(Notes()->Load(Fixture(QStringLiteral("other.xml"))));
    // The first note goes, a new one comes: the comment and the other child
    // keep their places, the new note follows the file's notes.
    Notes()->SelectCurrentByID(0);
    // Removes whichever note is current, and none is after a load, so the selection by ID has to
    // come first.
    Notes()->RemoveCurrent();
    AddNew(1);
    const QString saved = SavedText(*Notes());
    const qsizetype comment = saved.indexOf(QStringLiteral("<!-- placed by hand -->"));
    const qsizetype other = saved.indexOf(QStringLiteral("<Comment author=\"Ann\">Not a note</Comment>"));
    const qsizetype second = saved.indexOf(QStringLiteral(">Second</Note>"));
    const qsizetype added = saved.indexOf(QStringLiteral(">New note...</Note>"));
    EXPECT_TRUE(saved.contains(QStringLiteral("<Notes Version=\"2\">")));
    EXPECT_FALSE(saved.contains(QStringLiteral("First")));
    // indexOf gives -1 for a text that is not found. As the first position must be above 0 and
    // each next one larger, the chain also proves that all four are present.
    EXPECT_TRUE(comment > 0 && comment < other && other < second && second < added) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\n\t<Comment"))) << "on a line of its own";
}

// Random notes, with fractions, signs and texts of markup, escapes and line
// breaks, are written, read and written again to the same text, each note
// read back with the values it was written with.
TEST_F(QMNotesFileTest, RandomNotesRoundTrip)
{
    const QString characters = QStringLiteral("ab <>&\"'\\u00e9\n\tÄ€");
    // Fixed seeds give the same notes on each run, and the trace names the seed that failed.
    for (const quint32 seed : {1u, 7u, 61u, 2024u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        // The upper end is left out: number(0, 256) gives 0 to 255, and number(1, 12) gives 1 to
        // 11 notes. high must be above low.
        const auto number = [&random](int low, int high) {
            return low + static_cast<int>(random.bounded(high - low));
        };
        QString file = QStringLiteral("<Notes>");
        struct Written
        {
            int id, spread, left, top, right, bottom;
            Color colour;
            QString text;
        };
        std::vector<Written> written;
        const int count = number(1, 12);
        for (int i = 0; i < count; ++i) {
            Written w;
            // Each note draws from its own three numbers, 0 to 2, then 3 to 5 and so on. No ID is
            // taken twice, so none is replaced by a fresh one and the IDs can be compared at the
            // end.
            w.id = i * 3 + number(0, 3);
            w.spread = number(0, 3);
            w.left = number(-50, 900);
            w.top = number(-50, 700);
            w.right = w.left + number(1, 300);
            w.bottom = w.top + number(1, 300);
            w.colour = Color::FromRGB(number(0, 256), number(0, 256), number(0, 256));
            for (int n = number(0, 30); n > 0; --n)
                w.text += characters.at(number(0, static_cast<int>(characters.size())));
            written.push_back(w);
            // Fractions below the next whole point are dropped on the way.
            const auto edge = [&number](int value) {
                // The fraction of 0 to 0.99 points away from zero, so cutting it off gives the
                // whole number back: -3 becomes -3.4 and must return as -3, where rounding down
                // would give -4. The largest edge, 1198.99, just fits the six digits
                // QString::number writes by default.
                return QString::number(value + (value < 0 ? -1 : 1) * number(0, 100) / 100.0);
            };
            const auto doc = XmlDocument::Create();
            XmlNode element = doc->CreateElement(QStringLiteral("Note"));
            element.SetAttribute(QStringLiteral("id"), QString::number(w.id));
            element.SetAttribute(QStringLiteral("SpreadIdx"), QString::number(w.spread));
            element.SetAttribute(QStringLiteral("left"), edge(w.left));
            element.SetAttribute(QStringLiteral("top"), edge(w.top));
            element.SetAttribute(QStringLiteral("right"), edge(w.right));
            element.SetAttribute(QStringLiteral("bottom"), edge(w.bottom));
            element.SetAttribute(QStringLiteral("Red"), QString::number(w.colour.Red()));
            element.SetAttribute(QStringLiteral("Green"), QString::number(w.colour.Green()));
            element.SetAttribute(QStringLiteral("Blue"), QString::number(w.colour.Blue()));
            // Built as a text node so that markup signs are escaped in the file. An empty text
            // leaves the element without a child, which must read back as an empty text.
            if (!w.text.isEmpty()) element.AppendChild(doc->CreateTextNode(w.text));
            file += QStringLiteral("\n\t") + element.ToString();
        }
        file += QStringLiteral("\n</Notes>");

        const auto first = Loaded(file);
        const QString saved = SavedText(*first);
        const auto second = Loaded(saved);
        // The first save is compared with the second, not with the generated file, whose fractions
        // are already gone from the first save.
        EXPECT_EQ(SavedText(*second), saved);
        // GetDataBound is the highest index, hence the 1 added. A missing note must end the test
        // here, before the loop asks for it by index.
        ASSERT_EQ(second->GetDataBound() + 1, count);
        for (int i = 0; i < count; ++i) {
            const Written& w = written[static_cast<size_t>(i)];
            // The notes keep the order of the file, so index i in the collection is entry i of the
            // written values.
            const auto note = std::dynamic_pointer_cast<QMNote>(second->GetDataByIdx(i));
            ASSERT_TRUE(note);
            EXPECT_EQ(note->cp_ID(), w.id);
            EXPECT_EQ(note->cp_SpreadIdx(), w.spread);
            modeltest::ExpectNear({note->cp_Bounds()->GetLeft(), note->cp_Bounds()->GetTop(),
                                   note->cp_Bounds()->GetRight(), note->cp_Bounds()->GetBottom()},
                                  {double(w.left), double(w.top), double(w.right), double(w.bottom)});
            EXPECT_EQ(note->cp_Color(), w.colour);
            EXPECT_EQ(note->cp_Text(), w.text);
        }
    }
}
