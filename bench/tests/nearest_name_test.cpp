// The "did you mean" hint: the nearest subcommand within a slip of the
// fingers, and none for a word that is not near any.
#include <gtest/gtest.h>

#include "bench/nearest_name.h"

namespace {

struct Guess {
    const char *word;
    const char *meant;  // "" for no hint
    const char *name;
};

TEST(NearestName, NamesTheSubcommandASlipAwayAndNoneForAFarWord) {
    static const std::vector<std::string> SUBCOMMANDS = {"help", "run", "render", "slats", "serve"};
    static const Guess CASES[] = {
        {"rnu", "run", "two neighbours swapped"},
        {"rendr", "render", "a letter left out"},
        {"servve", "serve", "a letter doubled"},
        {"slast", "slats", "a swap at the end"},
        {"hepl", "help", "a swap in help"},
        {"rum", "run", "one letter changed"},
        {"x", "", "one letter is not a slip of any name"},
        {"bogus", "", "nothing near"},
        {"rendering", "", "three letters too many"},
        {"", "", "an empty word"},
    };
    for (const Guess &c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nearest_name(c.word, SUBCOMMANDS), c.meant);
    }
}

TEST(NearestName, CountsEachKindOfEditOnce) {
    EXPECT_EQ(edit_distance("run", "run"), 0);
    EXPECT_EQ(edit_distance("rnu", "run"), 1);
    EXPECT_EQ(edit_distance("", "serve"), 5);
    EXPECT_EQ(edit_distance("slats", "stals"), 2);
}

}  // namespace
