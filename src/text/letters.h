// The letters of program text: upper-casing, folding and ordering of UTF-8
// text in every script, by ICU's Unicode rules rather than tables of our own.
//
// All program text is UTF-8. Text that is not well-formed UTF-8 is taken as
// it comes, each malformed byte as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// The text in capitals by the rules of the given language (an ISO 639 code
// such as "tr", "de" or "el"; empty for the rules every language shares):
// German "ß" becomes "SS", Turkish "i" becomes "İ" with "tr", Greek capitals
// lose their accents with "el". Scripts without capitals stay as written.
std::string UpperCase(std::string_view text, std::string_view language = {});

// A text as the find fields match it: in capitals, without accents, Latin
// letters by their nearest plain ones; every other character kept.
std::string FoldedText(std::string_view text);

// A text as names are compared: its letters and digits only, in capitals,
// without accents, Latin letters by their nearest plain ones ("São Paulo",
// "SAO-PAULO" and "Sao Paulo" read alike; "Øresund" as "ORESUND"). Other
// scripts keep their letters ("Ελλάς" as "ΕΛΛΑΣ").
std::string FoldedLetters(std::string_view text);

// Whether the two texts are the same but for letter case.
bool SameButCase(std::string_view a, std::string_view b);

// Whether the text holds a letter of any script.
bool HasLetter(std::string_view text);

// The number of characters (Unicode code points) in the text.
size_t CharacterCount(std::string_view text);

// The text cut to its first `count` characters, never inside one.
std::string FirstCharacters(std::string_view text, size_t count);

// A key whose byte order is the order people read lists in, by ICU's
// collation of every script ("CÔTE D’IVOIRE" among the C's, before "CROATIA").
std::string CollationKey(std::string_view text);

// Keys whose byte order is the order of names in a book: plain ASCII first,
// then the letters of the Western European code page in that code page's
// order (the order books have always been kept in), then every other
// character by its code point.
std::string SortKey(std::string_view text);
// The same with letters in capitals, one character to one, so that letter
// case does not part names ("ß" stays, as it always has in a book's order).
std::string CaselessSortKey(std::string_view text);

}  // namespace qm
