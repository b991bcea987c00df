// Pages, spreads, master spreads and sections of the layout host's documents
// as scripts see them: ids from the pages' Self ids, names numbered by their
// sections, spreads and pages added at the end, applied masters and page
// shuffling, on a package of our own and on the real sample packages.
#include "InProcessHost.h"
#include "tests/common/Es3Script.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/TestPaths.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <vector>

using layouthost::ScriptResult;

namespace {

class PageObjectTest : public qmtest::InProcessHostTest
{
protected:
    PageObjectTest() : InProcessHostTest(QStringLiteral("pages"), QStringLiteral("pages")) {}

    // A failed assertion in SetUp keeps gtest from running the test body, so no test goes on to
    // open a package that was not written.
    void SetUp() override { ASSERT_TRUE(qmtest::WriteLayoutPackage(Path(QStringLiteral("layout.indd")))); }

    // Opens the layout package as "d".
    QString RunOnLayout(const QString& script)
    {
        // The helpers and the opening line come first, so the last expression of the given script
        // is still the one whose value comes back. Each call opens the file again and rebinds d.
        // The scripts reach the file through dir, which therefore has to be the folder that Path()
        // writes to.
        return Run(qmtest::Es3Helpers() +
                   QStringLiteral("var d = app.open(File(dir + \"layout.indd\"), false);\n") + script);
    }
};

TEST_F(PageObjectTest, PagesSpreadsAndMastersOfTheDocument)
{
    struct Case
    {
        const char* expression;
        const char* value;
    };
    // An id is the hex number in the page's Self id: uc1 gives 193 and uc2 gives 194. One page in
    // the first spread and two in the second make three; the master spread's pages are not
    // counted. The cases with === expect the same object whichever collection it is reached
    // through, and itemByName gives null for a name that does not exist.
    const std::vector<Case> cases{
        {"[d.pages.length, d.pages.count(), d.spreads.length, d.masterSpreads.count()].join()", "3,3,2,1"},
        {"t_map(d.pages.everyItem().getElements(), function (p) { return p.id; }).join()", "177,193,194"},
        {"t_map(d.pages.everyItem().getElements(), function (p) { return p.name; }).join()", "1,2,v"},
        {"t_map(d.spreads.item(1).pages.everyItem().getElements(), function (p) { return p.id; }).join()",
         "193,194"},
        {"d.masterSpreads.item(0).name + ' ' + d.masterSpreads.itemByName('A-Master').id", "A-Master 160"},
        {"t_map(d.masterSpreads.item(0).pages.everyItem().getElements(), function (p) { return p.id + "
         "p.name; })"
         ".join()",
         "161A,162A"},
        {"d.masterSpreads.itemByName('B-Master') === null", "true"},
        {"d.pages[2] === d.spreads[1].pages.item(1) && d.pages.item('v') === d.pages[2]", "true"},
        {"d.pages[0].appliedMaster === d.masterSpreads[0] && d.spreads[1].appliedMaster === "
         "d.masterSpreads[0]",
         "true"},
        {"d.masterSpreads[0].pages[0].appliedMaster === null && d.masterSpreads[0].pages[0].appliedSection"
         " === null",
         "true"},
        {"d.spreads[0].allowPageShuffle", "true"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunOnLayout(QString::fromUtf8(c.expression)), QString::fromUtf8(c.value)) << c.expression;
}

TEST_F(PageObjectTest, SectionsOfThePages)
{
    // The second and third pages share a spread but not a section, so the section has to be found
    // per page. The names of these pages are 1, 2 and v, without the prefix, even though
    // includeSectionPrefix is true for them.
    EXPECT_EQ(RunOnLayout(QStringLiteral(
                  "t_map(d.pages.everyItem().getElements(), function (p) {\n"
                  "  var s = p.appliedSection;\n"
                  "  return [s.name, s.sectionPrefix, s.includeSectionPrefix].join('/');\n"
                  "}).join(' ') + ' ' + (d.pages[0].appliedSection === d.pages[1].appliedSection);")),
              QStringLiteral("Intro/In/true Intro/In/true PartB/B/true true"));
}

TEST_F(PageObjectTest, MisuseRaises)
{
    // Leaves d and s behind as globals. The cases below go through Fail, which opens nothing
    // itself, so they all work on this one document.
    RunOnLayout(QStringLiteral("var s = d.spreads[0];"));
    struct Case
    {
        const char* script;
        const char* error;
    };
    // With three pages, index 2 is the last valid one and 3 the first beyond it. A string given to
    // spreads.item is refused as a name, even '1', and is not turned into an index.
    const std::vector<Case> cases{
        {"d.pages[3].id", "no page at index 3"},
        {"d.pages.item('x').id", "no page named"},
        {"d.spreads.item('1').id", "not named"},
        {"d.spreads.add(LocationOptions.AT_BEGINNING)", "AT_END"},
        {"d.masterSpreads[0].pages.add()", "add"},
        {"s.appliedMaster = d.pages[0]", "Invalid value for set property 'appliedMaster'"},
    };
    for (const Case& c : cases) {
        const QString error = Fail(QString::fromUtf8(c.script));
        // Only a part of each message is compared, so the wording around it can change without
        // breaking the test.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.script << ": " << error.toStdString();
    }
    // The close has to follow the cases above, which need d open. The spread in s was fetched
    // before the close and must fail just as d does, not answer from what it read earlier.
    Run(QStringLiteral("d.close(SaveOptions.NO);"));
    for (const char* use :
         {"d.pages.length", "s.pages.length", "s.allowPageShuffle", "d.masterSpreads.count()"})
        EXPECT_TRUE(Fail(QString::fromUtf8(use)).contains(QStringLiteral("Invalid object"))) << use;
}

TEST_F(PageObjectTest, AddedSpreadsAndPagesContinueTheLastSectionWithFreshIds)
{
    // The new spread s brings page vi, the page added to it is vii, and t brings viii: 3 + 2 + 1 =
    // 6 pages. Two spreads and three pages make five new ids, so t_distinct returns 5 only if none
    // is repeated. It can stand below its use because function declarations are hoisted, and since
    // a declaration yields no value, the joined text remains the script's result.
    EXPECT_EQ(RunOnLayout(QStringLiteral(
                  "var s = d.spreads.add(LocationOptions.AT_END);\n"
                  "var first = [d.modified, d.spreads.length, s === d.spreads[2], s.pages.length, "
                  "s.pages[0].name,\n"
                  "             s.pages[0].appliedSection.name, s.pages[0].id > 0x310];\n"
                  "s.allowPageShuffle = false;\n"
                  "var added = s.pages.add(LocationOptions.AT_END);\n"
                  "var t = d.spreads.add();\n"
                  "[first.join(), s.allowPageShuffle, s.pages.length, added.name, added === s.pages[1],\n"
                  " t.pages[0].name, d.pages.length,\n"
                  " t_distinct([s.id, s.pages[0].id, added.id, t.id, t.pages[0].id])].join('|');\n"
                  "function t_distinct(ids) {\n"
                  "  var seen = {}, count = 0;\n"
                  "  for (var i = 0; i < ids.length; i++) if (!seen['#' + ids[i]]) { seen['#' + ids[i]] = "
                  "true; ++count; }\n"
                  "  return count;\n"
                  "}")),
              QStringLiteral("true,3,true,1,vi,PartB,true|false|2|vii|true|viii|6|5"));
}

TEST_F(PageObjectTest, AppliedMastersAreSetAndTakenAway)
{
    // Both null and NothingEnum.nothing take the master away, and join() writes what is then read
    // back as empty text: the lone comma is the two cleared values, the gap between the last two
    // bars is page 0. Setting the master on a spread reaches each of its pages, while clearing it
    // on page 0 leaves page 1, in the next spread, as it was.
    EXPECT_EQ(RunOnLayout(QStringLiteral("var m = d.masterSpreads[0];\n"
                                         "var s = d.spreads.add(LocationOptions.AT_END);\n"
                                         "s.pages.add(LocationOptions.AT_END);\n"
                                         "s.appliedMaster = null;\n"
                                         "var cleared = [s.appliedMaster, s.pages[1].appliedMaster];\n"
                                         "s.appliedMaster = m;\n"
                                         "var set = [s.appliedMaster === m, s.pages[0].appliedMaster === m, "
                                         "s.pages[1].appliedMaster === m];\n"
                                         "d.pages[0].appliedMaster = NothingEnum.nothing;\n"
                                         "[cleared.join(), set.join(), d.pages[0].appliedMaster, "
                                         "d.pages[1].appliedMaster === m].join('|');")),
              QStringLiteral(",|true,true,true||true"));
    // A master spread of another document is refused.
    ASSERT_TRUE(qmtest::WriteLayoutPackage(Path(QStringLiteral("other.indd"))));
    // Both files are written by the same function, so the foreign master looks just like d's own.
    // The refusal has to rest on which document the master belongs to, not on its id or name.
    EXPECT_TRUE(Fail(QStringLiteral("var e = app.open(File(dir + \"other.indd\"), false);\n"
                                    "d.spreads[0].appliedMaster = e.masterSpreads[0];"))
                    .contains(QStringLiteral("Invalid value for set property 'appliedMaster'")));
}

TEST_F(PageObjectTest, WhatWasAddedIsSavedAndOpensAgain)
{
    // The ids are kept as text in a global, because the page objects can no longer be used once d
    // is closed.
    RunOnLayout(QStringLiteral("var s = d.spreads.add(LocationOptions.AT_END);\n"
                               "s.allowPageShuffle = false;\n"
                               "s.pages.add(LocationOptions.AT_END);\n"
                               "s.appliedMaster = d.masterSpreads[0];\n"
                               "var ids = [s.pages[0].id, s.pages[1].id].join();\n"
                               "d.save(File(dir + \"saved.indd\"));\n"
                               "d.close(SaveOptions.NO);"));
    // Declaring ids again without a value keeps what the earlier run stored in it, so the ids from
    // before the save can be compared with those read back. Three pages plus the two added make
    // five.
    EXPECT_EQ(
        Run(QStringLiteral("var ids;\n"
                           "var e = app.open(File(dir + \"saved.indd\"), false);\n"
                           "var s = e.spreads[2];\n"
                           "[e.pages.length, s.allowPageShuffle, s.appliedMaster === e.masterSpreads[0],\n"
                           " [s.pages[0].id, s.pages[1].id].join() === ids,\n"
                           " s.pages[1].name].join('|');")),
        QStringLiteral("5|false|true|true|vii"));
    // The section that the new pages continue counts them.
    const QByteArray designMap =
        qmtest::PackageEntryBytes(Path(QStringLiteral("saved.indd")), QStringLiteral("designmap.xml"));
    // The length of 3 stands for the pages v, vi and vii. The match is on raw text, so it also
    // needs Length to be written directly after Self.
    EXPECT_TRUE(designMap.contains("Self=\"u81\" Length=\"3\"")) << designMap.toStdString();
}

TEST_F(PageObjectTest, APageIdOfAnotherFormGetsANumberNoOtherPageHas)
{
    std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
    for (qmtest::PackageEntry& entry : entries) {
        // The quotes belong to the search text, so only a whole attribute value matches, and
        // references to the page change along with its Self id. Neither new value is a u followed
        // by hex digits: one is a word and the other has no digits at all.
        entry.bytes.replace("\"uc1\"", "\"pageTwo\"");
        entry.bytes.replace("\"uc2\"", "\"u\"");
    }
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("odd.indd")), entries));
    // Page 1 is asked twice to show that a number, once given, stays the same. Page 0 keeps its
    // readable Self id and so must still give 177, untouched by the numbers made up for its
    // neighbours.
    EXPECT_EQ(Run(QStringLiteral("var d = app.open(File(dir + \"odd.indd\"), false);\n"
                                 "var ids = [d.pages[1].id, d.pages[2].id, d.pages[1].id];\n"
                                 "var added = d.spreads.add().pages[0].id;\n"
                                 "[ids[0] === ids[2], ids[0] > 0x310, ids[1] > 0x310, ids[0] !== ids[1],\n"
                                 " added !== ids[0] && added !== ids[1], d.pages[0].id].join();")),
              QStringLiteral("true,true,true,true,true,177"));
}

