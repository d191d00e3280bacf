// Reads one executable parameter's value from its text in the generated model's parameter
// table. A text that does not read raises "Halvex:BlockParamExtractorError" and leaves the
// target as it was.
#pragma once

#include "framework/ParamTextForm.h"

#include <string>

class BParamToBlkExtractorBase {
public:
    BParamToBlkExtractorBase() = default;
    BParamToBlkExtractorBase(const BParamToBlkExtractorBase&) = delete;
    BParamToBlkExtractorBase& operator=(const BParamToBlkExtractorBase&) = delete;

    virtual void Extract(const std::string& text) = 0;
    virtual ~BParamToBlkExtractorBase() = default;
};

template <class T>
class BParamToBlkExtractor final : public BParamToBlkExtractorBase {
public:
    explicit BParamToBlkExtractor(T* target) : target_(target) {}

    void Extract(const std::string& text) override { ReadParamText(text, *target_); }

private:
    T* target_;  // not owned
};
