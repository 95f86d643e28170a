/*
 * Turns a change of a watched file into a new layout on the page. The first watch and each later
 * change of bitmap go through watch_files_of, whose callback runs lay_out_again; that either
 * reports a failure and leaves the shown window alone, or hands the new layout to the panel.
 */
#include "bench/live/panel_window_watch.h"

#include <cstdio>

#include "bench/command_line.h"
#include "bench/live/live_panel.h"

bool PanelWindowWatch::start(const WindowLayout &shown, std::string &error) {
    return watch_files_of(shown, error);
}

bool PanelWindowWatch::watch_files_of(const WindowLayout &layout, std::string &error) {
    bitmap_path_ = layout.bitmap_path;
    std::vector<std::string> files = {panel_path_};
    if (!bitmap_path_.empty()) files.push_back(bitmap_path_);
    return watch_.watch(files, [this] { lay_out_again(); }, error);
}

// What it prints goes where serve's start printed the window's lines.
void PanelWindowWatch::lay_out_again() {
    WindowLayout layout;
    std::string error;
    if (!lay_out_panel(panel_path_, window_, sizes_, layout, error)) {
        report_error("serve", error + " (the page keeps the window as it was laid out last)", 0);
        panel_.window_not_laid_out(error);
        return;
    }
    for (const std::string &warning : layout.warnings) report_error("serve", warning, 0);
    std::printf("Laid out again: %s", placement_text(layout).c_str());
    std::fflush(stdout);
    // Copied first, since the move below leaves layout's own path unspecified.
    std::string bitmap = layout.bitmap_path;
    panel_.show_window(std::move(layout));
    if (bitmap != bitmap_path_) {
        // watch_files_of reads just the bitmap path, so a layout holding nothing else will do.
        WindowLayout named;
        named.bitmap_path = bitmap;
        if (!watch_files_of(named, error)) report_error("serve", "warning: " + error + "; edits are not followed", 0);
    }
}
