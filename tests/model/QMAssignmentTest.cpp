/*
 * Checks an assignment from both ends of its life: one test reads its collections and sends
 * messages through its session, the other tears it down and looks at what remains.
 */
#include "library/files/VizuModule_Log.h"
#include "ModelTestSupport.h"

using namespace modeltest;

TEST(QMAssignment, OwnsItsCollectionsAndNotifiesThroughItsSession)
{
    AssignmentOfSession owner;
    const auto& assignment = owner.assignment;
    // ASSERT stops the test here on a null collection, since the checks below dereference all
    // three.
    ASSERT_TRUE(assignment->cp_Styles());
    ASSERT_TRUE(assignment->cp_CombStyles());
    ASSERT_TRUE(assignment->cp_Colors());
    // Each collection is bound to the assignment.
    EXPECT_TRUE(assignment->cp_Styles()->IsValid());
    EXPECT_TRUE(assignment->cp_CombStyles()->IsValid());
    EXPECT_TRUE(assignment->cp_Colors()->IsValid());
    EXPECT_EQ(assignment->cp_Session(), owner.session);

    assignment->NotifyAllListeners(QStringLiteral("Hello"));
    // Comparing the whole list also fails on a repeated or extra message.
    EXPECT_EQ(owner.session->messages, QStringList{QStringLiteral("Hello")});

    // Without its session nothing is delivered, and nothing fails.
    owner.session.reset();
    // The recorder can no longer be read through owner, so returning normally is the check.
    assignment->NotifyAllListeners(QStringLiteral("Nobody"));
}

TEST(QMAssignment, DestructorTearsDownWhatItHolds)
{
    AssignmentOfSession owner;
    const auto& assignment = owner.assignment;
    assignment->cp_Colors()->Load(ReadFixture(QStringLiteral("Graphic.xml")));
    const QMColorPtr red = assignment->cp_Colors()->GetColorByID(Variant(QStringLiteral("Color/Red")));
    // Held weakly, because a shared pointer here would itself keep expired() false below.
    const std::weak_ptr<QMCombStyles> registry = assignment->cp_CombStyles();
    ASSERT_TRUE(red);

    assignment->Destructor();
    EXPECT_FALSE(assignment->cp_Styles());
    EXPECT_FALSE(assignment->cp_CombStyles());
    EXPECT_FALSE(assignment->cp_Colors());
    EXPECT_FALSE(assignment->cp_Session());
    EXPECT_TRUE(registry.expired());
    // The swatches were destroyed with their set.
    VizuModule_Log::TestCapture quiet;
    EXPECT_FALSE(red->IsValid());
}
