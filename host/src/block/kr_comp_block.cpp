/*
 * Keeps a block's port, sample time and work vector data in two stages. The pre-compile stage
 * stores what was asked for and grows its lists on demand, while the compiled stage has lists that
 * must be sized before their entries can be reached. initCompiledDataFromPreComp joins the two: it
 * empties and resizes the compiled data from the graphical port counts, then seeds each port from
 * its pre-compile settings. Later setters refine those ports, and an index outside the current
 * lists ends in raise.
 */
#include <korrin/block/kr_comp_block.h>

#include <string>

// ---------------------------------------------------------------------------------------------
// Compiled data

void KRCompBlock::resetCompiledData()
{
    // The four port lists are sized together because checkPort looks at compInputs_ and
    // compOutputs_ alone, while srcs_ and dsts_ are indexed on the strength of that same check.
    // Their lengths have to stay equal.
    compInputs_.assign(static_cast<std::size_t>(getGrNumInputPorts()), KRCompPortData{});
    compOutputs_.assign(static_cast<std::size_t>(getGrNumOutputPorts()), KRCompPortData{});
    srcs_.assign(compInputs_.size(), {});
    dsts_.assign(compOutputs_.size(), {});
    compTs_.clear();
    dwork_.clear();
    numRuntimeParams_ = 0;
    taskIdx_ = -1;
}

// Tests against the list as it was last sized, not against the block's present graphical port
// count, so a port added after the last reset is refused until the next one.
void KRCompBlock::checkPort(const std::vector<KRCompPortData>& ports, int port, const char* side) const
{
    if (port < 0 || port >= static_cast<int>(ports.size()))
        raise("Korrin:InvalidPort", "Block '" + getFullPath() + "' has no compiled " + side + " port " +
                                        std::to_string(port));
}

KRCompPortData& KRCompBlock::getCompInputPort(int port)
{
    checkPort(compInputs_, port, "input");
    return compInputs_[static_cast<std::size_t>(port)];
}

KRCompPortData& KRCompBlock::getCompOutputPort(int port)
{
    checkPort(compOutputs_, port, "output");
    return compOutputs_[static_cast<std::size_t>(port)];
}

const KRCompPortData& KRCompBlock::getCompInputPort(int port) const
{
    checkPort(compInputs_, port, "input");
    return compInputs_[static_cast<std::size_t>(port)];
}

const KRCompPortData& KRCompBlock::getCompOutputPort(int port) const
{
    checkPort(compOutputs_, port, "output");
    return compOutputs_[static_cast<std::size_t>(port)];
}

void KRCompPortData::setDims(const KrDims& known)
{
    // Dynamic dimensions leave the width as it was: a port of width 4 that is given dynamic
    // dimensions still reports 4. StartFrom differs here, as it writes -1 in that case.
    dims = known;
    if (!known.isDynamic())
        width = known.getWidth();
}

void KRCompBlock::setCompInputPortDims(int port, const KrDims& dims) { getCompInputPort(port).setDims(dims); }

void KRCompBlock::setCompOutputPortDims(int port, const KrDims& dims) { getCompOutputPort(port).setDims(dims); }

void KRCompBlock::setCompNumSampleTimes(int n)
{
    if (n < 0)
        raise("Korrin:InvalidSampleTime", "Block '" + getFullPath() + "' cannot have a negative number of sample times");
    // Sizing discards every earlier entry, so it has to come before setCompSampleTime. Until that
    // call an entry holds a null sample time and table index -1.
    compTs_.assign(static_cast<std::size_t>(n), CompSampleTime{nullptr, -1});
}

void KRCompBlock::setCompSampleTime(int j, const knSampleTimePtr& ts, int tableIdx)
{
    if (j < 0 || j >= getCompNumSampleTimes())
        raise("Korrin:InvalidSampleTime", "Block '" + getFullPath() + "' has no compiled sample time " + std::to_string(j));
    compTs_[static_cast<std::size_t>(j)] = {ts, tableIdx};
}

