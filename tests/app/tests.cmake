# Command-line behaviour of the roadblaze program itself.
add_test(NAME app.help COMMAND roadblaze --help)
add_test(NAME app.bad_argument_exits_2
  COMMAND sh -c "$<TARGET_FILE:roadblaze> --no-such-option >/dev/null 2>&1; test $? -eq 2")
add_test(NAME app.headless_runs_the_frames_asked_for
  COMMAND roadblaze --data ${CMAKE_CURRENT_BINARY_DIR}/app-data --headless --frames 30 --seed 7)
set_tests_properties(app.headless_runs_the_frames_asked_for PROPERTIES PASS_REGULAR_EXPRESSION "ran 30 frames")

# A store that cannot be saved is told in the window's title, not only in the log.
add_test(NAME app.an_unsaved_store_is_shown_in_the_window_title
  COMMAND roadblaze --data ${CMAKE_CURRENT_BINARY_DIR}/app-data --store /proc/roadblaze-no-store/store.db
          --screenshot ${CMAKE_CURRENT_BINARY_DIR}/unsaved-store.png --frames 1)
set_tests_properties(app.an_unsaved_store_is_shown_in_the_window_title PROPERTIES
  PASS_REGULAR_EXPRESSION "title tells the player: progress is not being saved" TIMEOUT 120)

# Stopped from outside, a headless run still ends the normal way (and so saves what is pending).
add_test(NAME app.a_stopped_headless_run_ends_normally
  COMMAND sh -c "timeout --preserve-status -s TERM 1 $<TARGET_FILE:roadblaze> --data ${CMAKE_CURRENT_BINARY_DIR}/app-data --headless --frames 2000000000 2>&1; echo \"exit code $?\"")
set_tests_properties(app.a_stopped_headless_run_ends_normally PROPERTIES
  PASS_REGULAR_EXPRESSION "stopped by a signal.*exit code 0" TIMEOUT 60)
