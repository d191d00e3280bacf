// An event held while code that can raise runs: deleted when the code raises, left to the
// caller once handed on.
#include "core/HeldEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class CountedEvent : public DesEvent {
public:
    explicit CountedEvent(int& deleted) : DesEvent(0.0, 0, nullptr, nullptr), deleted_(deleted) {}
    ~CountedEvent() override { ++deleted_; }

private:
    int& deleted_;
};

TEST(HeldEvent, ARaiseDeletesTheEventAndClearsTheSendersPointer)
{
    int deleted = 0;
    DesEvent* event = new CountedEvent(deleted);
    EXPECT_THROW(
        {
            HeldEvent held(event);
            throw std::runtime_error("a run-time error");
        },
        std::runtime_error);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(event, nullptr);
}

TEST(HeldEvent, AnEventHandedOnIsTheCallersAgain)
{
    int deleted = 0;
    DesEvent* event = new CountedEvent(deleted);
    DesEvent* const original = event;
    {
        HeldEvent held(event);
        EXPECT_EQ(&held.HandOn(), &event);  // the sender's own pointer goes on
    }
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(event, original);
    delete event;
    EXPECT_EQ(deleted, 1);
}

}  // namespace
