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

} // namespace
