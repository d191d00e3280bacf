// The number by which generated code and its tables name a host block: the host's handle of
// the block as a double (handles fit a double's mantissa exactly).
#pragma once

class HXExecBlock;
class KRBlock;

double BlockHandleNumber(const KRBlock& block);
// The handle of the exec block's host block; -1.0 for none.
double BlockHandleNumber(const HXExecBlock* block);
