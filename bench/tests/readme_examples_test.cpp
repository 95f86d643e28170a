// The README's and docs/testing.md's commands as a newcomer runs them: the
// panelbench examples, run where the tree's files are, write only under
// build/, so they leave the tree clean; and the by-hand build starts with
// scripts/setup, without which the browser tests fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/bench_panel.h"
#include "bench/tests/panelbench_process.h"

namespace fs = std::filesystem;

namespace {

const char PROGRAM[] = "build/bench/bench/panelbench";

std::string read_file(const std::string &path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The README's `build/bench/bench/panelbench ...` lines, continuations
// joined and comments dropped, as argument lists.
std::vector<std::vector<std::string>> readme_commands() {
    std::istringstream lines(read_file(std::string(SOURCE_DIR) + "/README.md"));
    std::vector<std::vector<std::string>> commands;
    std::string line, joined;
    while (std::getline(lines, line)) {
        if (joined.empty() && line.rfind(PROGRAM, 0) != 0) continue;
        joined += line.substr(0, line.find('#'));
        while (!joined.empty() && joined.back() == ' ') joined.pop_back();
        if (!joined.empty() && joined.back() == '\\') {
            joined.pop_back();
            continue;
        }
        std::istringstream words(joined.substr(sizeof PROGRAM - 1));
        std::vector<std::string> arguments;
        for (std::string word; words >> word;) arguments.push_back(word);
        commands.push_back(arguments);
        joined.clear();
    }
    return commands;
}

TEST(ReadmeExamples, ThePanelbenchCommandsWriteOnlyUnderBuild) {
    std::string folder = make_temporary_folder("panelbench-readme");
    ASSERT_FALSE(folder.empty());
    // The tree's files the commands read, beside nothing else.
    fs::create_symlink(std::string(SOURCE_DIR) + "/bench", folder + "/bench");
    std::vector<std::vector<std::string>> commands = readme_commands();
    size_t run = 0;
    for (const std::vector<std::string> &arguments : commands) {
        if (arguments.empty() || arguments[0] == "serve" || arguments[0] == "help") continue;
        SCOPED_TRACE(arguments[0]);
        ++run;
        std::vector<std::string> quiet = arguments;
        if (quiet[0] == "run") quiet.push_back("--quiet");
        ProcessResult result = run_panelbench(quiet, folder);
        EXPECT_EQ(result.exit_code, 0) << result.err;
    }
    EXPECT_GE(run, 4u) << "run, render, render --panel and slats";
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "bench" && entry.path().filename() != "build")
            left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << "written beside the tree's files, not under build/";
    EXPECT_TRUE(fs::is_regular_file(folder + "/build/face.png"));
    remove_folder(folder);
}

TEST(ReadmeExamples, TheByHandBuildInTestingStartsWithScriptsSetup) {
    std::string testing = read_file(std::string(SOURCE_DIR) + "/docs/testing.md");
    size_t command = testing.find("cmake --preset native && cmake --build --preset native");
    ASSERT_NE(command, std::string::npos);
    size_t block = testing.rfind("```sh\n", command);
    ASSERT_NE(block, std::string::npos);
    EXPECT_EQ(testing.substr(block + 6, 13), "scripts/setup") << testing.substr(block, command - block);
}

}  // namespace
