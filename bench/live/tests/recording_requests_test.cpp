// Record, Mark and Stop as the page posts them: a second Record while one
// runs is refused with when the running one began, a Mark may carry a note
// that goes into the file as a comment, and neither Mark nor Stop takes a
// field it does not know.
#include <sstream>

#include "bench/live/tests/live_server_fixture.h"
#include "bench/scenario/scenario_parser.h"

namespace {

TEST_F(LiveServerTest, ASecondRecordWhileOneRunsIsRefusedWithWhenItStarted) {
    post_ok("/recording/start", "");
    auto second = post("/recording/start", "");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 409);
    EXPECT_EQ(second->body.rfind("a recording is under way since ", 0), 0u) << second->body;
    EXPECT_NE(second->body.find(" UTC: Stop gives its file before another starts\n"), std::string::npos)
        << second->body;
    post_ok("/recording/mark", "");
    auto stopped = post("/recording/stop", "");
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->status, 200);
    EXPECT_NE(stopped->body.find("# mark 1"), std::string::npos) << "the first recording goes on:\n"
                                                                  << stopped->body;
    post_ok("/recording/start", "");  // after Stop, a new one starts
}

struct FieldCase {
    const char *path;
    std::string body;
    int status;
    const char *reason;
    const char *name;
};

TEST_F(LiveServerTest, MarkAndStopRefuseFieldsTheyDoNotKnow) {
    static const FieldCase CASES[] = {
        {"/recording/mark", "name=x", 400, "unexpected field 'name'\n", "a mark's unknown field"},
        {"/recording/mark", "note=a&x=1", 400, "unexpected field 'x'\n", "a note and an unknown field"},
        {"/recording/mark", "note=" + std::string(81, 'n'), 400,
         "note is longer than 80 characters\n", "a note of 81 characters"},
        {"/recording/stop", "note=a", 400, "unexpected field 'note'\n", "a stop with a note"},
        {"/recording/stop", "x=1", 400, "unexpected field 'x'\n", "a stop's unknown field"},
    };
    post_ok("/recording/start", "");
    for (const FieldCase &entry : CASES) {
        SCOPED_TRACE(entry.name);
        expect_refused(entry.path, entry.body, entry.status, entry.reason);
    }
    wait_for_state("\"recording\":{\"active\":true,\"full\":false,\"marks\":0");
}

TEST_F(LiveServerTest, AMarksNoteIsItsCommentAndCannotBreakTheLine) {
    post_ok("/recording/start", "");
    // 80 characters, two of them not ASCII, with a line break and a '#'.
    std::string note = "take %232%0A5 s in%0D%C3%A9t%C3%A9 " + std::string(61, 'x');
    post_ok("/recording/mark", "note=" + note);
    auto stopped = post("/recording/stop", "");
    ASSERT_TRUE(stopped);
    const std::string &file = stopped->body;
    size_t at = file.find("# mark 1: take #2");
    ASSERT_NE(at, std::string::npos) << file;
    std::string line = file.substr(at, file.find('\n', at) - at);
    EXPECT_NE(line.find(std::string(61, 'x')), std::string::npos) << "the whole note on one line: " << line;
    Scenario scenario;
    std::istringstream text(file);
    std::string error;
    EXPECT_TRUE(parse_scenario(text, "recorded.scenario", scenario, error)) << error << "\n" << file;
}

// A note of 80 characters is taken whatever their UTF-8 length, sent as a
// browser sends a form: every byte of a character past ASCII %-escaped.
TEST_F(LiveServerTest, AMarksNoteOfEightyCharactersIsTakenHoweverLongTheirBytes) {
    const struct {
        const char *escaped;  // one character
        const char *name;
    } cases[] = {
        {"%C3%A9", "two bytes each"},
        {"%E2%9C%88", "three bytes each"},
        {"%F0%9F%9B%A9", "four bytes each"},
    };
    post_ok("/recording/start", "");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string note;
        for (size_t i = 0; i < MARK_NOTE_CHARS; ++i) note += c.escaped;
        post_ok("/recording/mark", "note=" + note);
    }
    auto stopped = post("/recording/stop", "");
    ASSERT_TRUE(stopped);
    EXPECT_NE(stopped->body.find("# mark 3: \\xF0\\x9F\\x9B\\xA9"), std::string::npos) << stopped->body;
}

}  // namespace
