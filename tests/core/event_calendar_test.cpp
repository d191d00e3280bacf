/*
 * Compares an event calendar with independent orderings: a std::multiset, a stable sort and a
 * clock that must not run backwards. The calendar keeps its entries either as a sorted run or as a
 * heap, and the cases are sized to reach both and to switch between them. EventCalendarInspector
 * examines the raw entries after changes, so a damaged layout shows at the step that caused it and
 * not later as a wrong order. The tests own the events and the calendar only points to them, so
 * the events have to outlive their entries.
 */
#include "core/EventCalendar.h"
#include "core/EventOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

// Reads the calendar through its friendship and checks its invariants with EventOrder on the
// events themselves, not with the calendar's own comparison of the copied keys.
class EventCalendarInspector {
public:
    using Calendar = EventCalendar;

    // A failed ASSERT leaves only this function, so callers that loop have to check HasFailure
    // themselves to stop.
    static void ExpectValid(const Calendar& calendar)
    {
        // Pending entries occupy the slots from first up to but not including end. Only a sorted
        // run may begin above slot 0.
        const std::size_t first = calendar.first_;
        const std::size_t end = first + calendar.count_;
        ASSERT_LE(end, calendar.capacity_);
        if (calendar.sorted_) {
            ASSERT_LE(calendar.count_, Calendar::kSortedLimit);
        } else {
            ASSERT_EQ(first, 0u);
            // A heap keeps kArity - 1 spare slots past its last event, so a group of kArity
            // entries that starts at the last event still lies within the capacity.
            ASSERT_LE(end + Calendar::kArity - 1, calendar.capacity_) << "no room for a whole group";
        }
        std::set<const DesEvent*> seen;
        for (std::size_t i = 0; i < calendar.capacity_; ++i) {
            const Calendar::Entry& entry = calendar.entries_[i];
            // Unused slots on either side must have lost their event and hold the kLatest key,
            // including slots whose event was erased.
            if (i < first || i >= end) {
                ASSERT_EQ(entry.event, nullptr) << "an event outside the pending ones";
                ASSERT_TRUE(entry.timeAndPriority == Calendar::kLatest.timeAndPriority);
                continue;
            }
            const DesEvent* event = entry.event;
            EXPECT_TRUE(seen.insert(event).second) << "an event twice";
            // The key is built again from the event, which exposes a copied key that no longer
            // agrees with it.
            const Calendar::Entry fresh = Calendar::EntryFor(entry.event);
            EXPECT_TRUE(entry.timeAndPriority == fresh.timeAndPriority) << "stale key";
            EXPECT_EQ(entry.sequence, fresh.sequence) << "stale key";
            // The first entry has neither predecessor nor parent, and for slot 0 the unsigned i -
            // 1 below would wrap around.
            if (i == first)
                continue;
            // A sorted run needs each event strictly after its neighbour, so ties must be resolved
            // too. A heap only forbids an event earlier than its parent; slots 1 to kArity all
            // have slot 0 as parent.
            if (calendar.sorted_)
                EXPECT_TRUE(EventOrder{}(calendar.entries_[i - 1].event, event)) << "out of order";
            else
                EXPECT_FALSE(EventOrder{}(event, calendar.entries_[(i - 1) / Calendar::kArity].event))
                    << "earlier than its parent";
        }
    }
};