const knSampleTimePtr& KRCompBlock::getCompSampleTime(int j) const
{
    if (j < 0 || j >= getCompNumSampleTimes())
        raise("Korrin:InvalidSampleTime", "Block '" + getFullPath() + "' has no compiled sample time " + std::to_string(j));
    return compTs_[static_cast<std::size_t>(j)].ts;
}

int KRCompBlock::getCompSampleTimeIdx(int j) const
{
    // Called for its range check alone; it raises on a bad index, which keeps the access below in
    // bounds.
    getCompSampleTime(j);
    return compTs_[static_cast<std::size_t>(j)].tableIdx;
}

void KRCompBlock::setCompNumDWork(int n)
{
    if (n < 0)
        raise("Korrin:InvalidDWork", "Block '" + getFullPath() + "' cannot have a negative number of work vectors");
    // Existing work vectors are replaced by default ones, names and identifiers included, even
    // when the count stays the same.
    dwork_.assign(static_cast<std::size_t>(n), KRCompDWork{});
}

KRCompDWork& KRCompBlock::dwork(int i)
{
    if (i < 0 || i >= getCompNumDWork())
        raise("Korrin:InvalidDWork", "Block '" + getFullPath() + "' has no work vector " + std::to_string(i));
    return dwork_[static_cast<std::size_t>(i)];
}

void KRCompBlock::setCompDWorkInfo(int i, int width, int dataType, int complexity)
{
    // Checked before the entry is looked up or written, so a refused width leaves the work vector
    // untouched. Zero is accepted.
    if (width < 0)
        raise("Korrin:InvalidDWork", "Work vector " + std::to_string(i) + " of block '" + getFullPath() +
                                         "' cannot have a negative width");
    KRCompDWork& d = dwork(i);
    d.width = width;
    d.dataType = dataType;
    d.complexity = complexity;
}

void KRCompBlock::setCompDWorkName(int i, const std::string& name) { dwork(i).name = name; }

void KRCompBlock::setCompDWorkGNXIdentifier(int i, const std::string& identifier) { dwork(i).gnxIdentifier = identifier; }

// The cast lets the const getter share the range check in dwork; nothing is written, and the
// caller gets a const reference.
const KRCompDWork& KRCompBlock::getCompDWork(int i) const { return const_cast<KRCompBlock*>(this)->dwork(i); }

void KRCompBlock::setCompNumRuntimeParams(int n)
{
    if (n < 0)
        raise("Korrin:InvalidRunTimeParam",
              "Block '" + getFullPath() + "' cannot have a negative number of run-time parameters");
    numRuntimeParams_ = n;
}

const std::vector<knBoundedPort>& KRCompBlock::getBoundedSrcsOfInputPort(int port) const
{
    checkPort(compInputs_, port, "input");
    // The check on compInputs_ covers srcs_ too, since resetCompiledData gives both the same
    // length.
    return srcs_[static_cast<std::size_t>(port)];
}

const std::vector<knBoundedPort>& KRCompBlock::getBoundedDstsOfOutputPort(int port) const
{
    checkPort(compOutputs_, port, "output");
    return dsts_[static_cast<std::size_t>(port)];
}

void KRCompBlock::setBoundedSrcsOfInputPort(int port, std::vector<knBoundedPort> sources)
{
    checkPort(compInputs_, port, "input");
    // Replaces the port's whole list; sources are not added to those already there.
    srcs_[static_cast<std::size_t>(port)] = std::move(sources);
}

void KRCompBlock::setBoundedDstsOfOutputPort(int port, std::vector<knBoundedPort> destinations)
{
    checkPort(compOutputs_, port, "output");
    dsts_[static_cast<std::size_t>(port)] = std::move(destinations);
}

// ---------------------------------------------------------------------------------------------
// Pre-compile data

knPreCompPortData& knBlock::preCompPort(std::vector<knPreCompPortData>& ports, int port, int numGr, const char* side)
{
    if (port < 0 || port >= numGr)
        raise("Korrin:InvalidPort",
              "Block '" + getFullPath() + "' has no " + side + " port " + std::to_string(port));
    // The list follows the graphical port count lazily. With three ports and nothing stored,
    // asking for port 1 creates three default entries; a later drop to two ports cuts the last
    // entry at the next access. The range test above guarantees that the port exists after the
    // resize.
    if (static_cast<int>(ports.size()) != numGr)
        ports.resize(static_cast<std::size_t>(numGr));
    return ports[static_cast<std::size_t>(port)];
}

