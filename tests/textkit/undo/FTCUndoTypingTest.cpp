#include "library/files/VizuModule_Log.h"
#include "UndoTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FTCUndoTypingTest : public kittest::UndoFixture
{
protected:
    FTCUndoTypingTest() { Open(); }

    std::shared_ptr<FTCUndoTyping> Typing(const QString& start)
    {
        return std::make_shared<FTCUndoTyping>(control.getUndoManager(), At(start));
    }
    // Keys as the manager hands them on: "a@2.5" a character typed at
    // (2, 5), "CR@0.1" a lone CR as text, "¶101@2.7" a line ending.
    void Keys(FTCUndoTyping& record, const QString& keys)
    {
        for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString verb = key.section(QLatin1Char('@'), 0, 0);
            const FTInsertionOffsetPtr position = At(key.section(QLatin1Char('@'), 1));
            if (verb.startsWith(QChar(0x00B6)))
                record.addKey(position, static_cast<IDML_Global::e_IDML_LineEndingType>(verb.mid(1).toInt()));
            else
                record.addKey(position, verb == QLatin1String("CR")   ? QStringLiteral("\r")
                                        : verb == QLatin1String("LF") ? QStringLiteral("\n")
                                                                      : verb);
        }
    }
};

TEST_F(FTCUndoTypingTest, KeysBecomeTextStretchesAndLineEndings)
{
    // In the descriptions t(2,5..2,7) is a stretch from the place of its first key to that of its
    // last, not to the caret after it; e101(0,2) is line ending 101 at 0,2. An open end, as in
    // t(0,0..), means a stretch without a key so far.
    struct Case
    {
        QString start;
        QString keys;
        QString typed;    // before finishing
        QString finished; // after finishing, once or twice
        bool undoableTyped;
        bool undoableFinished;
        bool logged;
    };
    const Case cases[] = {
        {QStringLiteral("2.5"), QStringLiteral("a@2.5 b@2.6 c@2.7"), QStringLiteral("Typing{t(2,5..2,7)}"),
         QStringLiteral("Typing{t(2,5..2,7)}"), true, true, false},
        // The stretch the record starts with goes when a line ending completes it.
        {QStringLiteral("0.0"), QStringLiteral("\u00B6101@0.0 \u00B6101@1.0 \u00B6101@2.0"),
         QStringLiteral("Typing{e101(0,0),e101(1,0),e101(2,0)}"),
         QStringLiteral("Typing{e101(0,0),e101(1,0),e101(2,0)}"), true, true, false},
        {QStringLiteral("0.0"), QStringLiteral("a@0.0 b@0.1 \u00B6101@0.2 c@1.0 d@1.1"),
         QStringLiteral("Typing{t(0,0..0,1),e101(0,2),t(1,0..1,1)}"),
         QStringLiteral("Typing{t(0,0..0,1),e101(0,2),t(1,0..1,1)}"), true, true, false},
        {QStringLiteral("0.0"), QStringLiteral("\u00B6101@0.0 c@1.0 d@1.1"),
         QStringLiteral("Typing{e101(0,0),t(1,0..1,1)}"), QStringLiteral("Typing{e101(0,0),t(1,0..1,1)}"),
         true, true, false},
        {QStringLiteral("1.0"), QStringLiteral("a@1.0 \u00B6100@1.1"),
         QStringLiteral("Typing{t(1,0..1,0),e100(1,1)}"), QStringLiteral("Typing{t(1,0..1,0),e100(1,1)}"),
         true, true, false},
        // Break kinds other than Return pass through.
        {QStringLiteral("0.3"), QStringLiteral("\u00B6104@0.3"), QStringLiteral("Typing{e104(0,3)}"),
         QStringLiteral("Typing{e104(0,3)}"), true, true, false},
        // Nothing typed: finishing leaves nothing to undo.
        {QStringLiteral("0.0"), QString(), QStringLiteral("Typing{t(0,0..)}"), QStringLiteral("Typing{}"),
         false, false, false},
        // A line ending given as text adds no item; the stretch's end still moves.
        {QStringLiteral("0.0"), QStringLiteral("a@0.0 CR@0.1"), QStringLiteral("Typing{t(0,0..0,1)}"),
         QStringLiteral("Typing{t(0,0..0,1)}"), true, true, true},
        {QStringLiteral("0.0"), QStringLiteral("LF@0.0"), QStringLiteral("Typing{t(0,0..0,0)}"),
         QStringLiteral("Typing{t(0,0..0,0)}"), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        // Made anew for each row, so that messages of an earlier row don't count.
        VizuModule_Log::TestCapture capture;
        const auto record = Typing(c.start);
        Keys(*record, c.keys);
        EXPECT_EQ(Describe(*record), c.typed);
        EXPECT_EQ(record->isUndoable(), c.undoableTyped);
        record->finish();
        EXPECT_EQ(Describe(*record), c.finished);
        // finish may be called twice; the second call must change nothing.
        record->finish();
        EXPECT_EQ(Describe(*record), c.finished);
        EXPECT_EQ(record->isUndoable(), c.undoableFinished);
        EXPECT_EQ(record->getUndoName(), QStringLiteral("Typing"));
        const QStringList expected =
            c.logged ? QStringList{QStringLiteral(
                           "FTCUndoTyping.addKey : Adding a line ending key as text isn't supported!")}
                     : QStringList{};
        EXPECT_EQ(capture.Messages(VizuModule_Log::e_Level::Error), expected);
    }
}

TEST_F(FTCUndoTypingTest, KeepsCopiesOfThePositionsItIsGiven)
{
    const FTInsertionOffsetPtr position = At(1, 2);
    FTCUndoTyping record(control.getUndoManager(), position);
    record.addKey(position, QStringLiteral("a"));
    // The same object is changed between and after the calls, and the caret is moved too. A record
    // that kept the pointer would show 2,3 in its items in place of 1,2 and 2,0.
    position->paragraph = 2;
    position->offset = 0;
    record.addKey(position, IDML_Global::e_IDML_LineEndingType::ParagraphBreak);
    position->offset = 3;
    document->setInsertionPoint(0, 1, false);

    EXPECT_EQ(Describe(record), QStringLiteral("Typing{t(1,2..1,2),e101(2,0)}"));
}

TEST_F(FTCUndoTypingTest, APositionIsRequired)
{
    EXPECT_THROW(FTCUndoTyping(control.getUndoManager(), nullptr), FTException);
    const auto record = Typing(QStringLiteral("0.0"));
    // A refused key must leave the record as it was: the stretch still starts at 0,0 and has no
    // end.
    EXPECT_THROW(record->addKey(nullptr, QStringLiteral("a")), FTException);
    EXPECT_THROW(record->addKey(nullptr, IDML_Global::e_IDML_LineEndingType::LineBreak), FTException);
    EXPECT_EQ(Describe(*record), QStringLiteral("Typing{t(0,0..)}"));
}

} // namespace
