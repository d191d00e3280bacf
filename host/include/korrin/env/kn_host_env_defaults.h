// The host environment's own answers to the functions a block library may call by name,
// for a host without a model editor or figure windows.
#pragma once

// Installs each of these unless a function of that name is installed already:
// - "hx_checkconfigsetoptimpane" (model handle) → two doubles, each 0: no unsupported
//   optimisation is on;
// - "feature" (name) → 0 for "ShowFigureWindows" (no figure windows); other names raise
//   "Korrin:UnknownFeature";
// - "des_iconLoad", "hx_scope_support" and "hx_scope" (any arguments) → an empty double
//   array for each result asked for: no icons to load, no figures to check or draw.
// A bad argument raises "Korrin:InvalidArguments".
void knInstallDefaultHostFunctions();
