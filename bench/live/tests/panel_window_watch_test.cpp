// serve --panel follows the panel.cfg as the designer edits it: each save,
// in place or by rename as editors do it, and the bitmap made where it was
// missing, lay the window out again on the server's thread within a
// second, the radio's state kept; an edit that cannot be laid out is shown
// with its file and line, and the last good layout stays.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "bench/bench_panel.h"
#include "bench/live/live_panel.h"
#include "bench/live/panel_window_watch.h"

namespace fs = std::filesystem;

namespace {

// The longest a wait may take; one whose condition is met sooner ends sooner.
constexpr std::chrono::milliseconds FOLLOWED_WITHIN{1000};
// These count from the radio's own corner, so a test adds the radio's place in the window to get
// the point to press.
constexpr int POWER_X = 57, POWER_Y = 27, SELECTOR_X = 42, SELECTOR_Y = 134;  // on the face

std::string panel_text(int radio_x, int radio_y, const std::string &more = "") {
    return "[Window00]\r\nsize_mm=400,300\r\n" + more + "gauge00=Other!Clock, 300, 200, 50, 50\r\ngauge01=TaveloGau!Com_AR3201, " +
           std::to_string(radio_x) + ", " + std::to_string(radio_y) + ", 175, 175\r\n";
}

class PanelWindowWatchTest : public ::testing::Test {
protected:
    // The order matters: panel.cfg has to exist before it is laid out, and the watch starts last,
    // with the very layout the panel already shows, so that a later change is a change from that.
    void SetUp() override {
        folder_ = make_temporary_folder("panel-window-watch");
        ASSERT_FALSE(folder_.empty());
        path_ = folder_ + "/panel.cfg";
        save_in_place(panel_text(10, 10));
        std::string error;
        ASSERT_TRUE(learn_gauge_sizes(default_module_path(), sizes_, error)) << error;
        WindowLayout layout;
        ASSERT_TRUE(lay_out_panel(path_, "", sizes_, layout, error)) << error;
        panel_ = std::make_unique<LivePanel>();
        panel_->show_window(layout);
        ASSERT_TRUE(panel_->open(default_module_path(), folder_ + "/profile", error)) << error;
        watch_ = std::make_unique<PanelWindowWatch>(context_, *panel_, path_, "", sizes_);
        ASSERT_TRUE(watch_->start(layout, error)) << error;
    }
    // The watch was built on the panel, so it goes first. The folder with the watched file goes
    // last, when nothing follows it any more.
    void TearDown() override {
        watch_.reset();
        panel_.reset();
        remove_folder(folder_);
    }

    // The temporary stream closes at the end of the statement, so the text is on file when this
    // returns. Binary mode keeps the \r\n as given.
    void save_in_place(const std::string &text) { std::ofstream(path_, std::ios::binary | std::ios::trunc) << text; }
    // As vim and most editors save: a new file renamed over the old one.
    void save_by_rename(const std::string &text) {
        // Closed before the rename below, so the name panel.cfg passes from one whole file to
        // another and is never seen half written.
        std::ofstream(path_ + ".swp", std::ios::binary) << text;
        ASSERT_EQ(std::rename((path_ + ".swp").c_str(), path_.c_str()), 0);
    }
    // Runs the server's context until `done`, or for FOLLOWED_WITHIN; true when done.
    bool follows(const std::function<bool(const PanelSnapshot &)> &done) {
        // The context runs on the test's own thread in slices of 5 ms, with `done` asked between
        // them. It is asked once more at the end, since the last slice may have brought the change
        // just as the time ran out.
        auto until = std::chrono::steady_clock::now() + FOLLOWED_WITHIN;
        while (!done(panel_->snapshot()) && std::chrono::steady_clock::now() < until)
            context_.run_for(std::chrono::milliseconds(5));
        return done(panel_->snapshot());
    }
    // Where the radio's areas begin in the window: the least x and y of the
    // areas with the hand.
    static std::pair<int, int> radio_at(const PanelSnapshot &snapshot) {
        // Larger than any place in the window, so the first area with the hand replaces it; with
        // no such area both stay at 1 << 30. The areas begin somewhere inside the radio, so tests
        // compare two results and do not read one as the radio's corner.
        int x = 1 << 30, y = 1 << 30;
        for (const FaceArea &area : snapshot.areas)
            if (area.hand) x = std::min(x, area.x), y = std::min(y, area.y);
        return {x, y};
    }
    // Presses the power control, drags it 11 px up and lets go there, then runs three cycles
    // before the caller reads the state. The arguments must be where the radio sits now.
    void press_power(int radio_x, int radio_y) {
        for (MouseKind kind : {MouseKind::press, MouseKind::drag})
            panel_->mouse(MouseRequest{kind, radio_x + POWER_X, radio_y + POWER_Y});
        panel_->mouse(MouseRequest{MouseKind::drag, radio_x + POWER_X, radio_y + POWER_Y - 11});
        panel_->mouse(MouseRequest{MouseKind::release, radio_x + POWER_X, radio_y + POWER_Y - 11});
        for (int i = 0; i < 3; ++i) panel_->cycle();
    }

