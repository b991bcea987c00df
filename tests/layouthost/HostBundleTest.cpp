// The application's name and version from the bundle's Info.plist, in the
// XML and the binary form, and the defaults where it cannot be read.
#include "layouthost/HostBundle.h"

#include "tests/common/HandWrittenPlist.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <QDir>
#include <QFile>
#include <vector>

using qmtest::plist::AppendSharingArrays;
using qmtest::plist::Ascii;
using qmtest::plist::HandWritten;
using qmtest::plist::Ref;

namespace {

// Writes several forms of Info.plist into a bundle folder and checks which name and version
// HostBundle::Settings takes from each. This helper builds an ordinary list with libplist in
// either form, while the list with shared children is put together object by object, since it has
// to have a shape of its own. A list that is refused must leave the default settings in place.
QByteArray NamedAndVersioned(bool binary)
{
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleName", plist_new_string("Bundled Host"));
    plist_dict_set_item(root, "CFBundleVersion", plist_new_string("8.1.0.1"));
    char* out = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &out, &length);
    else
        plist_to_xml(root, &out, &length);
    // Copies the text, so libplist's buffer can be freed right after, by the function that belongs
    // to the form it was written in. The dictionary owns the two strings, and freeing the root
    // frees them as well.
    const QByteArray bytes(out, static_cast<qsizetype>(length));
    binary ? plist_to_bin_free(out) : plist_to_xml_free(out);
    plist_free(root);
    return bytes;
}

// A name beside a key whose arrays share their children: 18 levels over a
// text of 300 bytes, which libplist would copy 262,144 times.
QByteArray NamedBesideSharedChildren()
{
    // The dictionary is object 0 and lists its keys before its values: keys 1 and 3, values 2 and
    // 4. So "CFBundleName" maps to "Hostile" and "x" to object 4, the first one appended below.
    std::vector<QByteArray> objects{"\xD2" + Ref(1) + Ref(3) + Ref(2) + Ref(4), Ascii("CFBundleName"),
                                    Ascii("Hostile"), Ascii("x")};
    AppendSharingArrays(objects, 18);
    objects.push_back(Ascii(QByteArray(300, 'x')));
    return HandWritten(objects);
}

TEST(HostBundleTest, TheNameAndVersionComeFromTheInfoPlistOrAreTheDefaults)
{
    // Taken from a default-made Settings, so the expectations follow when the defaults change.
    const layouthost::HostApp::Settings defaults;
    struct Case
    {
        const char* what;
        QByteArray plist;
        QString name;
        QString version;
    };
    // The list with shared children does hold a readable name, "Hostile". Expecting the default
    // shows that the list is refused as a whole and not read in part.
    const std::vector<Case> cases{
        {"XML", NamedAndVersioned(false), QStringLiteral("Bundled Host"), QStringLiteral("8.1.0.1")},
        {"binary", NamedAndVersioned(true), QStringLiteral("Bundled Host"), QStringLiteral("8.1.0.1")},
        {"binary, shared children", NamedBesideSharedChildren(), defaults.name, defaults.version},
        {"no property list", "not a list", defaults.name, defaults.version},
    };
    const QString bundle = qmtest::MakeTempFolder(QStringLiteral("bundle")) + QStringLiteral("/Host.app");
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Contents")));
    for (const Case& c : cases) {
        // Each case overwrites the same file, so Settings has to read it again on every call. The
        // close below makes sure the bytes have reached the file before that.
        QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
        ASSERT_TRUE(plist.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plist.write(c.plist);
        plist.close();
        const layouthost::HostApp::Settings settings = layouthost::HostBundle::Settings(bundle);
        EXPECT_EQ(settings.name, c.name) << c.what;
        EXPECT_EQ(settings.version, c.version) << c.what;
    }
}

} // namespace
