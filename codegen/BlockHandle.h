// The number by which generated code and its tables name a host block: the number the model
// gives it (1, 2, 3 ... in model order, so that generated files are the same on every run).
#pragma once

class HXExecBlock;
class KRBlock;

double BlockHandleNumber(const KRBlock& block);
// The handle of the exec block's host block; -1.0 for none.
double BlockHandleNumber(const HXExecBlock* block);