// The ids of a package of many entries are read on several threads: a new
// spread's ids stand above the highest of them, wherever it is.
TEST_F(PageObjectTest, ASpreadAddedToAPackageOfManyEntriesGetsIdsAboveEveryOther)
{
    std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
    for (int i = 0; i < 400; ++i) {
        // The other entries count up in hex from u1 to u18f. The highest id is in the very last
        // entry and a large but lower one is in the middle, so a search that misses the end, or
        // merges the threads' results wrongly, ends up with too low a maximum.
        const QByteArray self = i == 399   ? "u7ffff0"
                                : i == 200 ? "uabcde"
                                           : "u" + QByteArray::number(i + 1, 16);
        entries.push_back(
            {QStringLiteral("XML/Extra%1.xml").arg(i), "<Extra><Item Self=\"" + self + "\"/></Extra>"});
    }
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("many.indd")), entries));
    EXPECT_EQ(Run(QStringLiteral("var d = app.open(File(dir + \"many.indd\"), false);\n"
                                 "var s = d.spreads.add();\n"
                                 "[s.id > 0x7ffff0, s.pages[0].id > 0x7ffff0].join();")),
              QStringLiteral("true,true"));
}

// A page asked for after other parts of the host added ids gets a number
// above theirs: what was read of the pages before does not hold it back.
TEST_F(PageObjectTest, APageIdOfAnotherFormAskedAfterFramesWereAddedIsAboveTheirs)
{
    std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
    for (qmtest::PackageEntry& entry : entries) {
        entry.bytes.replace("\"uc1\"", "\"pageTwo\"");
        entry.bytes.replace("\"uc2\"", "\"pageThree\"");
    }
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("odd.indd")), entries));
    // The order of these lines is the point of the test: page 1 gets its number before the frames
    // exist, page 2 only after them. If both pages were numbered at the first request, second
    // would fall below highest. The frames' numbers come from _self, with its first letter dropped
    // and the rest parsed as hex.
    EXPECT_EQ(
        Run(QStringLiteral("var d = app.open(File(dir + \"odd.indd\"), false);\n"
                           "var first = d.pages[1].id;\n"
                           "var frames = [d.spreads[0].textFrames.add(), d.spreads[0].textFrames.add()];\n"
                           "var highest = Math.max(parseInt(frames[0]._self.substring(1), 16),\n"
                           "                       parseInt(frames[1]._self.substring(1), 16));\n"
                           "var second = d.pages[2].id;\n"
                           "[highest > first, second > highest, d.pages[1].id === first].join();")),
        QStringLiteral("true,true,true"));
}

