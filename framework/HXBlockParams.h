// The evaluated parameter set of one block: one typed parameter per dialog parameter, read
// by index. Host simulation and the generated executable build it differently; exec blocks
// only read it.
//
// The getters read the set's own parameters; a getter asked for a parameter that does not
// exist or holds another type raises "Halvex:BlockParamAccessError" naming the index. Sets
// made elsewhere (test doubles) may answer the getters themselves.
#pragma once

#include "core/DesData.h"
#include "framework/BlockParamBase.h"

#include <memory>
#include <string>
#include <vector>

class HXBlock;

class HXBlockParams {
public:
    HXBlockParams() = default;
    HXBlockParams(const HXBlockParams&) = delete;
    HXBlockParams& operator=(const HXBlockParams&) = delete;
    virtual ~HXBlockParams() = default;

    // A new set, or null where sets are never copied.
    virtual HXBlockParams* clone() const { return nullptr; }
    virtual bool GetBool(int i) const;
    // A popup's option index.
    virtual int GetInt(int i) const;
    virtual std::string GetString(int i) const;
    // Element 0 of the parameter's value; a variant reads tunable parameters live. A value
    // without elements has nothing to give and raises.
    virtual double GetDouble(int i) const;
    // Shares description and buffer with the parameter.
    virtual DesData GetDesData(int i) const;
    virtual std::vector<DesData> GetDesDataVector(int i) const;

    // Takes ownership; parameter i belongs to dialog parameter i.
    void Add(BlockParamBase* parameter);
    int GetCount() const { return static_cast<int>(parameters_.size()); }
    // Null when there is no parameter i.
    const BlockParamBase* GetParam(int i) const;
    // Every parameter in order hands block an injector (code generation).
    void RegisterInjectors(HXBlock* block);

protected:
    // Parameter i as a parameter of value type T; raises when it is not one.
    template <class T>
    const TypedBlockParam<T>& Typed(int i) const;
    // Element 0 of the value of parameter i, which is parameter.
    double FirstElement(int i, const TypedBlockParam<DesData>& parameter) const;
    void CloneParamsInto(HXBlockParams& copy) const;

private:
    std::vector<std::unique_ptr<BlockParamBase>> parameters_;  // owned; index = dialog index
};
