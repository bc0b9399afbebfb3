/*
 * Turns pasted text into addressee fields. Lines splits the text at CR LF, CR or LF, trims spaces
 * and tabs, drops carets and blank lines. SplitAddressBlock then reads the last line through
 * SplitLastLine as city, state and ZIP, and hands the earlier lines out as name, street and suite.
 * PastedLine instead flattens the text onto one line for a single field.
 */
#include "model/addressbook/pasted_address.h"

#include <string>
#include <vector>

namespace qm {

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Only spaces and tabs are trimmed; any other byte stays.
std::string Trimmed(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlankChar(text[begin])) ++begin;
    while (end > begin && IsBlankChar(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// The non-blank lines, trimmed, without "^".
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    // Runs at every line break and once after the loop, so a last line without a break is kept; a
    // line that trims to nothing is dropped.
    auto finish = [&] {
        std::string line = Trimmed(current);
        if (!line.empty()) lines.push_back(std::move(line));
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR followed by LF is one break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            finish();
        } else if (c != '^') {
            current += c;
        }
    }
    finish();
    return lines;
}

bool IsZip(std::string_view zip) {
    auto digits = [](std::string_view part) {
        for (char c : part) {
            if (!IsDigit(c)) return false;
        }
        return true;
    };
    // Five digits, or five digits, a hyphen and four digits, as "78701" or "78701-1234"; any other
    // length fails.
    if (zip.size() == 5) return digits(zip);
    return zip.size() == 10 && zip[5] == '-' && digits(zip.substr(0, 5)) && digits(zip.substr(6));
}

// "Austin, TX 78701" -> city, state, ZIP.
bool SplitLastLine(const std::string& line, AddresseeForm& form) {
    // The ZIP is whatever follows the last space or tab. For "Austin, TX 78701", zipStart is 10
    // and the ZIP "78701".
    const size_t zipStart = line.find_last_of(" \t");
    if (zipStart == std::string::npos || !IsZip(std::string_view(line).substr(zipStart + 1))) return false;
    const std::string rest = Trimmed(std::string_view(line).substr(0, zipStart));
    // Room for at least one city byte, a separator and two state letters. Continuing the example:
    // rest is "Austin, TX" (10 bytes), state "TX", and the byte before it, a space, passes.
    if (rest.size() < 4) return false;
    const std::string state = rest.substr(rest.size() - 2);
    const char before = rest[rest.size() - 3];
    if (!IsLetter(state[0]) || !IsLetter(state[1]) || !(IsBlankChar(before) || before == ',')) return false;
    std::string city = Trimmed(std::string_view(rest).substr(0, rest.size() - 2));
    // "Austin," loses its comma, giving "Austin"; a city that was only a comma ends up empty and
    // fails.
    if (!city.empty() && city.back() == ',') city = Trimmed(std::string_view(city).substr(0, city.size() - 1));
    if (city.empty()) return false;
    form.City = city;
    form.State = state;
    form.Zip = line.substr(zipStart + 1);
    return true;
}

}  // namespace

std::optional<AddresseeForm> SplitAddressBlock(std::string_view text) {
    const std::vector<std::string> lines = Lines(text);
    // A name line and a last line at the least; more lines than five are not split.
    if (lines.size() < 2 || lines.size() > 5) return std::nullopt;
    AddresseeForm form;
    if (!SplitLastLine(lines.back(), form)) return std::nullopt;
    form.Name = lines[0];
    if (lines.size() >= 3) form.Street = lines[1];
    for (size_t i = 2; i + 1 < lines.size(); ++i) form.Suite += (form.Suite.empty() ? "" : ", ") + lines[i];
    return form;
}

std::string PastedLine(std::string_view text, bool keepCarets) {
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            // Each break, CR LF included, becomes exactly one space.
            line += ' ';
        } else if (c != '^' || keepCarets) {
            line += c;
        }
    }
    return line;
}

}  // namespace qm
