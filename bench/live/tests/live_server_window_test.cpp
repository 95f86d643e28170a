// The live server showing a window of a panel.cfg (serve --panel): the
// window the page gets, and the page's window points reaching the radio
// in its face's own pixels, through the host's one mapping
// face = floor((window - box origin) * face size / box size).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bench/live/tests/live_server_fixture.h"
#include "bench/render_panel.h"

namespace {

const std::string PACKAGE_PANEL = std::string(SOURCE_DIR) + "/release/panel.cfg";
const std::string FIXTURE = std::string(SOURCE_DIR) + "/bench/panels/sample_panel.cfg";
constexpr int FACE_PX = 175;
constexpr int KNOB_THRESHOLD_PX = 10;  // a frequency knob steps past this many face pixels
struct FacePoint {
    int x, y;
};
constexpr FacePoint POWER{57, 27}, SELECTOR{42, 134}, OUTER{95, 117};

struct WindowCase {
    std::string panel;
    const char *window;  // as asked; empty: the first placing a TaveloGau gauge
    const char *shown;   // the window's name as the page gets it
    int width, height;   // the window
    int box_x, box_y, box_size;  // the radio's box
    const char *name;
};
void PrintTo(const WindowCase &c, std::ostream *out) { *out << c.name; }

const WindowCase WINDOW_CASES[] = {
    {PACKAGE_PANEL, "", "Window00", 735, 595, 560, 420, 175, "the package's example at the face's size"},
    {FIXTURE, "", "Window00", 640, 480, 280, 120, 350, "the fixture's radio at 2x"},
    {FIXTURE, "window01", "WINDOW01", 400, 300, 10, 10, 88, "the fixture's radio at 0.5x"},
};

// The width and height in a PNG's header.
void png_size(const std::string &png, int &width, int &height) {
    auto word = [&](size_t at) {
        return int(static_cast<unsigned char>(png[at])) << 24 | int(static_cast<unsigned char>(png[at + 1])) << 16 |
               int(static_cast<unsigned char>(png[at + 2])) << 8 | int(static_cast<unsigned char>(png[at + 3]));
    };
    width = png.size() > 24 ? word(16) : 0;
    height = png.size() > 24 ? word(20) : 0;
}

// The text of the string field `name` in the state's JSON; empty if none.
std::string json_text(const std::string &json, const std::string &name) {
    size_t at = json.find("\"" + name + "\":\"");
    if (at == std::string::npos) return "";
    at += name.size() + 4;
    return json.substr(at, json.find('"', at) - at);
}

// The number field `name` in the state's JSON, as written.
std::string json_number(const std::string &json, const std::string &name) {
    size_t at = json.find("\"" + name + "\":");
    if (at == std::string::npos) return "";
    at += name.size() + 3;
    return json.substr(at, json.find_first_of(",}", at) - at);
}

// Whether the page shows the hand at the point: the last of the state's
// areas that holds it asks for it.
bool hand_at(const std::string &json, int x, int y) {
    bool hand = false;
    const nlohmann::json state = nlohmann::json::parse(json);
    for (const auto &area : state["areas"]) {
        int left = area["x"], top = area["y"], width = area["width"], height = area["height"];
        if (x >= left && x < left + width && y >= top && y < top + height) hand = area["hand"];
    }
    return hand;
}

class LiveWindowServer : public LiveServerTest {
protected:
    // Lays out `panel`'s window and shows it before the server starts.
    void show(const std::string &panel, const std::string &window) {
        WindowLayout layout;
        std::string error;
        ASSERT_TRUE(lay_out_panel(panel, window, default_module_path(), layout, error)) << error;
        panel_.show_window(std::move(layout));
        LiveServerTest::SetUp();
    }
    void SetUp() override {}

    // The first window point that the mapping takes to the face point, on
    // the radio's box (x, y, size): ceil(face * size / face size).
    static int to_window(int face, int origin, int size) { return origin + (face * size + FACE_PX - 1) / FACE_PX; }
    static int to_face(int window, int origin, int size) { return (window - origin) * FACE_PX / size; }

    void post_window(const char *action, int x, int y) { post_ok("/mouse", mouse_body(action, x, y)); }
    // A press on the face point, a drag that takes hold, `steps` drags of
    // dx, dy face pixels each, the release: at the window points for them.
    void turn(FacePoint from, int dx, int dy, int steps) {
        auto x = [&](int face) { return to_window(face, box_x_, box_size_); };
        auto y = [&](int face) { return to_window(face, box_y_, box_size_); };
        post_window("press", x(from.x), y(from.y));
        post_window("drag", x(from.x), y(from.y));
        for (int step = 1; step <= steps; ++step) post_window("drag", x(from.x + step * dx), y(from.y + step * dy));
        post_window("release", x(from.x + steps * dx), y(from.y + steps * dy));
    }
    // Power on and the selector at 0, where the frequency knobs tune; the
    // drags pass a step by a few face pixels, which at 0.5x the window's
    // points cannot give exactly.
    void tune_freely() {
        turn(POWER, 0, -14, 1);
        wait_for_state("\"power\":1");
        turn(SELECTOR, 22, 0, 5);
        wait_for_state("\"channel\":0");
    }

    int box_x_ = 0, box_y_ = 0, box_size_ = FACE_PX;
};

class LiveWindowCases : public LiveWindowServer, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        const WindowCase &c = GetParam();
        box_x_ = c.box_x;
        box_y_ = c.box_y;
        box_size_ = c.box_size;
        show(c.panel, c.window);
    }
};

