// Under AddressSanitizer, with either compiler, the storage of a deleted event, a released
// entity and a released value buffer goes back to the heap, so that a use after release is
// reported; a pool would keep the storage live and hide it.
#include "core/AddressSanitizer.h"
#include "core/DesData.h"
#include "core/DesEvent.h"
#include "core/EntityList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#if defined(HX_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Whether AddressSanitizer would report a read of any byte of the storage.
bool IsPoisoned(const void* storage, std::size_t size)
{
#if defined(HX_ADDRESS_SANITIZER)
    return __asan_region_is_poisoned(const_cast<void*>(storage), size) != nullptr;
#else
    (void)storage;
    (void)size;
    return false;
#endif
}

struct Released {
    const void* storage;
    std::size_t size;
};

TEST(UseAfterRelease, StorageOfReleasedObjectsIsPoisoned)
{
    if (!kAddressSanitizer)
        GTEST_SKIP() << "only an AddressSanitizer build sees it";
    EntityList list;
    const std::vector<std::pair<const char*, std::function<Released()>>> releases = {
        {"event",
         [] {
             auto* event = new DesEvent(1.0, 0, nullptr, nullptr);
             delete event;
             return Released{event, sizeof(DesEvent)};
         }},
        {"entity",  // of a mutable type: deleted on release
         [&] {
             DesEntity* entity = list.NewBlankEntity();
             entity->Release();
             return Released{entity, sizeof(DesEntity)};
         }},
        {"value buffer",
         [] {
             DesData value(DesDataInfo(3), 1.0);
             const double* data = value.GetData(0);
             value = DesData();
             return Released{data, 3 * sizeof(double)};
         }},
    };
    for (const auto& [name, release] : releases) {
        const Released released = release();
        EXPECT_TRUE(IsPoisoned(released.storage, released.size)) << name;
    }
}

}  // namespace