knPreCompPortData& knBlock::preCompInput(int port)
{
    return preCompPort(preCompInputs_, port, getGrNumInputPorts(), "input");
}

knPreCompPortData& knBlock::preCompOutput(int port)
{
    return preCompPort(preCompOutputs_, port, getGrNumOutputPorts(), "output");
}

knPreCompPortData knBlock::getPreCompInputPort(int port) const
{
    if (port < 0 || port >= getGrNumInputPorts())
        raise("Korrin:InvalidPort", "Block '" + getFullPath() + "' has no input port " + std::to_string(port));
    // A const getter cannot grow the list, so a port that nobody has set yet reads as default
    // data. The result is a copy, and changing it does not affect the block.
    return port < static_cast<int>(preCompInputs_.size()) ? preCompInputs_[static_cast<std::size_t>(port)]
                                                          : knPreCompPortData{};
}

knPreCompPortData knBlock::getPreCompOutputPort(int port) const
{
    if (port < 0 || port >= getGrNumOutputPorts())
        raise("Korrin:InvalidPort", "Block '" + getFullPath() + "' has no output port " + std::to_string(port));
    return port < static_cast<int>(preCompOutputs_.size()) ? preCompOutputs_[static_cast<std::size_t>(port)]
                                                           : knPreCompPortData{};
}

void knBlock::setPreCompNumSampleTimes(int n)
{
    if (n < 0)
        raise("Korrin:InvalidSampleTime", "Block '" + getFullPath() + "' cannot have a negative number of sample times");
    // Unlike the compiled counterpart, this keeps the entries that still fit: going from three
    // sample times to two drops just the last.
    preCompTs_.resize(static_cast<std::size_t>(n));
}

void knBlock::setPreCompSampleTime(int j, const knSampleTimePtr& ts)
{
    if (j < 0)
        raise("Korrin:InvalidSampleTime", "Block '" + getFullPath() + "' has no sample time " + std::to_string(j));
    // Writing past the end grows the list. With one sample time stored, setting index 3 makes four
    // entries, and 1 and 2 stay default-constructed.
    if (j >= getPreCompNumSampleTimes())
        preCompTs_.resize(static_cast<std::size_t>(j) + 1);
    preCompTs_[static_cast<std::size_t>(j)] = ts;
}

const knSampleTimePtr& knBlock::getPreCompSampleTime(int j) const
{
    if (j < 0 || j >= getPreCompNumSampleTimes())
        raise("Korrin:InvalidSampleTime", "Block '" + getFullPath() + "' has no sample time " + std::to_string(j));
    return preCompTs_[static_cast<std::size_t>(j)];
}

void knBlock::resetPreCompData()
{
    preCompInputs_.clear();
    preCompOutputs_.clear();
    preCompTs_.clear();
    inputScalarExpansion_ = true;
}

namespace {
void StartFrom(KRCompPortData& port, const knPreCompPortData& pre)
{
    port.dataType = pre.dataType;
    port.complexity = pre.complexity;
    port.frameData = pre.frameData;
    port.dims = pre.dims;
    // A width of -1 marks dimensions that are still dynamic; setDims replaces it once fixed
    // dimensions arrive.
    port.width = pre.dims.isDynamic() ? -1 : pre.dims.getWidth();
}
}  // namespace

void knBlock::initCompiledDataFromPreComp()
{
    // Must run first, as it creates the entries that getCompInputPort and getCompOutputPort hand
    // out below. It also clears sample times and work vectors, and the loops carry over port data
    // alone.
    resetCompiledData();
    for (int i = 0; i < getCompNumInputPorts(); ++i)
        StartFrom(getCompInputPort(i), getPreCompInputPort(i));
    for (int i = 0; i < getCompNumOutputPorts(); ++i)
        StartFrom(getCompOutputPort(i), getPreCompOutputPort(i));
}