TEST_P(LiveWindowCases, ThePageGetsTheWindowAtItsSizeWithTheRadiosAreasInItsBox) {
    const WindowCase &c = GetParam();
    std::string json = state();
    EXPECT_NE(json.find("\"face\":{\"width\":" + std::to_string(c.width) + ",\"height\":" +
                        std::to_string(c.height) + ",\"scale\":1,\"window\":\"" + c.shown + "\"}"),
              std::string::npos)
        << json;
    // The outer knob's area, 91..142 on the face, as the window shows it.
    int left = to_window(91, c.box_x, c.box_size), top = to_window(113, c.box_y, c.box_size);
    int right = to_window(143, c.box_x, c.box_size), bottom = to_window(165, c.box_y, c.box_size);
    EXPECT_NE(json.find("{\"x\":" + std::to_string(left) + ",\"y\":" + std::to_string(top) + ",\"width\":" +
                        std::to_string(right - left) + ",\"height\":" + std::to_string(bottom - top)),
              std::string::npos)
        << json;
    // The page comes with the face image's size: it is laid out before the state comes.
    for (const char *path : {"/", "/index.html"}) {
        auto page = client_->Get(path);
        ASSERT_TRUE(page);
        EXPECT_NE(page->body.find("<img id=\"face\" alt=\"The radio face\" draggable=\"false\" width=\"" +
                                  std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) + "\">"),
                  std::string::npos)
            << path;
    }
    auto face = client_->Get("/face.png");
    ASSERT_TRUE(face);
    int width = 0, height = 0;
    png_size(face->body, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
}

// The outer knob steps once the pointer is more than 10 face pixels from
// where it took hold: the window point just short of that does nothing.
TEST_P(LiveWindowCases, APostedWindowPointReachesTheRadioInItsOwnPixels) {
    const WindowCase &c = GetParam();
    tune_freely();
    std::string before = state();
    std::string frequency = json_text(before, "frequency");
    int held_x = to_window(OUTER.x, c.box_x, c.box_size), y = to_window(OUTER.y, c.box_y, c.box_size);
    int short_x = held_x;
    while (to_face(short_x + 1, c.box_x, c.box_size) - OUTER.x <= KNOB_THRESHOLD_PX) ++short_x;
    post_window("press", held_x, y);
    post_window("drag", held_x, y);
    post_window("drag", short_x, y);
    EXPECT_EQ(json_text(state(), "frequency"), frequency) << "a drag short of a step, in face pixels";
    post_window("drag", short_x + 1, y);
    post_window("release", short_x + 1, y);
    std::string after = wait_until_state(
        [&](const std::string &now) { return json_text(now, "frequency") != frequency; }, "a new frequency");
    EXPECT_NEAR(std::stod(json_text(after, "frequency")), std::stod(frequency) + 1, 0.001);
}

// What is done in the window is recorded at the face points the host
// mapped, and the file replays to the expectations Stop wrote.
TEST_P(LiveWindowCases, WhatIsDoneInTheWindowReplaysWithRun) {
    post_ok("/recording/start", "");
    tune_freely();
    turn(OUTER, 12, 0, 1);
    wait_for_state("KEY_COM_RADIO_WHOLE_INC");
    auto stopped = post("/recording/stop", "");
    ASSERT_TRUE(stopped);
    ASSERT_EQ(stopped->status, 200) << stopped->body;
    const std::string &file = stopped->body;
    EXPECT_NE(file.find(" press " + std::to_string(OUTER.x) + " " + std::to_string(OUTER.y)), std::string::npos)
        << file;
    std::string out = make_temporary_folder("live-window-replay");
    std::ofstream(out + "/recorded.scenario") << file;
    std::string replay = std::string(PANELBENCH_PROGRAM) + " run --quiet '" + out + "/recorded.scenario' --out '" +
                         out + "' > /dev/null";
    EXPECT_EQ(std::system(replay.c_str()), 0) << file;
    std::ifstream events(out + "/events.csv");
    std::stringstream csv;
    csv << events.rdbuf();
    EXPECT_NE(csv.str().find("KEY_COM_RADIO_WHOLE_INC"), std::string::npos) << csv.str();
    remove_folder(out);
}

INSTANTIATE_TEST_SUITE_P(Windows, LiveWindowCases, ::testing::ValuesIn(WINDOW_CASES),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Another module's gauge over the top half of the radio takes the presses
// there: they do nothing, and neither do their drags over the radio.
TEST_F(LiveWindowServer, APressOnAnotherModulesBoxDoesNothing) {
    std::string folder = make_temporary_folder("live-window-test");
    std::ofstream(folder + "/panel.cfg") << "[Window00]\nsize_mm=300,300\ngauge00=TaveloGau!Com_AR3201, 0, 0\n"
                                            "gauge01=Other!Cover, 0, 0, 175, 90\n";
    show(folder + "/panel.cfg", "");
    remove_folder(folder);
    std::string start = json_number(state(), "channel");
    turn(POWER, 0, -11, 2);
    turn(SELECTOR, start == "0" ? -20 : 20, 0, 1);  // below the cover: reaches the radio
    wait_until_state([&](const std::string &now) { return json_number(now, "channel") != start; },
                     "another channel");
    EXPECT_EQ(json_number(state(), "power"), "0") << "the power knob is under the cover";
    // The page's pointer shows the hand where a press reaches a control.
    EXPECT_FALSE(hand_at(state(), POWER.x, POWER.y)) << "under the cover";
    EXPECT_TRUE(hand_at(state(), SELECTOR.x, SELECTOR.y)) << "below it";
}

}  // namespace
