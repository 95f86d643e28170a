/*
 * Opens a panel on a temporary profile folder with a fixed clock, and unloads the host before
 * deleting the folder it was given.
 */
#include "bench/tests/bench_panel_fixture.h"

#include "kernel_control.h"

void BenchPanelTest::SetUp() {
    profile = make_temporary_folder("panelbench-test-profile");
    ASSERT_FALSE(profile.empty());
    substitute_kernel_set_tick(1000);
    std::string error;
    ASSERT_TRUE(open_bench_panel(panel, default_module_path(), profile, error)) << error;
}

void BenchPanelTest::TearDown() {
    panel.host.unload();
    remove_folder(profile);
    substitute_kernel_use_real_clock();
}
