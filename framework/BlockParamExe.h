// A parameter of the generated executable, read from the text the code generator wrote.
// Lists of values do not travel, so there is no list variant.
#pragma once

#include "framework/BParamToBlkExtractor.h"
#include "framework/BlockParamBase.h"

template <class T>
class BlockParamExe final : public TypedBlockParam<T> {
public:
    // Not tunable, no name, no run-time index, type code 0 until the executable's context
    // sets them; a text that does not read raises "Halvex:BlockParamExtractorError".
    BlockParamExe(const std::string& text, int dialogIndex)
    {
        this->SetDialogIndex(dialogIndex);
        Extract(text);
    }

    BlockParamBase* clone() const override { return new BlockParamExe(*this); }
    void Extract(const std::string& text) override
    {
        BParamToBlkExtractor<T>(&this->value_).Extract(text);
    }

private:
    BlockParamExe(const BlockParamExe&) = default;
};
