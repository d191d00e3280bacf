// Ports of host blocks: signal dimensions and the port objects lines attach to.
#pragma once

#include <string>
#include <vector>

class KRRootBlock;
class KRBlock;

// The dimensions of a signal: known sizes, or dynamic (decided by propagation).
class KrDims {
public:
    static const KrDims DYN_DIMS;

    KrDims() : KrDims(std::vector<int>{1}) {}  // one element
    // Sizes must be >= 0; the width is their product.
    explicit KrDims(std::vector<int> dims);

    bool isDynamic() const { return dynamic_; }
    int getWidth() const { return width_; }                 // -1 when dynamic
    int getNumDims() const { return static_cast<int>(dims_.size()); }  // 0 when dynamic
    const std::vector<int>& getDims() const { return dims_; }

    bool operator==(const KrDims& other) const = default;

private:
    struct Dynamic {};
    explicit KrDims(Dynamic) : dynamic_(true), width_(-1) {}

    bool dynamic_ = false;
    int width_ = 1;
    std::vector<int> dims_;
};

enum class knPortKind { Input, Output, LeftConnection, RightConnection };

// One port of a block. Signal ports stand for logical ports (their graphical index follows
// what is shown); connection ports are numbered on their side. The block owns its ports;
// pointers to them stay valid as long as the block and the port exist.
struct knPort_tag {
    knPortKind kind;
    int index;                           // logical index, or connection port number
    KRRootBlock* block;                  // the owner
    std::string domainPortType;          // connection ports; empty when not given
    std::vector<knPort_tag*> connected;  // the ports a line joins it to; kept by the model

    KRBlock* getBlock() const;
    // Signal ports: their graphical index, -1 while hidden; connection ports: their index.
    int getGraphicalIndex() const;
};
typedef knPort_tag knPort;

void knSetPortDomainPortType(knPort_tag* port, const char* typeName);
const char* knGetPortDomainPortType(const knPort_tag* port);
