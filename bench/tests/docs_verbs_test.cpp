// docs/panelbench.md lists the scenario verbs as the verb table has them:
// exactly its verbs, in its order, each with the usage --help gives it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/scenario/scenario_parser.h"

namespace {

// The first cell of each row of the table headed "| action | does |":
// "`press CONTROL`, `press X Y`" as --help writes it, "press CONTROL |
// press X Y"; a pipe escaped for the table as the pipe.
std::vector<std::string> documented_usages(std::istream &docs) {
    std::vector<std::string> usages;
    std::string line;
    while (std::getline(docs, line) && line != "| action | does |") {
    }
    std::getline(docs, line);  // |---|---|
    while (std::getline(docs, line) && line.rfind("| `", 0) == 0) {
        std::string cell;
        for (size_t i = 2; i < line.size() && line.compare(i, 3, " | ") != 0; ++i) {
            if (line.compare(i, 2, "\\|") == 0) ++i;
            cell += line[i];
        }
        std::string usage;
        for (size_t at = 0; at < cell.size();) {
            size_t open = cell.find('`', at), close = cell.find('`', open + 1);
            if (open == std::string::npos || close == std::string::npos) break;
            usage += (usage.empty() ? "" : " | ") + cell.substr(open + 1, close - open - 1);
            at = close + 1;
        }
        usages.push_back(usage);
    }
    return usages;
}

TEST(DocsVerbsTest, PanelbenchMdListsEveryVerbWithItsUsage) {
    std::ifstream docs(SOURCE_DIR "/docs/panelbench.md");
    ASSERT_TRUE(docs) << "cannot read docs/panelbench.md";
    EXPECT_EQ(documented_usages(docs), scenario_usages());
}

TEST(DocsVerbsTest, TheDocumentedRowsAreReadAsTheTableWritesThem) {
    std::istringstream docs(
        "text\n| action | does |\n|---|---|\n"
        "| `press CONTROL`, `press X Y` | presses |\n"
        "| `chart FILE.svg\\|FILE.png [\"CAPTION\"]` | draws `a`, `b` |\n"
        "\nafter\n| `wait` | not in the table |\n");
    EXPECT_EQ(documented_usages(docs),
              (std::vector<std::string>{"press CONTROL | press X Y",
                                        "chart FILE.svg|FILE.png [\"CAPTION\"]"}));
}

}  // namespace
