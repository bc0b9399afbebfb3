// "Home Country": the country the user posts from. Letters to it get no
// country line; letters elsewhere end with their country's name, and their
// return address with the home country's. A list of every country (the
// United States first), OK and Cancel; Escape and the close box change nothing.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::platform {

// `countries` holds each country's code and name in the order the list shows
// them; `current` is the code chosen now. The code chosen with OK, or none.
std::optional<std::string> AskHomeCountry(int owner, const std::vector<std::pair<std::string, std::string>>& countries,
                                          const std::string& current);

}  // namespace qm::platform
