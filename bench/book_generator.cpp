/*
 * Writes repeatable random address books for the benchmarks and gives them one shared scratch
 * folder. WriteRandomBook draws every field from a Mersenne Twister seeded by the caller, so the
 * same seed and count produce the same file. It returns the byte count so callers can report the
 * file size. BenchFolder makes one temporary folder per process on its first call and removes it,
 * with everything in it, at exit.
 */
#include "book_generator.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace qm::bench {

namespace {

// Word pools; pick chooses from each one with rng() modulo its size.
const std::vector<const char*> kFirst = {"James",   "Mary",  "Robert",   "Patricia",  "John",    "Jennifer",
                                         "Michael", "Linda", "David",    "Elizabeth", "William", "Barbara",
                                         "Richard", "Susan", "Joseph",   "Jessica",   "Thomas",  "Sarah",
                                         "Charles", "Karen", "Andr\xE9", "Zo\xEB"};
const std::vector<const char*> kLast = {
    "Smith",     "Johnson", "Williams", "Brown",  "Jones",    "Garcia", "Miller", "Davis", "Rodriguez", "Martinez",
    "Hernandez", "Lopez",   "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore", "Jackson",   "Martin"};
const std::vector<const char*> kStreet = {"Main St",   "Oak Ave",        "Maple Dr", "Cedar Ln", "Elm St",
                                          "Park Blvd", "Washington Ave", "Lake Rd",  "Hill St",  "Sunset Blvd"};
const std::vector<const char*> kCity = {"Springfield", "Riverside", "Franklin", "Greenville", "Bristol",
                                        "Clinton",     "Fairview",  "Salem",    "Madison",    "Georgetown"};
const std::vector<const char*> kState = {"IL", "CA", "TN", "SC", "VA", "NY", "OR", "MA", "WI", "TX"};

}  // namespace

size_t WriteRandomBook(const std::string& path, size_t records, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&rng](const std::vector<const char*>& v) { return v[rng() % v.size()]; };
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    size_t bytes = 0;
    char line[256];
    for (size_t i = 0; i < records; ++i) {
        // About one record in four gets an "Apt N" suite, with N from 1 to 90; the rest leave that
        // field empty.
        const bool suite = rng() % 4 == 0;
        // Writes one record per line, with fields split by '^': first and last name, then a house
        // number from 100 to 9,099 with its street, then the suite, city and state. Next comes a
        // zip padded to five digits (42 becomes 00042), then the loop index i and a constant 1,
        // with CR LF at the end.
        int n = std::snprintf(line, sizeof line, "%s %s^%u %s^%s%s^%s^%s^%05u^%zu^1\r\n", pick(kFirst), pick(kLast),
                              static_cast<unsigned>(rng() % 9000 + 100), pick(kStreet), suite ? "Apt " : "",
                              suite ? std::to_string(rng() % 90 + 1).c_str() : "", pick(kCity), pick(kState),
                              static_cast<unsigned>(rng() % 99999), i);
        std::fwrite(line, 1, static_cast<size_t>(n), out);
        bytes += static_cast<size_t>(n);
    }
    std::fclose(out);
    return bytes;
}

std::string BenchFolder() {
    // Built once, on the first call; the atexit cleanup calls BenchFolder again and gets the
    // stored name back without making a new folder.
    static std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmark-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(BenchFolder(), ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

}  // namespace qm::bench
