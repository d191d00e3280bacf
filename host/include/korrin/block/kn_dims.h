// The host's dimensions record of a signal: width, dims and a link to the next record of a
// signal with several parts. Whoever fills dims says who frees it.
#pragma once

struct DimsInfo_tag {
    int width;                  // number of elements; -1 when not yet known
    int numDims;
    int* dims;                  // numDims entries, or null
    DimsInfo_tag* nextSigDims;  // next record, or null
};
typedef DimsInfo_tag DimsInfo_T;
