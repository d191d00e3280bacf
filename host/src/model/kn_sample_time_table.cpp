/*
 * Numbers the distinct rates of a model and maps each block's sample times to those numbers. The
 * constructor first gathers, sorts and thins the fixed rates, then walks the blocks again to
 * record indexes and append variable entries behind the rates. The second pass depends on the
 * first being finished, because indexOfRate searches the sorted front part.
 */
#include <korrin/model/kn_sample_time_table.h>

#include <algorithm>

namespace {
// Gives, for example, the order [0, 1], [0.1, 0], [0.1, 0.05], [0.2, 0].
bool sortsBefore(const knSampleTime& a, const knSampleTime& b)
{
    const bool aZoh = knGetTsKind(a) == knSampleTimeKind::ZOHContinuous;
    const bool bZoh = knGetTsKind(b) == knSampleTimeKind::ZOHContinuous;
    if (aZoh != bZoh)
        return aZoh;
    return a.period != b.period ? a.period < b.period : a.offset < b.offset;
}

bool sameRate(const knSampleTime& a, const knSampleTime& b) { return a.period == b.period && a.offset == b.offset; }

bool isRate(knSampleTimeKind kind)
{
    return kind == knSampleTimeKind::ZOHContinuous || kind == knSampleTimeKind::Discrete;
}
}  // namespace

knSampleTimeTable::knSampleTimeTable(const std::vector<std::vector<knSampleTimePtr>>& blockSampleTimes)
{
    for (const auto& sampleTimes : blockSampleTimes)
        for (const knSampleTimePtr& ts : sampleTimes)
            if (isRate(knGetTsKind(*ts)))
                entries_.push_back(*ts);
    std::sort(entries_.begin(), entries_.end(), sortsBefore);
    // std::unique drops adjacent duplicates only, hence the sort before it. Equality is exact, so
    // periods that differ by a rounding error stay two rates.
    entries_.erase(std::unique(entries_.begin(), entries_.end(), sameRate), entries_.end());
    // Fixed before any variable entry is appended; it marks the end of the sorted part.
    numRates_ = size();
    variableOwner_.assign(entries_.size(), -1);

    for (std::size_t b = 0; b < blockSampleTimes.size(); ++b) {
        std::vector<int>& indexes = indexes_.emplace_back();
        int variableIdx = -1;
        for (const knSampleTimePtr& ts : blockSampleTimes[b]) {
            const knSampleTimeKind kind = knGetTsKind(*ts);
            // Stays -1 for inherited and triggered sample times, which have no entry.
            int idx = -1;
            if (kind == knSampleTimeKind::Variable) {
                // A block's variable sample times share one entry, but two blocks never do. With
                // two rates and variable blocks 0 and 3, the entries get indexes 2 and 3 and the
                // owners 0 and 3.
                if (variableIdx < 0) {
                    variableIdx = size();
                    entries_.push_back(*ts);
                    variableOwner_.push_back(static_cast<int>(b));
                }
                idx = variableIdx;
            } else if (isRate(kind)) {
                idx = indexOfRate(*ts);
            }
            indexes.push_back(idx);
        }
    }
}

int knSampleTimeTable::indexOfRate(const knSampleTime& ts) const
{
    if (!isRate(knGetTsKind(ts)))
        return -1;
    const auto end = entries_.begin() + numRates_;
    const auto found = std::lower_bound(entries_.begin(), end, ts, sortsBefore);
    return found != end && sameRate(*found, ts) ? static_cast<int>(found - entries_.begin()) : -1;
}
