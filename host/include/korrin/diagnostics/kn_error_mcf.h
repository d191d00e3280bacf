// Host errors of the model-construction framework, and their display.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

// The host's diagnostic for a model-construction failure: code 0 is "out of memory while
// building a block", any other code "Korrin:ModelConstructionError".
knsvDiagnosticPtr knErrorMCF(int code);

// Shows the diagnostic's items as warnings (the host shows errors it does not raise) and
// returns; a null diagnostic or one without items shows nothing.
void knDisplayErrorsAndReturn(const knsvDiagnosticPtr& diagnostic);
