// `serve --panel`: the window followed as the designer edits it. When the
// panel.cfg or the window's bitmap changes (file_watch.h), the window is
// laid out again, as `render --panel` lays it out, with the module's gauge
// sizes learnt at start, and the live panel shows it at once: the radio's
// state and a recording under way stay as they are. A panel.cfg that
// cannot be laid out is shown on the page with its file, line and reason,
// and the last good layout stays.
#pragma once

#include <boost/asio/io_context.hpp>

#include <string>

#include "bench/live/file_watch.h"
#include "bench/render_panel.h"

class LivePanel;

class PanelWindowWatch {
public:
    PanelWindowWatch(boost::asio::io_context &context, LivePanel &panel, std::string panel_path,
                     std::string window, GaugeSizes sizes)
        : watch_(context), panel_(panel), panel_path_(std::move(panel_path)),
          window_(std::move(window)), sizes_(std::move(sizes)) {}

    // Watches the panel.cfg and the bitmap `shown` names, the layout the
    // panel shows now. False with the reason when the files cannot be
    // watched.
    bool start(const WindowLayout &shown, std::string &error);
    void close() { watch_.close(); }

private:
    void lay_out_again();
    bool watch_files_of(const WindowLayout &layout, std::string &error);

    FileWatch watch_;
    LivePanel &panel_;
    const std::string panel_path_;
    const std::string window_;
    const GaugeSizes sizes_;
    std::string bitmap_path_;  // of the layout shown
};
