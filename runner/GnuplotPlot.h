// Drawing a scope's figure with gnuplot, run as a child process on a script and a data file
// of its own. Every text from the model file reaches the script only as a single-quoted
// gnuplot string, in which gnuplot substitutes nothing, and is drawn without enhanced-text
// markup, so no title or label can become a command.
#pragma once

#include "ScopeFigure.h"

#include <optional>
#include <string>
#include <vector>

namespace hxrun {

// text as a single-quoted gnuplot string: quotes doubled, control characters (a newline
// would end the command) turned into blanks.
std::string GnuplotString(const std::string& text);

// A file name made of a block path: letters, digits, '-' and '_' kept, '/' turned into '-',
// anything else into '_', so that it names a file in the folder it is put in and nowhere else.
std::string SafeFileStem(const std::string& blockPath);

struct ScopePoints {
    std::vector<double> x;
    std::vector<double> y;
};

// The gnuplot script that draws the figure from dataFile into pngFile and svgFile.
std::string GnuplotScript(const ScopeFigure& figure, const ScopePoints& points,
                          const std::string& dataFile, const std::string& pngFile,
                          const std::string& svgFile);

// Writes both files; the reason when they could not be written.
std::optional<std::string> DrawWithGnuplot(const ScopeFigure& figure, const ScopePoints& points,
                                           const std::string& pngFile, const std::string& svgFile);

}  // namespace hxrun
