// The description of a value: width, data type, complexity, frameness and dims. The dims array
// exists only when the width is positive; a description of width 0 or less may still carry a
// number of dims, and every reader treats it as having no dims. A value's doubles are counted
// and indexed in int, so a description of more (a complex width of 2^30 or more) raises
// "Halvex:ValueTooLarge" when it is built or changed, and changes nothing then.
#pragma once

#include "core/Pointee.h"

#include <korrin/block/kn_dims.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class DesDataInfo : public Pointee {
public:
    // Data type 0, real, sample-based; one dim {width} when width > 0.
    explicit DesDataInfo(int width);
    // Dims are copied when width > 0; a positive width needs numDims >= 0 dims (raises otherwise).
    DesDataInfo(int width, int dataTypeId, int complexity, int frameness, int numDims, const int* dims);
    DesDataInfo(const DesDataInfo& other);
    DesDataInfo& operator=(const DesDataInfo& other);
    ~DesDataInfo() override = default;

    void SetAll(int width, int dataTypeId, int complexity, int frameness, int numDims, const int* dims);
    void SetDims(int width, int numDims, const int* dims);
    void SetDims(const DimsInfo_T& dims);
    void SetDims(const DesDataInfo& other);
    // Frees the dims and keeps the number of dims.
    void ClearDims() { dims_.reset(); }
    void SetComplexity(int complexity);
    void SetFrameness(int frameness) { frameness_ = frameness; }

    int GetWidth() const { return width_; }
    int GetDataTypeId() const { return dataTypeId_; }
    int GetComplexity() const { return complexity_; }
    int GetFrameness() const { return frameness_; }
    int GetNumDims() const { return numDims_; }
    // Null when the description has no dims.
    const int* GetDims() const { return dims_.get(); }
    // Fills record with a copy of the dims from malloc (the caller frees it) and no next record.
    void GetDimsInfo(DimsInfo_T& record) const;

    // 0 without data (width <= 0 or complexity unknown); complex elements count two doubles.
    int GetNumDoubles() const { return static_cast<int>(NumDoublesOf(width_, complexity_)); }
    std::size_t GetByteSize() const
    {
        return static_cast<std::size_t>(NumDoublesOf(width_, complexity_)) * sizeof(double);
    }

    bool IsWidthUnknown() const { return width_ == -1; }
    bool IsComplexityUnknown() const { return complexity_ == -1; }
    bool IsFramenessUnknown() const { return frameness_ == -1; }
    bool HasComplexity(int complexity) const { return complexity_ == complexity; }
    bool HasSameComplexity(const DesDataInfo& other) const { return complexity_ == other.complexity_; }
    bool HasFrameness(int frameness) const { return frameness_ == frameness; }
    bool IsVector() const;
    bool HasDims(int width, int numDims, const int* dims) const;
    bool HasDims(const DimsInfo_T& dims) const;
    bool IsDimsEqual(const DesDataInfo& other) const;
    // Same width and dims (dims unchecked for negative widths), complexity and frameness; the
    // data type is carried along and never compared.
    bool IsEqual(const DesDataInfo& other) const;
    // Equal dims, or a vector against a one-dimensional description of the same width.
    bool IsDimsCompatible(const DesDataInfo& other) const;

    std::string DescribeDims() const;
    std::string DescribeComplexity() const;
    std::string DescribeFrameness() const;

private:
    // In 64 bits, so that a complex width of 2^30 or more does not overflow.
    static std::int64_t NumDoublesOf(int width, int complexity)
    {
        if (width <= 0 || complexity < 0)
            return 0;
        return complexity == 1 ? std::int64_t{width} * 2 : width;
    }
    // Raises unless a value of that width and complexity has at most INT_MAX doubles.
    static void CheckSize(int width, int complexity);
    // Count of dims that can be read: 0 when there is no dims array.
    int ReadableDims() const { return dims_ ? numDims_ : 0; }
    // Every readable dim is 1 or the width (true without dims).
    bool DimsAreOnesOrWidth() const;

    int width_;                    // elements; -1 unknown; <= 0 means no data
    int dataTypeId_;               // host built-in type number, 0 double
    int complexity_;               // 0 real, 1 complex, -1 unknown
    int frameness_;                // 0 sample-based, 1 frame-based, -1 unknown
    int numDims_;                  // may be non-zero without a dims array
    std::unique_ptr<int[]> dims_;  // numDims_ entries when width_ > 0, else null
};
