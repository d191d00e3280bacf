// One evaluated dialog parameter of a block, as a parameter set holds it: its name, its place
// in the dialog, its run-time index when tunable, and its value in TypedBlockParam<T>.
#pragma once

#include "core/DesData.h"

#include <string>
#include <vector>

class HXBlock;

// The type codes equal the dialog definition kinds that make them.
enum BlockParamTypeCode : int {
    kParamBool = 0,
    kParamInt = 1,
    kParamDesData = 2,
    kParamString = 3,
    kParamDesDataList = 4,
};

class BlockParamBase {
public:
    BlockParamBase() = default;
    BlockParamBase& operator=(const BlockParamBase&) = delete;
    virtual ~BlockParamBase() = default;

    // A copy with the same fields and value; the base makes none.
    virtual BlockParamBase* clone() const { return nullptr; }
    // Hands the block an injector that writes this parameter as text; the base hands none.
    virtual void Inject(HXBlock* /*block*/) {}
    // Reads the value from text; the base reads nothing.
    virtual void Extract(const std::string& /*text*/) {}
    // Which value type the parameter holds (ValueKind<T>), -1 for none. The set's getters
    // compare it instead of a dynamic_cast, which compares type names across the library
    // boundary and costs more than the read itself: numbers are read at every service and
    // arrival (bench/md1_bench.cpp).
    virtual int HeldValueKind() const { return -1; }

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetDialogIndex() const { return dialogIndex_; }
    void SetDialogIndex(int index) { dialogIndex_ = index; }
    int GetRunTimeIndex() const { return runTimeIndex_; }
    void SetRunTimeIndex(int index) { runTimeIndex_ = index; }
    bool IsTunable() const { return tunable_ != 0; }
    void SetTunable(bool tunable) { tunable_ = tunable ? 1 : 0; }
    int GetTypeCode() const { return typeCode_; }
    void SetTypeCode(int code) { typeCode_ = code; }

protected:
    BlockParamBase(const BlockParamBase&) = default;

private:
    std::string name_;       // dialog name; empty in the executable
    int dialogIndex_ = -1;   // -1 when not given
    int runTimeIndex_ = -1;  // -1 when it has none
    int tunable_ = 0;        // 0 or 1
    int typeCode_ = 0;       // BlockParamTypeCode
};

// One number for each value type a parameter can hold.
template <class T>
struct ValueKind;
template <> struct ValueKind<bool> { static constexpr int value = 0; };
template <> struct ValueKind<int> { static constexpr int value = 1; };
template <> struct ValueKind<DesData> { static constexpr int value = 2; };
template <> struct ValueKind<std::string> { static constexpr int value = 3; };
template <> struct ValueKind<std::vector<DesData>> { static constexpr int value = 4; };

// The value of a parameter of value type T, which the parameter set's getters read.
template <class T>
class TypedBlockParam : public BlockParamBase {
public:
    const T& GetValue() const { return value_; }
    int HeldValueKind() const override { return ValueKind<T>::value; }

protected:
    TypedBlockParam() = default;
    TypedBlockParam(const TypedBlockParam&) = default;

    T value_{};
};