// The sample packages' own page names, as their sections number them, and
// ids as their Self ids tell.
TEST_F(PageObjectTest, SamplePagesKeepTheirNamesAndIds)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    // A missing sample folder skips the test, but a folder without any .idml package fails it, so
    // the loop cannot pass by having nothing to check.
    if (!samples.exists()) GTEST_SKIP() << "no sample packages at " << samples.path().toStdString();
    const QStringList packages = samples.entryList({QStringLiteral("*.idml")});
    ASSERT_FALSE(packages.isEmpty());
    for (const QString& name : packages) {
        const QString path = samples.filePath(name);
        QStringList expected;
        pugi::xml_document designMap;
        const QByteArray designBytes = qmtest::PackageEntryBytes(path, QStringLiteral("designmap.xml"));
        ASSERT_TRUE(designMap.load_buffer(designBytes.constData(), designBytes.size()));
        // The expected text is taken from the XML without the host's help, in the order in which
        // the design map lists the spreads and each spread its pages; d.pages must follow that
        // order. pugixml does not resolve namespaces, so the prefix is part of the element name
        // here.
        for (const pugi::xml_node spread : designMap.child("Document").children("idPkg:Spread")) {
            pugi::xml_document xml;
            const QByteArray bytes =
                qmtest::PackageEntryBytes(path, QString::fromUtf8(spread.attribute("src").value()));
            ASSERT_TRUE(xml.load_buffer(bytes.constData(), bytes.size()));
            // Dropping the first character leaves the hex digits: a Self of uc1 with the name 2
            // becomes 193:2, the same form the script below builds.
            for (const pugi::xml_node page : xml.child("idPkg:Spread").child("Spread").children("Page"))
                expected << QString::number(QString::fromUtf8(page.attribute("Self").value())
                                                .mid(1)
                                                .toULongLong(nullptr, 16)) +
                                QLatin1Char(':') + QString::fromUtf8(page.attribute("Name").value());
        }
        ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
        // The text is gathered in r before the close, since pages raise errors afterwards, and the
        // final r makes it the script's result.
        EXPECT_EQ(Run(qmtest::Es3Helpers() +
                      QStringLiteral("var d = app.open(File(\"%1\"), false);\n"
                                     "var r = t_map(d.pages.everyItem().getElements(), function (p) {\n"
                                     "  return p.id + ':' + p.name; }).join(' ');\n"
                                     "d.close(SaveOptions.NO); r;")
                          .arg(path)),
                  expected.join(QLatin1Char(' ')))
            << name.toStdString();
    }
}

} // namespace
