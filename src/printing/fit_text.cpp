/*
 * Fits a block of lines into a width using only the caller's LineMeasure. ShrinkThenWrap first
 * lowers the whole block's size a point at a time, and only when that is not enough does it wrap
 * each too-wide line at the size it reached. WrapLine packs space-separated words greedily and
 * falls back to CutToFit for a single word wider than the width. The shortened flag it sets is the
 * block's own flag.
 */
#include "printing/fit_text.h"

#include <algorithm>

#include "text/letters.h"
#include "text/text.h"

namespace qm {

namespace {

bool AllFit(const std::vector<std::string>& lines, double width, int points, const LineMeasure& measure) {
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return measure(points, line) <= width; });
}

// The longest start of the word that fits the width (one character at least).
std::string CutToFit(const std::string& word, double width, int points, const LineMeasure& measure) {
    // Drops one character at a time from the end and stops at one character even if that still
    // overflows, so a word never vanishes.
    size_t count = CharacterCount(word);
    while (count > 1 && measure(points, FirstCharacters(word, count)) > width) --count;
    return FirstCharacters(word, count);
}

}  // namespace

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

std::vector<std::string> WrapLine(const std::string& line, double width, int points, const LineMeasure& measure,
                                  bool& shortened) {
    if (measure(points, line) <= width) return {line};
    std::vector<std::string> out;
    std::string current;
    for (std::string word : SplitOn(line, ' ')) {
        // Runs of spaces give empty words, which are skipped, so a wrapped line's spacing
        // collapses to single spaces.
        if (word.empty()) continue;
        std::string longer = current;
        if (!longer.empty()) longer += ' ';
        longer += word;
        if (measure(points, longer) <= width) {
            current = longer;
            continue;
        }
        if (!current.empty()) out.push_back(current);
        if (measure(points, word) > width) {
            word = CutToFit(word, width, points, measure);
            shortened = true;
        }
        current = word;
    }
    // An empty input line still yields one empty line.
    if (!current.empty() || out.empty()) out.push_back(current);
    return out;
}

FittedBlock ShrinkThenWrap(const std::vector<std::string>& lines, double width, int points, int floor,
                           const LineMeasure& measure) {
    FittedBlock fitted{points, lines};
    // A floor above `points` means no shrinking. With points 12 and floor 8, sizes 12, 11 and so
    // on are tried, stopping at the first that fits or at 8.
    const int smallest = std::min(points, floor);
    while (fitted.points > smallest && !AllFit(lines, width, fitted.points, measure)) --fitted.points;
    fitted.shrunk = fitted.points < points;
    if (AllFit(lines, width, fitted.points, measure)) return fitted;
    fitted.lines.clear();
    for (const std::string& line : lines) {
        if (measure(fitted.points, line) <= width) {
            fitted.lines.push_back(line);
            continue;
        }
        const std::vector<std::string> broken = WrapLine(line, width, fitted.points, measure, fitted.shortened);
        // A line that was only cut short comes back as one line, so it sets shortened but not
        // wrapped.
        fitted.wrapped = fitted.wrapped || broken.size() > 1;
        fitted.lines.insert(fitted.lines.end(), broken.begin(), broken.end());
    }
    return fitted;
}

}  // namespace qm
