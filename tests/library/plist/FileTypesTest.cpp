#include "library/plist/VizuFileTypes.h"
#include "library/ui/VizuConstUtil_Dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypesTest, ZipFileIsOneSharedTypeWithTheZipExtension)
{
    VizuFileTypes::Init();
    const FileTypePtr zip = VizuFileTypes::ZipFile();
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->Name, QStringLiteral("Zip File"));
    EXPECT_EQ(zip->Extensions, QStringLiteral(".zip"));
    EXPECT_EQ(zip->MacType, QStringLiteral("????"));
    EXPECT_EQ(zip->MacCreator, QStringLiteral("????"));
    VizuFileTypes::Init();
    EXPECT_EQ(VizuFileTypes::ZipFile(), zip);
}

TEST(FileTypesTest, ZipTypeMatchesDroppedNames)
{
    const FileTypePtr zip = VizuFileTypes::ZipFile();
    const std::vector<std::pair<const char*, bool>> cases{
        {"Assignment.zip", true}, {"ASSIGNMENT.ZIP", true}, {"archive.zip.txt", false},
        {"zip", false},           {"story.idml", false},    {".zip", true},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(zip->Matches(QString::fromUtf8(name)), expected) << name;
}

TEST(DialogResultTest, ValuesAndVariantRoundTrip)
{
    using VizuConstUtil_Dialog::e_DialogResult;
    const std::vector<std::pair<e_DialogResult, int32_t>> cases{
        {e_DialogResult::OK, 1}, {e_DialogResult::Cancel, 2}, {e_DialogResult::Alternate, 3}};
    for (const auto& [result, value] : cases) {
        const Variant v = VizuConstUtil_Dialog::ToVariant(result);
        EXPECT_EQ(v.GetType(), Variant::Type::Int32);
        EXPECT_EQ(v.ToInt32(), value);
        EXPECT_EQ(VizuConstUtil_Dialog::DialogResultFromVariant(v), result);
    }
    // An integer outside the enumerators is kept as it is.
    EXPECT_EQ(static_cast<int32_t>(VizuConstUtil_Dialog::DialogResultFromVariant(Variant(7))), 7);
}

} // namespace
