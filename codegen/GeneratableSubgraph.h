// What a generated program can run: one discrete-event subgraph of the model, whose members
// are all of types the run-time rebuilds and which has no function-call gateways (those are
// not written to its tables). Anything else would be written and then skipped at set-up, and
// the program would compute something other than the model.
#pragma once

class HXCompSubgraph;

// Raises "Halvex:NotGeneratable", naming the block where one is at fault.
void CheckGeneratable(const HXCompSubgraph& subgraph);
