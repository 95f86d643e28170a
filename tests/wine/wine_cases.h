// The cases of the Windows test program. Each runs alone in a process of
// its own, named on the command line; tests/wine/CMakeLists.txt registers
// every one of them with CTest under the same name.
#pragma once

// The module's declaration, as a host finds it in the DLL.
void gauges_are_found_by_name_with_their_sizes_and_areas();
void bitmaps_load_from_the_module_as_drawn();
void the_dll_outlives_threads_and_loads_afresh_after_unloading();
void loading_and_unloading_the_dll_touches_nothing_in_the_profile();

// The radio on the real clock.
void power_on_blinks_the_test_pattern_then_shows_the_frequency();
void a_selector_drag_moves_channel_frequency_pointer_and_knob();

// The slat gauge.
void slats_deploy_and_retract_on_a_speed_sweep();

// The memory file, across two processes, and saves cut short.
void store_memory_tuned_at_position_0();
void memory_comes_back_in_a_new_process();
void saves_terminated_at_random_moments_leave_a_whole_file();
void a_held_temporary_file_refuses_a_second_writer();
void two_radios_storing_at_once_lose_nothing_and_mix_nothing();
// The memory file's edges.
void a_plain_file_where_the_memory_folder_belongs_keeps_stores_in_memory();
void a_short_memory_file_loads_its_whole_slots_and_a_long_one_is_cut();
void profile_paths_of_216_and_217_characters_the_longest_kept_and_one_more();

// What the program runs as the child that saves_terminated_at_random_...
// starts: `program --store-in-a-loop PARENT_ID` stores until terminated.
inline constexpr const char *STORE_IN_A_LOOP_ARGUMENT = "--store-in-a-loop";
void store_in_a_loop_for(unsigned long parent);

// The child that two_radios_storing_at_once_... starts, twice:
// `program --store-beside-another PARENT_ID CHANNEL` stores on CHANNEL.
inline constexpr const char *STORE_BESIDE_ANOTHER_ARGUMENT = "--store-beside-another";
void store_beside_another_radio(unsigned long parent, int channel);
