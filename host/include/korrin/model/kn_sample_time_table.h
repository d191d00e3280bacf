// The model's table of sample times, one for compiling and running: ZOH-continuous first,
// then the discrete rates by period and offset, then one variable entry per block that has a
// variable sample time, in the order the blocks are given. Triggered sample times have no
// entry (index -1).
#pragma once

#include <korrin/model/kn_sample_time.h>

#include <vector>

class knSampleTimeTable {
public:
    // Per block (in sorted order), the block's sample times; none may be null or invalid.
    explicit knSampleTimeTable(const std::vector<std::vector<knSampleTimePtr>>& blockSampleTimes);

    int size() const { return static_cast<int>(entries_.size()); }
    const knSampleTime& entry(int k) const { return entries_.at(static_cast<std::size_t>(k)); }
    // The block that owns variable entry k, as its place in the given order; -1 for a rate.
    int variableOwner(int k) const { return variableOwner_.at(static_cast<std::size_t>(k)); }
    // Index of each given sample time, per block.
    const std::vector<int>& indexes(int block) const { return indexes_.at(static_cast<std::size_t>(block)); }
    // Index of a ZOH-continuous or discrete rate; -1 for any other kind or a rate not in it.
    int indexOfRate(const knSampleTime& ts) const;

private:
    std::vector<knSampleTime> entries_;
    std::vector<int> variableOwner_;        // per entry
    std::vector<std::vector<int>> indexes_;  // per block, per sample time
    int numRates_ = 0;                       // entries before the variable ones
};
