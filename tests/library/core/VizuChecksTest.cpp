/*
 * Checks the guard functions that report a bad argument through the log and answer true or false:
 * object validity, dictionary keys, and number ranges. Small test classes stand in for real
 * objects and count the calls that reach them. A log capture shows whether a check spoke, at which
 * level and in which words. The Debug forms are given the same bad input and must let it pass
 * without a word.
 */
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"

#include <gtest/gtest.h>

using VizuModule_Log::e_Level;

namespace {

// One object behind several interfaces, Destructor coming from two of them.
class ValidThing : public VizuValidObj,
                   public VizuPrintObj,
                   public VizuDestroyableObj,
                   public VizuSessionInstanceObj
{
public:
    explicit ValidThing(bool valid) : m_valid(valid) {}
    // The counter shows whether a check asked the object at all, which the return value alone
    // can't tell.
    bool IsValid() override
    {
        ++isValidCalls;
        return m_valid;
    }
    QString ToString() override { return QStringLiteral("thing"); }
    // This one body overrides the Destructor of both interfaces, so the counter rises whichever of
    // them the call comes through.
    void Destructor() override { ++destructorCalls; }
    // This and the methods below do nothing; they are there because an abstract class can't be
    // instantiated.
    bool OpenFolderItem(const FolderItemPtr&) override { return false; }
    void Start() override {}
    void Quit() override {}
    bool CancelClose(bool) override { return false; }
    bool Started() override { return false; }

    int isValidCalls = 0;
    int destructorCalls = 0;

private:
    bool m_valid;
};

// An object that does not implement VizuValidObj, and so has no IsValid to be asked.
class PlainThing : public Object
{
};

} // namespace

TEST(VizuConstUtilValidObj, NilFailsWhateverTheFlag)
{
    for (const bool flag : {true, false}) {
        // Made anew for each flag, so each pass must produce exactly one line of its own.
        VizuModule_Log::TestCapture capture;
        EXPECT_FALSE(
            VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMSession.SetStartupScreenProgress"),
                                                 Variant(), QStringLiteral("Startup Screen"), flag));
        EXPECT_EQ(capture.Messages(e_Level::Error),
                  QStringList{QStringLiteral("QMSession.SetStartupScreenProgress : Startup Screen Is nil.")});
    }
}

// With the flag false it is enough that the object exists, and IsValid is not called; with it true
// IsValid is called once and its answer decides. The two failures have different words: "Is nil."
// for a missing object, "Is invalid." for one that says no.
TEST(VizuConstUtilValidObj, InvalidObjectFailsOnlyWhenAsked)
{
    auto thing = std::make_shared<ValidThing>(false);
    VizuModule_Log::TestCapture capture;
    EXPECT_TRUE(
        VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("A.B"), thing, QStringLiteral("Thing"), false));
    EXPECT_EQ(thing->isValidCalls, 0);
    EXPECT_TRUE(capture.Lines().empty());

    EXPECT_FALSE(
        VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("A.B"), thing, QStringLiteral("Thing"), true));
    EXPECT_EQ(thing->isValidCalls, 1);
    EXPECT_EQ(capture.Messages(e_Level::Error), QStringList{QStringLiteral("A.B : Thing Is invalid.")});
}

TEST(VizuConstUtilValidObj, ValuesWithoutTheInterfaceOnlyNeedToBeThere)
{
    VizuModule_Log::TestCapture capture;
    // Zero and an empty string are values and not nil, so they pass like the object without the
    // interface.
    const std::vector<Variant> values{Variant(std::make_shared<PlainThing>()), Variant(0), Variant(QString()),
                                      Variant(std::make_shared<ValidThing>(true))};
    for (const Variant& value : values)
        EXPECT_TRUE(
            VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("A.B"), value, QStringLiteral("V"), true));
    EXPECT_TRUE(capture.Lines().empty());
    // Nil, which CheckIsValid refuses, passes here and logs nothing.
    EXPECT_TRUE(VizuConstUtil_ValidObj::DebugCheckIsValid(QStringLiteral("A.B"), Variant(),
                                                          QStringLiteral("V"), true));
    EXPECT_TRUE(capture.Lines().empty());
}

// The check must not swallow an exception and turn it into false, or the caller would take a
// broken object for an invalid one.
TEST(VizuConstUtilValidObj, ExceptionFromIsValidReachesTheCaller)
{
    class Throwing : public VizuValidObj
    {
    public:
        bool IsValid() override { throw NilObjectException(QStringLiteral("inside")); }
    };
    EXPECT_THROW(VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("A.B"), std::make_shared<Throwing>(),
                                                      QStringLiteral("T"), true),
                 NilObjectException);
}

TEST(VizuInterfaces, OneObjectIsReachedThroughEachOfItsInterfaces)
{
    // Held as a plain Object, so each cast has to find the interface from the object's real type
    // at run time.
    const ObjectPtr object = std::make_shared<ValidThing>(true);
    ASSERT_TRUE(std::dynamic_pointer_cast<VizuPrintObj>(object));
    EXPECT_EQ(std::dynamic_pointer_cast<VizuPrintObj>(object)->ToString(), QStringLiteral("thing"));
    // One override serves the Destructor of both interfaces.
    std::dynamic_pointer_cast<VizuDestroyableObj>(object)->Destructor();
    std::dynamic_pointer_cast<VizuSessionInstanceObj>(object)->Destructor();
    EXPECT_EQ(std::dynamic_pointer_cast<ValidThing>(object)->destructorCalls, 2);
    // An interface the object lacks gives a null pointer, not an exception.
    EXPECT_FALSE(std::dynamic_pointer_cast<VizuXMLObj>(object));
}

