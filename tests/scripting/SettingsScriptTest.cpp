// The user-interaction level, settings and default style functions run in the
// layout host: round trips of each getter and setter, refused values, and the
// styles at the head of a document's collections.
#include "DocumentRunSupport.h"

#include <vector>

namespace {

// The package entry that holds the view preferences. The units test reads it straight from the
// saved files, so the getters under test are not the only witness.
const QString kPreferences = QStringLiteral("Resources/Preferences.xml");

// Adds nothing to its base. It only gives these tests a suite name of their own, and every helper
// they call comes from DocumentRunTest and the classes above it.
class SettingsScriptTest : public qmtest::DocumentRunTest
{
};

// The comparisons are made inside the script, so what comes back is true or false and not the
// host's text for an enumerator. The last of the three also needs the host to start at
// INTERACT_WITH_ALL, because it compares the restored level with that value.
TEST_F(SettingsScriptTest, InteractionLevelRoundTrip)
{
    // INTERACT_WITH_ALERTS is set in between without a check of its own. It makes the second
    // NEVER_INTERACT replace a different level, where otherwise the level could simply be left
    // over from the first call.
    EXPECT_EQ(Value(QStringLiteral("var levels = [];\n"
                                   "var kept = %GetUILevel%();\n"
                                   "%SetUILevel%(UserInteractionLevels.NEVER_INTERACT);\n"
                                   "levels.push(%GetUILevel%() == UserInteractionLevels.NEVER_INTERACT);\n"
                                   "%SetUILevel%(UserInteractionLevels.INTERACT_WITH_ALERTS);\n"
                                   "%SetUILevel%(UserInteractionLevels.NEVER_INTERACT);\n"
                                   "levels.push(%GetUILevel%() == UserInteractionLevels.NEVER_INTERACT);\n"
                                   "%SetUILevel%(kept);\n"
                                   "levels.push(%GetUILevel%() == UserInteractionLevels.INTERACT_WITH_ALL);\n"
                                   "levels.join(\"|\");")),
              QStringLiteral("true|true|true"));
    EXPECT_TRUE(TakeReports().isEmpty());
}

// The level is set in one run and read in later ones, so the test relies on the host keeping it
// between scripts. NEVER_INTERACT differs from the level the round trip test starts from, so a
// refused value that reset the level would show.
TEST_F(SettingsScriptTest, SetUILevelReportsARefusedValueAndKeepsTheLevel)
{
    Value(QStringLiteral("%SetUILevel%(UserInteractionLevels.NEVER_INTERACT);"));
    // Each entry is script source, not a value: 42 is a number, and the quoted one is a string
    // that merely spells an enumerator's name and must still be refused.
    for (const char* value : {"42", "\"NEVER_INTERACT\"", "undefined", "null"}) {
        // arg() fills only the numbered marker. The function names between percent signs have no
        // digit after the sign and pass through unchanged.
        EXPECT_EQ(Value(QStringLiteral("%SetUILevel%(%1);\n"
                                       "%GetUILevel%() == UserInteractionLevels.NEVER_INTERACT;")
                            .arg(QString::fromUtf8(value))),
                  QStringLiteral("true"))
            << value;
        // The report shows the value as text, without the quotes of the script literal:
        // "NEVER_INTERACT" in quotes is reported as plain NEVER_INTERACT.
        const QString shown = QString::fromUtf8(value).remove(QLatin1Char('"'));
        EXPECT_EQ(
            TakeReports(),
            QStringList{QStringLiteral("-10000;;SetUILevel : Couldn't set user interaction level to: %1;;0")
                            .arg(shown)})
            << value;
    }
    // A missing argument is undefined inside the function, so the report has to be the same as for
    // an explicit undefined.
    EXPECT_EQ(
        Value(QStringLiteral("%SetUILevel%(); %GetUILevel%() == UserInteractionLevels.NEVER_INTERACT;")),
        QStringLiteral("true"));
    EXPECT_EQ(TakeReports(),
              QStringList{QStringLiteral(
                  "-10000;;SetUILevel : Couldn't set user interaction level to: undefined;;0")});
}

// The script reads the settings, changes them and saves, then writes back what the getters
// returned and saves again. That gives two packages to compare with the first one.
TEST_F(SettingsScriptTest, UnitsAndRulerOriginRoundTripThroughThePackage)
{
    Package(QStringLiteral("units.indd"));
    // The two axes start with different units, so getters that mixed up horizontal and vertical
    // would fail. The setter gets MeasurementUnits.points and the check compares with POINTS,
    // which also shows that both spellings mean the same value.
    EXPECT_EQ(
        Value(QStringLiteral("var doc = app.open(File(dir + \"units.indd\"), false);\n"
                             "var h = %GetMeasurementUnitsHorizontal%(doc);\n"
                             "var v = %GetMeasurementUnitsVertical%(doc);\n"
                             "var o = %GetRulerOrigin%(doc);\n"
                             "var seen = [h == MeasurementUnits.MILLIMETERS, v == MeasurementUnits.PICAS,\n"
                             "            o == RulerOrigin.PAGE_ORIGIN];\n"
                             "%SetMeasurementUnits%(doc, MeasurementUnits.points, MeasurementUnits.points);\n"
                             "%SetRulerOrigin%(doc, RulerOrigin.SPREAD_ORIGIN);\n"
                             "seen.push(%GetMeasurementUnitsHorizontal%(doc) == MeasurementUnits.POINTS,\n"
                             "          %GetMeasurementUnitsVertical%(doc) == MeasurementUnits.POINTS,\n"
                             "          %GetRulerOrigin%(doc) == RulerOrigin.SPREAD_ORIGIN);\n"
                             "doc.save(File(dir + \"points.indd\"));\n"
                             "%SetMeasurementUnits%(doc, h, v);\n"
                             "%SetRulerOrigin%(doc, o);\n"
                             "doc.save(File(dir + \"restored.indd\"));\n"
                             "seen.join(\"|\");")),
        QStringLiteral("true|true|true|true|true|true"));
    EXPECT_TRUE(TakeReports().isEmpty());

    // Both readers agree: the package keeps the values the scripts set.
    const QByteArray points = qmtest::PackageEntryBytes(Path(QStringLiteral("points.indd")), kPreferences);
    for (const char* attribute : {"HorizontalMeasurementUnits=\"Points\"",
                                  "VerticalMeasurementUnits=\"Points\"", "RulerOrigin=\"SpreadOrigin\""})
        EXPECT_TRUE(points.contains(attribute)) << attribute;
    // The whole entry is compared byte for byte. Values returned by the getters must therefore be
    // good input for the setters, and setting them may not disturb any other preference.
    EXPECT_EQ(qmtest::PackageEntryBytes(Path(QStringLiteral("restored.indd")), kPreferences),
              qmtest::PackageEntryBytes(Path(QStringLiteral("units.indd")), kPreferences));
    // Opening the saved file again shows that the origin is read back from the package and was not
    // just remembered by the open document.
    EXPECT_EQ(Value(QStringLiteral("var again = app.open(File(dir + \"points.indd\"));\n"
                                   "%GetRulerOrigin%(again) == RulerOrigin.spreadOrigin;")),
              QStringLiteral("true"));
}

// A setter stops at the first value the host refuses but keeps what it set before. With "cm" as
// the vertical unit the horizontal one is already points, giving true|false|false. With 7 as the
// horizontal unit the vertical one is never tried, giving false|false|false.
TEST_F(SettingsScriptTest, ARefusedSettingIsReportedOnceAndStopsTheSetter)
{
    Package(QStringLiteral("units.indd"));
    struct Case
    {
        const char* call;
        const char* after; // horizontal|vertical|origin as millimetres, picas, page origin or changed
        // The message without the warning code and the ending. A %1 in it stands for the host's
        // text of MeasurementUnits.POINTS.
        const char* report;
    };
    const std::vector<Case> cases{
        {"%SetMeasurementUnits%(doc, 7, MeasurementUnits.POINTS)", "false|false|false",
         "SetMeasurementUnits : Couldn't set measurement units to: (horizontal=7, vertical=%1)"},
        {"%SetMeasurementUnits%(doc, MeasurementUnits.POINTS, \"cm\")", "true|false|false",
         "SetMeasurementUnits : Couldn't set measurement units to: (horizontal=%1, vertical=cm)"},
        {"%SetRulerOrigin%(doc, MeasurementUnits.POINTS)", "false|false|false",
         "SetRulerOrigin : Couldn't set ruler origin to: %1"},
        {"%SetRulerOrigin%(doc)", "false|false|false",
         "SetRulerOrigin : Couldn't set ruler origin to: undefined"},
    };
    // Asked from the host, so the expected reports don't depend on how it prints an enumerator.
    const QString points = Value(QStringLiteral("String(MeasurementUnits.POINTS);"));
    for (const Case& c : cases) {
        // Each case has to start from the units stored in the file, and the second case leaves a
        // changed document open. The document of the last case stays open after the loop, and the
        // closing check uses it as app.documents[0].
        CloseAll();
        // The result is read from viewPreferences directly, so a wrong getter can't hide a wrong
        // setter.
        EXPECT_EQ(Value(QStringLiteral("var doc = app.open(File(dir + \"units.indd\"));\n") +
                        QString::fromUtf8(c.call) +
                        QStringLiteral(";\n"
                                       "var p = doc.viewPreferences;\n"
                                       "[p.horizontalMeasurementUnits != MeasurementUnits.MILLIMETERS,\n"
                                       " p.verticalMeasurementUnits != MeasurementUnits.PICAS,\n"
                                       " p.rulerOrigin != RulerOrigin.PAGE_ORIGIN].join(\"|\");")),
                  QString::fromUtf8(c.after))
            << c.call;
        // Comparing the whole list also proves that there is just one report for each refused
        // call.
        EXPECT_EQ(TakeReports(),
                  QStringList{QStringLiteral("-10000;;") +
                              QString::fromUtf8(c.report).replace(QStringLiteral("%1"), points) +
                              QStringLiteral(";;0")})
            << c.call;
    }
    // The getters catch nothing: a closed document's error reaches the script.
    EXPECT_TRUE(ErrorReachingTheScript(QStringLiteral("var doc = app.documents[0];\n"
                                                      "doc.close(SaveOptions.NO);\n"
                                                      "%GetRulerOrigin%(doc);"))
                    .contains(QStringLiteral("Invalid object")));
}

TEST_F(SettingsScriptTest, ScriptVersionAndItsGlobal)
{
    const QString constants = VizuModule_Extendscript::GetScriptConstants();
    // The global's name as the library writes it into scripts, put in place of VERSION below.
    const QString global =
        VizuModule_Extendscript::GetExtendscriptTitle(QStringLiteral("g_indesignScriptVersion"));
    // Not const, because replace() edits it in place. The replacement is case-sensitive, so the
    // "Version" inside the function names is left alone.
    QString lines = QStringLiteral("var seen = [%GetScriptVersion%(), VERSION];\n"
                                   "%SetScriptVersion%(\"6.0\");\n"
                                   "seen.push(%GetScriptVersion%(), VERSION);\n"
                                   "%SetScriptVersion%(99);\n"
                                   "seen.push(%GetScriptVersion%(), VERSION);\n"
                                   "%SetScriptVersionToAppVersion%();\n"
                                   "seen.push(%GetScriptVersion%(), VERSION);\n"
                                   "seen.join(\"|\");");
    // The pairs are the getter's value and the global. After "6.0" the host answers 6 while the
    // global keeps the text 6.0. The refused 99 changes neither, and the application's version
    // brings both back to 7.
    EXPECT_EQ(Value(constants + lines.replace(QStringLiteral("VERSION"), global)),
              QStringLiteral("7|7|6|6.0|6|6.0|7|7"));
    EXPECT_EQ(TakeReports(), QStringList{"-10000;;SetScriptVersion : Couldn't set script version to: 99;;0"});
}

// Restoring proves something only if redraw was on at the start, so the first value is part of the
// expectation.
TEST_F(SettingsScriptTest, RedrawRoundTrip)
{
    EXPECT_EQ(Value(QStringLiteral("var kept = %IsRedrawEnabled%();\n"
                                   "%EnableRedraw%(false);\n"
                                   "var off = %IsRedrawEnabled%();\n"
                                   "%EnableRedraw%(kept);\n"
                                   "[kept, off, %IsRedrawEnabled%()].join(\"|\");")),
              QStringLiteral("true|false|true"));
}

TEST_F(SettingsScriptTest, DefaultStylesAreTheFirstOfEachCollection)
{
    Package(QStringLiteral("styles.indd"));
    EXPECT_EQ(Value(QStringLiteral("var doc = app.open(File(dir + \"styles.indd\"), false);\n"
                                   "%GetDefaultCharacterStyle%(doc).name + \"|\" + "
                                   "%GetDefaultParagraphStyle%(doc).name;")),
              QStringLiteral("[No character style]|[No paragraph style]"));
    EXPECT_TRUE(TakeReports().isEmpty());

    struct Case
    {
        // Script source for the argument. An empty text calls the function without one.
        const char* document;
        const char* label; // of the failed check, with its ending
    };
    // The cases fail one step later each time: the document, then its style collection, then the
    // style. Small script objects whose item() returns nothing useful stand in for a document,
    // which reaches the last step without a real file.
    const std::vector<Case> cases{
        {"null", "Document is null."},
        {"", "Document is null."},
        {"NothingEnum.nothing", "Document is NothingEnum.nothing."},
        {"{}", "%1 Styles is null."},
        {"{ characterStyles: { item: function () { return null; } },"
         " paragraphStyles: { item: function () { return null; } } }",
         "Default %1 Style is null."},
        {"{ characterStyles: { item: function () { return NothingEnum.nothing; } },"
         " paragraphStyles: { item: function () { return NothingEnum.nothing; } } }",
         "Default %1 Style is NothingEnum.nothing."},
    };
    for (const char* kind : {"Character", "Paragraph"}) {
        for (const Case& c : cases) {
            const QString function = QStringLiteral("GetDefault%1Style").arg(QString::fromLatin1(kind));
            // The first percent sign and the one after %1 belong to the function marker: with
            // GetDefaultCharacterStyle and null the text becomes
            // String(%GetDefaultCharacterStyle%(null)).
            EXPECT_EQ(Value(QStringLiteral("String(%%1%(%2));").arg(function, QString::fromUtf8(c.document))),
                      QStringLiteral("null"))
                << kind << " " << c.document;
            // The label's own %1 is filled first, since arg() with several texts doesn't look for
            // markers inside the texts it inserts. "Default %1 Style is null." becomes "Default
            // Character Style is null."
            EXPECT_EQ(TakeReports(),
                      QStringList{QStringLiteral("-10000;;%1 : %2;;0")
                                      .arg(function, QString::fromUtf8(c.label).replace(
                                                         QStringLiteral("%1"), QString::fromLatin1(kind)))})
                << kind << " " << c.document;
        }
    }
}

} // namespace
