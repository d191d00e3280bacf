/*
 * Exercises intrusive reference counting: the count lives in the Pointee base of each object,
 * PointeeRef holders raise and lower it, and the destructor reports to an int owned by the test.
 * That int is declared before the holders, so it outlives every destructor that writes to it.
 */
#include "core/PointeeRef.h"

#include <gtest/gtest.h>

namespace {

// Counts its destructions so a test can see when the last holder let go.
struct Tracked : Pointee {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    Tracked(const Tracked&) = default;
    // Leaves deaths untouched, so an assigned object goes on reporting to the counter it was built
    // with.
    Tracked& operator=(const Tracked& other)
    {
        Pointee::operator=(other);
        return *this;
    }
    ~Tracked() override { ++*deaths; }
    int* deaths;
};

TEST(PointeeRef, HoldersCountAndTheLastDeletes)
{
    int deaths = 0;
    PointeeRef<Tracked> a(new Tracked(&deaths));
    EXPECT_EQ(a->GetCount(), 1);
    {
        PointeeRef<Tracked> b = a;
        PointeeRef<Tracked> c(b.Get());
        EXPECT_EQ(a->GetCount(), 3);
    }
    EXPECT_EQ(a->GetCount(), 1);
    a.Release();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(a);
    a.Release();   // null: nothing
}

TEST(PointeeRef, SelfAssignmentKeepsTheObject)
{
    int deaths = 0;
    PointeeRef<Tracked> a(new Tracked(&deaths));
    PointeeRef<Tracked>& alias = a;
    a = alias;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->GetCount(), 1);
}

TEST(PointeeRef, AssignmentReleasesTheOldObject)
{
    int deaths = 0;
    PointeeRef<Tracked> a(new Tracked(&deaths));
    PointeeRef<Tracked> b(new Tracked(&deaths));
    // The first object loses its only holder here and dies; the second is now held by both a and
    // b.
    a = b;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(b->GetCount(), 2);
    // The move hands over a's hold instead of adding one, so the count stays at 2 and a ends up
    // null.
    PointeeRef<Tracked> moved = std::move(a);
    EXPECT_EQ(b->GetCount(), 2);
    EXPECT_FALSE(a);
}

TEST(Pointee, CopyStartsWithoutHolders)
{
    int deaths = 0;
    PointeeRef<Tracked> a(new Tracked(&deaths));
    PointeeRef<Tracked> b(a);
    Tracked copy(*a);
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST(Pointee, AssignmentLeavesBothCountsAlone)
{
    int deaths = 0;
    PointeeRef<Tracked> target(new Tracked(&deaths));
    PointeeRef<Tracked> source(new Tracked(&deaths));
    PointeeRef<Tracked> second(source);
    *target = *source;
    EXPECT_EQ(target->GetCount(), 1);
    EXPECT_EQ(source->GetCount(), 2);
    target.Release();   // a copied count of 2 would leak it here
    EXPECT_EQ(deaths, 1);
}

}  // namespace
