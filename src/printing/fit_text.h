// Fitting a block of lines into a width: the block shrunk as a whole, a line
// too wide broken at a comma or space, and, when nothing else will do, a
// word cut short. Pure text work over a measure the caller gives.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qm {

// A line's width at a size in points, in the units of the width it must fit.
using LineMeasure = std::function<double(int points, const std::string& line)>;

struct FittedBlock {
    int points = 0;
    std::vector<std::string> lines;
    bool shrunk = false;     // drawn smaller than asked
    bool wrapped = false;    // a line was broken
    bool shortened = false;  // a word wider than the width was cut
    bool Changed() const { return shrunk || wrapped || shortened; }
};

// The block as it is when every line fits `width` at `points`. Otherwise the
// block is made smaller as a whole, a point at a time, down to `floor`; at
// the floor each line still too wide is broken at the last comma or space
// that fits, and a word wider than the width alone is cut to fit.
FittedBlock ShrinkThenWrap(const std::vector<std::string>& lines, double width, int points, int floor,
                           const LineMeasure& measure);

// The lines as one text, apart by line feeds.
std::string JoinedLines(const std::vector<std::string>& lines);

// One line broken at its spaces (a comma before a space stays at the end of
// its line) into lines no wider than `width`; a word wider than the width
// is cut to what fits. `shortened` is set when a word was cut.
std::vector<std::string> WrapLine(const std::string& line, double width, int points, const LineMeasure& measure,
                                  bool& shortened);

}  // namespace qm
