# Command-line behaviour of the roadblaze program itself.
add_test(NAME app.help COMMAND roadblaze --help)
add_test(NAME app.bad_argument_exits_2
  COMMAND sh -c "$<TARGET_FILE:roadblaze> --no-such-option >/dev/null 2>&1; test $? -eq 2")
add_test(NAME app.headless_runs_the_frames_asked_for COMMAND roadblaze --headless --frames 30 --seed 7)
set_tests_properties(app.headless_runs_the_frames_asked_for PROPERTIES PASS_REGULAR_EXPRESSION "ran 30 frames")