namespace {

struct RandomCase {
    const char* name;
    unsigned seed;
    int operations;
    int times;       // distinct due times drawn from; few make ties common
    int priorities;  // distinct priorities drawn from
    int insertWeight;  // of every 4 operations, on average, this many insert
    std::size_t most = SIZE_MAX;  // pending events at which the next operation erases
};

class EventCalendarRandomTest : public ::testing::TestWithParam<RandomCase> {};

// Every step compares the calendar with a std::multiset under the same order.
TEST_P(EventCalendarRandomTest, MatchesAnOrderedReferenceAndKeepsItsInvariants)
{
    const RandomCase& c = GetParam();
    std::mt19937 generator(c.seed);
    std::uniform_int_distribution<int> time(0, c.times - 1);
    // Integer division centres the range on zero: 3 priorities give -1 to 1, 9 give -4 to 4, 2
    // give -1 to 0, and 1 gives just 0.
    std::uniform_int_distribution<int> priority(-c.priorities / 2, (c.priorities - 1) / 2);
    std::uniform_int_distribution<int> operation(0, 3);
    std::vector<std::unique_ptr<DesEvent>> events;
    std::multiset<DesEvent*, EventOrder> reference;
    EventCalendar calendar;
    for (int i = 0; i < c.operations; ++i) {
        // An empty reference forces an insert, so the erase branch always has a first event. At
        // c.most pending events an erase is forced instead.
        if (reference.empty() ||
            (reference.size() < c.most && operation(generator) < c.insertWeight)) {
            events.push_back(std::make_unique<DesEvent>(time(generator), priority(generator),
                                                        nullptr, nullptr));
            calendar.Insert(events.back().get());
            reference.insert(events.back().get());
        } else {
            ASSERT_EQ(calendar.First(), *reference.begin());
            calendar.EraseFirst();
            reference.erase(reference.begin());
        }
        ASSERT_EQ(calendar.GetCount(), reference.size());
        ASSERT_EQ(calendar.First(), reference.empty() ? nullptr : *reference.begin());
        EventCalendarInspector::ExpectValid(calendar);
        // Stops at the first bad step, since every later comparison would fail for the same
        // reason.
        if (::testing::Test::HasFailure())
            return;
    }
    // Ordered by address, so the order of disposal is left open, but an event that is missed or
    // handed over twice makes the sets differ.
    std::multiset<DesEvent*> disposed;
    calendar.ClearAndDispose([&](DesEvent* event) { disposed.insert(event); });
    EXPECT_EQ(disposed, std::multiset<DesEvent*>(reference.begin(), reference.end()));
    EXPECT_TRUE(calendar.IsEmpty());
    EXPECT_EQ(calendar.First(), nullptr);
    EventCalendarInspector::ExpectValid(calendar);
}

// A weight of 3 inserts in three of four operations, so 3000 operations leave roughly 1500 events
// pending. A weight of 1 keeps the calendar nearly empty, and a weight of 2 with a cap of 24 makes
// the count wander up and down below the cap.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventCalendarRandomTest,
    ::testing::Values(RandomCase{"DistinctTimesGrowing", 1, 3000, 1 << 30, 1, 3},
                      RandomCase{"DistinctTimesSteady", 2, 3000, 1 << 30, 1, 2},
                      RandomCase{"FewTimesAndPriorities", 3, 3000, 4, 3, 2},
                      RandomCase{"AllTied", 4, 2000, 1, 1, 3},
                      RandomCase{"TiedTimesManyPriorities", 5, 3000, 2, 9, 3},
                      RandomCase{"MostlyErasing", 6, 3000, 16, 2, 1},
                      // Many changes between a sorted run and a heap.
                      RandomCase{"AroundTheSortedRunsLimit", 7, 6000, 1 << 30, 2, 2, 24},
                      RandomCase{"TiedAroundTheSortedRunsLimit", 8, 6000, 3, 2, 2, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// Negative times, both zeros (the later-made 0.0 has the smaller priority), the extremes and
// the infinities, with tied priorities, in fewer events than a sorted run holds and in a heap.
TEST(EventCalendar, RunsEveryKindOfTimeInEventOrder)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // In the run of 9, the -0.0 at index 2 gets priority 1 and the 0.0 at index 5 gets 0. The two
    // times compare equal, so the priority has to decide, which a comparison of their raw bits
    // would miss.
    const std::vector<double> times{inf, 1.0, -0.0, -max, tiny, 0.0, -inf, -1.5, max, -tiny};
    for (const std::size_t count : {std::size_t{9}, std::size_t{120}}) {
        std::vector<std::unique_ptr<DesEvent>> events;
        for (std::size_t i = 0; i < count; ++i)
            events.push_back(std::make_unique<DesEvent>(times[i % times.size()],
                                                        static_cast<int>(i % 4) - 1, nullptr,
                                                        nullptr));
        std::vector<DesEvent*> expected;
        for (const auto& event : events)
            expected.push_back(event.get());
        std::vector<DesEvent*> inserting = expected;
        // Inserting in shuffled order keeps the order of creation from producing the expected
        // result by accident. The seed is the count, so a failure can be repeated.
        std::shuffle(inserting.begin(), inserting.end(), std::mt19937(count));
        std::stable_sort(expected.begin(), expected.end(), EventOrder{});
        EventCalendar calendar;
        for (DesEvent* event : inserting)
            calendar.Insert(event);
        EventCalendarInspector::ExpectValid(calendar);
        std::vector<DesEvent*> run;
        while (!calendar.IsEmpty()) {
            run.push_back(calendar.First());
            calendar.EraseFirst();
        }
        EXPECT_EQ(run, expected) << count << " events";
    }
}

// The hold model's pattern: each erased earliest event is followed by a later insert.
TEST(EventCalendar, HoldPatternKeepsOrderAndInvariants)
{
    std::vector<std::unique_ptr<DesEvent>> events;
    EventCalendar calendar;
    for (int i = 0; i < 64; ++i) {
        events.push_back(std::make_unique<DesEvent>(i % 7, 0, nullptr, nullptr));
        calendar.Insert(events.back().get());
    }
    double now = 0.0;
    for (int i = 0; i < 2000; ++i) {
        DesEvent* first = calendar.First();
        // New events are due 0 to 4 after the current time and never before it, so the erased
        // times cannot decrease.
        ASSERT_GE(first->GetTime(), now);
        now = first->GetTime();
        calendar.EraseFirst();
        events.push_back(std::make_unique<DesEvent>(now + i % 5, 0, nullptr, nullptr));
        calendar.Insert(events.back().get());
        EventCalendarInspector::ExpectValid(calendar);
        ASSERT_FALSE(::testing::Test::HasFailure());
    }
    EXPECT_EQ(calendar.GetCount(), 64u);
    // The disposer does nothing because the vector still owns the events.
    calendar.ClearAndDispose([](DesEvent*) {});
}

}  // namespace
