/*
 * Writes a toy block's operations into the shared log as "name:Operation", with "@time" added for
 * Output and Update, and reads them back. Blocks that share a log leave their entries in one
 * sequence, in call order.
 */
#include "toy_blocks.h"

#include <algorithm>
#include <cstdio>

std::vector<double> CallLog::timesOf(const std::string& call) const
{
    std::vector<double> times;
    for (const std::string& c : calls)
        if (c.rfind(call + "@", 0) == 0)
            times.push_back(std::stod(c.substr(call.size() + 1)));
    return times;
}

int CallLog::count(const std::string& call) const
{
    // Compares whole entries, so a timed one counts only when its time is given too.
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void ToyBlock::Output()
{
    recordTimed("Output");
    if (onOutput)
        onOutput(*this);
}

void ToyBlock::Update() { recordTimed("Update"); }

void ToyBlock::startFcnCallAtInputPort(int port, int element)
{
    // The entry is written after the base class returns, so a call that throws leaves none.
    KRFcnCallExecBlock::startFcnCallAtInputPort(port, element);
    record("StartFcnCall" + std::to_string(port));
}

void ToyBlock::initializeFcnCallAtInputPort(int port, int element, int flags, int firstTime)
{
    KRFcnCallExecBlock::initializeFcnCallAtInputPort(port, element, flags, firstTime);
    record("InitializeFcnCall" + std::to_string(port) + "," + std::to_string(firstTime));
}

void ToyBlock::enableFcnCallAtInputPort(int port, int element, int task, int flags)
{
    KRFcnCallExecBlock::enableFcnCallAtInputPort(port, element, task, flags);
    record("EnableFcnCall" + std::to_string(port) + "," + std::to_string(task));
}

void ToyBlock::record(const std::string& operation) { log_.calls.push_back(name_ + ":" + operation); }

void ToyBlock::recordTimed(const std::string& operation)
{
    char time[32];
    // Seventeen significant digits let std::stod in timesOf recover the exact double.
    std::snprintf(time, sizeof time, "@%.17g", getCurrentTime());
    record(operation + time);
}