    // Declared before the watch and so destroyed after it, as the watch is built on this context.
    boost::asio::io_context context_;
    std::string folder_, path_;
    GaugeSizes sizes_;
    std::unique_ptr<LivePanel> panel_;
    std::unique_ptr<PanelWindowWatch> watch_;
};

TEST_F(PanelWindowWatchTest, EachSaveMovesTheRadioAndABrokenOneKeepsTheLastGoodLayout) {
    // The starting place, with the radio at 10, 10; each later move is measured from here.
    std::pair<int, int> first = radio_at(panel_->snapshot());
    std::string recording_error;
    // Started before the power press and stopped only at the end, so one recording spans all the
    // new layouts.
    ASSERT_TRUE(panel_->start_recording(recording_error)) << recording_error;
    press_power(10, 10);
    ASSERT_EQ(panel_->snapshot().power, 1);
    unsigned com = panel_->snapshot().com_code;

    save_by_rename(panel_text(200, 100));
    EXPECT_TRUE(follows([&](const PanelSnapshot &s) { return radio_at(s) != first; }));
    std::pair<int, int> moved = radio_at(panel_->snapshot());
    // From 10, 10 to 200, 100 is 190 across and 90 down.
    EXPECT_EQ(moved.first - first.first, 190) << "the radio moved by the edit";
    EXPECT_EQ(moved.second - first.second, 90);

    // The text replaced is gauge01's x and y: gauge00 has \"200, 50\", which does not match. Only
    // the y becomes unreadable.
    save_in_place(panel_text(200, 100).replace(panel_text(200, 100).find("200, 100"), 8, "200, x"));
    EXPECT_TRUE(follows([](const PanelSnapshot &s) { return !s.window_problem.empty(); }));
    EXPECT_EQ(panel_->snapshot().window_problem,
              path_ + ":4: gauge01: expected a whole number for the gauge's y, found 'x'");
    EXPECT_EQ(radio_at(panel_->snapshot()), moved) << "the last good layout stays";

    save_by_rename(panel_text(30, 40));
    EXPECT_TRUE(follows([](const PanelSnapshot &s) { return s.window_problem.empty(); }));
    EXPECT_EQ(radio_at(panel_->snapshot()).first - first.first, 20) << "mended, and moved again";

    PanelSnapshot now = panel_->snapshot();
    EXPECT_EQ(now.power, 1) << "the radio's state is kept";
    EXPECT_EQ(now.com_code, com);
    EXPECT_TRUE(now.recording) << "and the recording under way";
    // The radio at its new place takes the press: the selector a channel on.
    int channel = now.channel, dx = channel < 4 ? -16 : 16;
    for (MouseKind kind : {MouseKind::press, MouseKind::drag})
        panel_->mouse(MouseRequest{kind, 30 + SELECTOR_X, 40 + SELECTOR_Y});
    panel_->mouse(MouseRequest{MouseKind::drag, 30 + SELECTOR_X + dx, 40 + SELECTOR_Y});
    panel_->mouse(MouseRequest{MouseKind::release, 30 + SELECTOR_X + dx, 40 + SELECTOR_Y});
    for (int i = 0; i < 3; ++i) panel_->cycle();
    EXPECT_EQ(panel_->snapshot().channel, channel < 4 ? channel + 1 : channel - 1);
    std::string file;
    ASSERT_TRUE(panel_->stop_recording(file));
    // The press was at 72, 174 in the window; less the radio's 30, 40 that is 42, 134 on its face.
    EXPECT_NE(file.find("press 42 134"), std::string::npos) << "face points, wherever the radio sat\n" << file;
}

TEST_F(PanelWindowWatchTest, ABitmapMadeWhereItWasMissingIsTakenAndALineNotReadIsShown) {
    // The radio stays at 10, 10 throughout this test, so the face's version, not its place, shows
    // that the window was drawn again.
    uint64_t face = panel_->snapshot().face_version;
    save_in_place(panel_text(10, 10, "file=Back.BMP\r\ngauge05=Other!Trim, 1\r\n"));
    EXPECT_TRUE(follows([](const PanelSnapshot &s) { return s.window_warnings.size() == 2; }));
    std::vector<std::string> warnings = panel_->snapshot().window_warnings;
    // Stops the test here if the wait ran out, before the two entries are indexed.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], path_ + ":3: warning: the bitmap Back.BMP is not there; the window is drawn without it");
    EXPECT_EQ(warnings[1], path_ + ":4: warning: gauge05: expected the gauge's x and y after Other!Trim, found "
                                   "1 number; the gauge is not placed");
    EXPECT_GT(panel_->snapshot().face_version, face);
    face = panel_->snapshot().face_version;

    // panel.cfg itself is not saved again: the new bitmap alone must bring the new layout. The one
    // warning then left is gauge05's.
    fs::copy_file(std::string(SOURCE_DIR) + "/bench/panels/Main_Panel.BMP", folder_ + "/back.bmp");
    EXPECT_TRUE(follows([](const PanelSnapshot &s) { return s.window_warnings.size() == 1; }))
        << "the bitmap, found in another case, no longer missing";
    EXPECT_GT(panel_->snapshot().face_version, face);
}

TEST_F(PanelWindowWatchTest, ClosedItLeavesTheServersContextWithNothingToWaitFor) {
    watch_->close();
    auto started = std::chrono::steady_clock::now();
    // run_for returns early once the context has no work. A timer or read still pending after
    // close would hold it for the full five seconds, well past the limit of one.
    context_.run_for(std::chrono::seconds(5));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

}  // namespace
