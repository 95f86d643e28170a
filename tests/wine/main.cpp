// The Windows test program: runs the case named on the command line against
// the real TaveloGau.dll and ends with a line "N passed, N failed". Exits 0
// only when every check passed and at least one was made. `--list` prints
// the case names, one a line; `--store-in-a-loop PARENT_ID` is the child a
// crash case starts and terminates, `--store-beside-another PARENT_ID
// CHANNEL` one of the two radios the two-radio case starts. A case runs in
// the profile folder that TAVELO_CASE_PROFILE names, where it is set.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/wine/case_profile.h"
#include "tests/wine/check.h"
#include "tests/wine/wine_cases.h"

namespace {

struct WineCase {
    const char *name;
    void (*run)(void);
};

const WineCase WINE_CASES[] = {
    {"gauges_are_found_by_name_with_their_sizes_and_areas", gauges_are_found_by_name_with_their_sizes_and_areas},
    {"bitmaps_load_from_the_module_as_drawn", bitmaps_load_from_the_module_as_drawn},
    {"the_dll_outlives_threads_and_loads_afresh_after_unloading", the_dll_outlives_threads_and_loads_afresh_after_unloading},
    {"loading_and_unloading_the_dll_touches_nothing_in_the_profile", loading_and_unloading_the_dll_touches_nothing_in_the_profile},
    {"power_on_blinks_the_test_pattern_then_shows_the_frequency", power_on_blinks_the_test_pattern_then_shows_the_frequency},
    {"a_selector_drag_moves_channel_frequency_pointer_and_knob", a_selector_drag_moves_channel_frequency_pointer_and_knob},
    {"slats_deploy_and_retract_on_a_speed_sweep", slats_deploy_and_retract_on_a_speed_sweep},
    {"saves_terminated_at_random_moments_leave_a_whole_file", saves_terminated_at_random_moments_leave_a_whole_file},
    {"a_held_temporary_file_refuses_a_second_writer", a_held_temporary_file_refuses_a_second_writer},
    {"two_radios_storing_at_once_lose_nothing_and_mix_nothing", two_radios_storing_at_once_lose_nothing_and_mix_nothing},
    {"a_plain_file_where_the_memory_folder_belongs_keeps_stores_in_memory", a_plain_file_where_the_memory_folder_belongs_keeps_stores_in_memory},
    {"a_short_memory_file_loads_its_whole_slots_and_a_long_one_is_cut", a_short_memory_file_loads_its_whole_slots_and_a_long_one_is_cut},
    {"profile_paths_of_216_and_217_characters_the_longest_kept_and_one_more", profile_paths_of_216_and_217_characters_the_longest_kept_and_one_more},
    {"store_memory_tuned_at_position_0", store_memory_tuned_at_position_0},
    {"memory_comes_back_in_a_new_process", memory_comes_back_in_a_new_process},
    {nullptr, nullptr},
};

const WineCase *find_case(const char *name) {
    for (const WineCase *c = WINE_CASES; c->name; ++c)
        if (strcmp(c->name, name) == 0) return c;
    return nullptr;
}

}  // namespace

int main(int argc, char **argv) {
    if (!use_case_profile()) {
        fprintf(stderr, "cannot use the profile folder TAVELO_CASE_PROFILE names\n");
        return 2;
    }
    if (argc == 3 && strcmp(argv[1], STORE_IN_A_LOOP_ARGUMENT) == 0) {
        store_in_a_loop_for(strtoul(argv[2], nullptr, 10));
        return 1;  // it stores until terminated
    }
    if (argc == 4 && strcmp(argv[1], STORE_BESIDE_ANOTHER_ARGUMENT) == 0) {
        store_beside_another_radio(strtoul(argv[2], nullptr, 10), atoi(argv[3]));
        return 1;  // it exits with its count of lost stores
    }
    if (argc != 2) {
        fprintf(stderr, "usage: %s CASE | --list\n", argv[0]);
        return 2;
    }
    if (strcmp(argv[1], "--list") == 0) {
        for (const WineCase *c = WINE_CASES; c->name; ++c) printf("%s\n", c->name);
        return 0;
    }
    const WineCase *chosen = find_case(argv[1]);
    if (!chosen) {
        fprintf(stderr, "no case named %s\n", argv[1]);
        return 2;
    }
    chosen->run();
    if (checks_passed() + checks_failed() == 0)
        record_check(false, __FILE__, __LINE__, "the case made no check");
    printf("%d passed, %d failed\n", checks_passed(), checks_failed());
    return checks_failed() == 0 ? 0 : 1;
}
