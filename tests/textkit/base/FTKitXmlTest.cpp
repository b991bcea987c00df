#include "textkit/base/FTKitXml.h"

#include "framework/Variant.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QByteArray>
#include <random>
#include <string>

namespace {

// A run's text stored in Base64 reads as Qt's decoder reads it, whether the
// value is what the kit writes or any other text: random bytes encoded, then
// the same values with characters changed, cut or added.
TEST(FTKitXmlTest, Base64TextReadsAsQtDecodesIt)
{
    std::mt19937 random(4077);
    const std::string noise = "AZaz09+/=-_ \t\n.";
    const auto pick = [&](size_t size) { return static_cast<size_t>(random() % size); };
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const size_t length = pick(40);
        for (size_t i = 0; i < length; ++i)
            bytes.append(static_cast<char>(round % 3 == 0 ? 'a' + pick(26) : pick(256)));
        QByteArray value = bytes.toBase64();
        if (round % 2 == 1 && !value.isEmpty()) {
            const auto at = static_cast<qsizetype>(pick(static_cast<size_t>(value.size())));
            switch (pick(3)) {
            case 0:
                value[at] = noise.at(pick(noise.size()));
                break;
            case 1:
                value.remove(at, 1);
                break;
            default:
                value.insert(at, noise.at(pick(noise.size())));
                break;
            }
        }
        const QString expected = QString::fromUtf8(QByteArray::fromBase64(value));
        const QString read = FTKitXml::base64Text(value.constData());
        EXPECT_EQ(read, expected) << value.constData();
        EXPECT_EQ(read.isNull(), expected.isNull()) << value.constData();
    }
    EXPECT_TRUE(FTKitXml::base64Text(nullptr).isEmpty());
}

// An attribute's number reads as the framework reads the leading number of
// a text, whether it is the plain digits the kit writes or anything else.
TEST(FTKitXmlTest, NumbersReadAsTheLeadingNumberOfTheirText)
{
    for (const char* value :
         {"",    "0",    "12",         "007", "123456789", "999999999", "1234567890", "99999999999999999999",
          "12 ", " 12",  "12abc",      "1e3", "1.5",       ".5",        "-5",         "+5",
          "-0",  "0x10", "12\xc3\xa9", "INF", "NAN",       "-"}) {
        const double expected = Variant::TextToDouble(QString::fromUtf8(value));
        const double read = FTKitXml::number(value);
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << value;
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(read)) << value;
        else
            EXPECT_EQ(read, expected) << value;
    }
    EXPECT_EQ(FTKitXml::number(static_cast<const char*>(nullptr)), 0.0);
}

// A shared text is the text of the value it is asked for, whatever was asked
// before it.
TEST(FTKitXmlTest, SharedTextsAreTheTextsOfTheirValues)
{
    const char* values[] = {"Liberation Sans", "Liberation Sans", "Caf\xc3\xa9",     "",
                            "Liberation Sans", nullptr,           "Liberation Sans", "Liberation",
                            "Liberation Sans"};
    for (const char* value : values) {
        EXPECT_EQ(FTKitXml::sharedText(value), FTKitXml::text(value)) << (value ? value : "(none)");
        EXPECT_EQ(FTKitXml::sharedText(value).isNull(), value == nullptr);
    }
}

// A run's text is written as Qt encodes its UTF-8, padding and all: texts of
// ASCII (read without a copy) and beyond it, of every length up to a few groups.
TEST(FTKitXmlTest, Base64AttributeWritesAsQtEncodesIt)
{
    const QString characters = QStringLiteral("ab c\u00fc\u00df\u20ac\U0001F600\t");
    for (const bool ascii : {true, false}) {
        for (qsizetype length = 0; length < 14; ++length) {
            QString text;
            for (qsizetype i = 0; text.size() < length; ++i)
                text += characters.at((i * 5) % (ascii ? 4 : characters.size()));
            FTKitXml::Attributes attributes;
            attributes.addBase64("t", text);
            ASSERT_EQ(attributes.size(), 1);
            EXPECT_EQ(QByteArray(attributes.value(0)), text.toUtf8().toBase64()) << text.toStdString();
        }
    }
}

} // namespace
