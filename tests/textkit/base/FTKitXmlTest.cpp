#include "textkit/base/FTKitXml.h"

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
