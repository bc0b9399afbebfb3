#include "model/contacts/csv.h"

namespace qm {

Outcome ParseCsv(std::string_view text, std::vector<CsvRow>& rows, char separator, size_t firstLine) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t line = firstLine;
    size_t i = 0;
    while (i < text.size()) {
        CsvRow row;
        row.line = line;
        std::string field;
        bool rowEnded = false;
        bool anything = false;
        while (!rowEnded) {
            if (i < text.size() && text[i] == '"') {
                const size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        return Outcome::Failed("", "line " + std::to_string(opened) + ": a quoted field is not closed");
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                        } else {
                            break;
                        }
                    } else {
                        if (c == '\n') ++line;
                        field += c;
                    }
                }
                anything = true;
            }
            // Up to the next comma or line end (text after a closing quote is kept).
            while (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r') {
                field += text[i++];
                anything = true;
            }
            if (i < text.size() && text[i] == separator) {
                row.fields.push_back(std::move(field));
                field.clear();
                anything = true;
                ++i;
                continue;
            }
            row.fields.push_back(std::move(field));
            field.clear();
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            rowEnded = true;
        }
        if (anything) rows.push_back(std::move(row));
    }
    return Outcome::Done();
}

std::string CsvField(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace qm