TEST(VizuConstUtilDictionary, MissingKeyIsLoggedWithoutLabel)
{
    auto dictionary = std::make_shared<Dictionary>();
    dictionary->SetValue(QStringLiteral("Name"), 1);
    VizuModule_Log::TestCapture capture;
    // The dictionary holds "Name", so finding "NAME" shows that letter case does not matter for
    // string keys.
    EXPECT_TRUE(
        VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("A.B"), dictionary, QStringLiteral("NAME")));
    EXPECT_FALSE(
        VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("A.B"), dictionary, QStringLiteral("Path")));
    EXPECT_FALSE(VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("A.B"), dictionary, 12));
    EXPECT_FALSE(VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("A.B"), dictionary,
                                                        std::make_shared<PlainThing>()));
    // The lines come in call order, and the key that was found adds none. A number is written as
    // its digits, while an object used as a key has no text and gets the placeholder.
    EXPECT_EQ(capture.Messages(e_Level::Error),
              (QStringList{QStringLiteral("A.B : Dictionary does not have key: Path"),
                           QStringLiteral("A.B : Dictionary does not have key: 12"),
                           QStringLiteral("A.B : Dictionary does not have key: [NOT A STRING VALUE]")}));
}

// A nil dictionary is not treated as a missing key: the check raises and logs nothing. The Debug
// form doesn't raise and answers true.
TEST(VizuConstUtilDictionary, NilDictionaryRaisesAndDebugFormPasses)
{
    VizuModule_Log::TestCapture capture;
    EXPECT_THROW(
        VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("A.B"), DictionaryPtr(), QStringLiteral("k")),
        NilObjectException);
    EXPECT_TRUE(VizuConstUtil_Dictionary::DebugCheckDictKey(QStringLiteral("A.B"), DictionaryPtr(),
                                                            QStringLiteral("k")));
    EXPECT_TRUE(capture.Lines().empty());
}

// The sign is tested first, so -1 with a minimum of 5 gives only the "isn't positive" line. Zero
// passes as positive. A bound of -1 is switched off, as 0.5 with -1 and -1 shows, while a bound of
// 0 is real: 1 with a maximum of 0 is refused. The bounds belong to the range, so 3 passes between
// 3 and 3.
TEST(VizuConstUtilNumber, CheckPositiveNumber)
{
    struct Case
    {
        double value, minimum, maximum;
        bool result;
        QString warning;
    };
    const Case cases[] = {
        {-1, -1, -1, false, QStringLiteral("A.B : Width isn't positive.")},
        {-1, 5, 0, false, QStringLiteral("A.B : Width isn't positive.")},
        {0, 0, 0, true, {}},
        {0.5, -1, -1, true, {}},
        {3, 3, 3, true, {}},
        {4, 3, 3, false, QStringLiteral("A.B : Width is more than the maximum [3].")},
        {0.005, 0.01, -1, false, QStringLiteral("A.B : Width is less than the minimum [0.01].")},
        {1, 0, 0, false, QStringLiteral("A.B : Width is more than the maximum [0].")},
        {7.5, 2, 10.25, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        VizuModule_Log::TestCapture capture;
        EXPECT_EQ(VizuConstUtil_Number::CheckPositiveNumber(QStringLiteral("A.B"), c.value,
                                                            QStringLiteral("Width"), c.minimum, c.maximum),
                  c.result);
        EXPECT_EQ(capture.Messages(e_Level::Warning),
                  c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        // A refused number is only a warning, never an error.
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty());
        EXPECT_TRUE(VizuConstUtil_Number::DebugCheckPositiveNumber(
            QStringLiteral("A.B"), c.value, QStringLiteral("Width"), c.minimum, c.maximum));
    }
}

TEST(VizuConstUtilNumber, NumbersEqualTruncatesToFourPlaces)
{
    struct Case
    {
        double a, b;
        bool equal;
    };
    const Case cases[] = {
        {0.00009, -0.00009, true}, {2.5, 2.5002, false}, {2.5, 2.50004, true},
        {1.0, 1.0, true},          {-2.5, 2.5, false},   {123.45678, 123.45671, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VizuConstUtil_Number::NumbersEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(VizuConstUtil_Number::Matches(c.a, c.b), c.equal) << c.a << " " << c.b;
    }
}

// The forms differ in two ways. The positive form ignores a negative bound, so -3 between -1 and
// -1 stays -3, while the plain form lifts it to -1. When the minimum lies above the maximum, as
// with 5 between 10 and 0, the plain form ends at the minimum 10 and the positive form at the
// maximum 0.
TEST(VizuConstUtilNumber, KeepValueInRangeForms)
{
    struct Case
    {
        double value, minimum, maximum, inRange, positiveInRange;
    };
    const Case cases[] = {
        {5, 10, 0, 10, 0},   {-3, -1, -1, -1, -3}, {-3, 0, -1, 0, 0},     {5, 0, 10, 5, 5},
        {15, 0, 10, 10, 10}, {-5, 0, 10, 0, 0},    {-5, -10, -2, -5, -5}, {5, -1, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " [" << c.minimum << ", " << c.maximum << "]");
        EXPECT_EQ(VizuConstUtil_Number::KeepValueInRange(c.value, c.minimum, c.maximum), c.inRange);
        EXPECT_EQ(VizuConstUtil_Number::KeepValuePositiveInRange(c.value, c.minimum, c.maximum),
                  c.positiveInRange);
    }
}
