#include "library/localization/VizuScriptText.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

TEST(VizuScriptText, EscapesForAStringLiteral)
{
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {"Plain text", "Plain text"},
        {"He said \"hi\"", "He said \\\"hi\\\""},
        {"it's", "it\\u0027s"},
        {"C:\\path\\file", "C:\\\\path\\\\file"},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"tab\there", "tab\\there"},
        {QString("nul") + QChar(0) + "bell" + QChar(7), "nul\\u0000bell\\u0007"},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029), "a\\u2028b\\u2029"},
        {"50% of %PROGRAM_TITLE%", "50\\u0025 of \\u0025PROGRAM_TITLE\\u0025"},
        {QString::fromUtf8("Zuordnung ö ®"), QString::fromUtf8("Zuordnung ö ®")},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VizuScriptText::EscapeForStringLiteral(c.text), c.expected) << c.text.toStdString();
}

TEST(VizuScriptText, ReadsBackAsTheSameText)
{
    QString all;
    for (char16_t c = 0; c < 0x80; ++c)
        all += QChar(c);
    all += QChar(0x2028);
    all += QString::fromUtf8("ßä€");
    const QByteArray json = "[\"" + VizuScriptText::EscapeForStringLiteral(all).toUtf8() + "\"]";
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc.array().at(0).toString(), all);
}
