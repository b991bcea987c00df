/*
 * Checks the attribute limit against a table of small documents, each paired with whether a bound
 * of 4 should refuse it. Every document is tried as UTF-8 bytes, as a QString and in two UTF-16
 * forms, and the answer must be the same each time.
 */
#include "framework/XmlLimits.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace {

// Gives distinct names, a0, a1 and so on, each with a leading space so the result can follow a tag
// name directly. The value goes in unescaped, so it must not hold a double quote.
QByteArray Attributes(int count, const char* value = "1")
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"" + value + "\"";
    return text;
}

TEST(XmlLimits, OnlyAttributesOfOneStartTagCount)
{
    const QByteArray most = Attributes(4);
    const QByteArray over = Attributes(5);
    // The bound itself passes: 4 attributes are accepted and 5 refused. Counting bare equals signs
    // would not do, since the quoted-values case has 12 of them in one tag with only 4 attributes.
    // In the last case the stray quote pairs with the one after a0=, which shifts all later pairs,
    // so the other names fall inside quotes and just one attribute is left to count.
    const struct
    {
        const char* what;
        QByteArray text;
        bool refused;
    } cases[] = {
        {"as many as allowed", "<Notes" + most + "/>", false},
        {"one more", "<Notes" + over + "/>", true},
        {"one more, single-quoted", "<Notes" + Attributes(5).replace('"', '\'') + "/>", true},
        {"one more on a nested element", "<Notes" + most + "><Note" + over + "/></Notes>", true},
        {"many elements each within the bound", "<a" + most + "><b" + most + "/><c" + most + "/></a>", false},
        {"signs inside quoted values", "<Notes" + Attributes(4, "x=y>z'=") + "/>", false},
        {"signs in text, comments, character data and instructions",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Notes" + most +
             ">a=b=c=d=e=<!-- f=g=h=i=j=k= --><![CDATA[l=m=n=o=p=q=]]><?pi r=s=t=u=v=w=?></Notes>",
         false},
        {"a declaration whose internal subset holds signs",
         "<!DOCTYPE Notes [<!ENTITY e \"a=b=c=d=e=>\"> <!ATTLIST Notes a CDATA \"x=y=z=w=v=\">]><Notes" +
             most + "/>",
         false},
        {"one more after a declaration", "<!DOCTYPE Notes [<!ENTITY e \"]>\">]><Notes" + over + "/>", true},
        {"one more after a comment that holds a quote", "<!-- don't --><Notes" + over + "/>", true},
        {"an open tag cut short", "<Notes" + over, true},
        {"a value never closed", "<Notes a=\"" + over + "/>", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlLimits::HasElementWithMoreAttributes(QByteArrayView(c.text), 4), c.refused) << c.what;
        EXPECT_EQ(XmlLimits::HasElementWithMoreAttributes(QString::fromUtf8(c.text), 4), c.refused) << c.what;
        // The same text written in UTF-16, as another program may write it: counted as it reads.
        const QString text = QString::fromUtf8(c.text);
        const struct
        {
            const char* what;
            QStringConverter::Encoding encoding;
            QStringEncoder::Flags flags;
        } forms[] = {
            {"UTF-16 with a byte-order mark", QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom},
            {"UTF-16 big-endian without one", QStringConverter::Utf16BE, QStringEncoder::Flag::Default},
        };
        // Only one case carries an XML declaration, and it names UTF-8, so the declaration cannot
        // reveal that these bytes are UTF-16.
        for (const auto& form : forms) {
            QStringEncoder encode(form.encoding, form.flags);
            const QByteArray bytes = encode(text);
            EXPECT_EQ(XmlLimits::HasElementWithMoreAttributes(QByteArrayView(bytes), 4), c.refused)
                << c.what << ", " << form.what;
        }
    }
}

} // namespace
