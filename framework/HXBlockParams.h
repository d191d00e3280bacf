// The evaluated parameter set of one block: one typed parameter per dialog parameter, read
// by index. Host simulation and the generated executable build it differently; exec blocks
// only read it.
#pragma once

#include "core/DesData.h"

#include <string>
#include <vector>

class HXBlockParams {
public:
    HXBlockParams() = default;
    HXBlockParams(const HXBlockParams&) = delete;
    HXBlockParams& operator=(const HXBlockParams&) = delete;
    virtual ~HXBlockParams() = default;

    // A new set, or null where sets are never copied.
    virtual HXBlockParams* clone() const { return nullptr; }
    // Each getter applies to parameters of its own type only.
    virtual bool GetBool(int i) const = 0;
    virtual int GetInt(int i) const = 0;
    virtual std::string GetString(int i) const = 0;
    // A tunable parameter is read live.
    virtual double GetDouble(int i) const = 0;
    // Shares description and buffer with the parameter.
    virtual DesData GetDesData(int i) const = 0;
    virtual std::vector<DesData> GetDesDataVector(int i) const = 0;
};
