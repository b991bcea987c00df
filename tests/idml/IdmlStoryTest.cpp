#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "IdmlTestSupport.h"
#include "library/VizuModule_Log.h"

using namespace idmltest;
using VizuModule_Log::e_Level;

TEST(IDML_Story, UneditedStoryWritesBackItsInput)
{
    for (const char* name : {"Story_u1a2.xml", "Story_u3c0.xml"}) {
        const RoundTrip trip = LoadAndWriteBack(ReadFixture(QString::fromLatin1(name)));
        EXPECT_EQ(trip.output, trip.input) << name;
    }
}
