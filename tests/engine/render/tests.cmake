# The windowed program itself: it renders the showcase unseen and writes a PNG (the pixels are
# checked by GlRender in test_engine_render), and a scene that does not exist is bad input.
add_test(NAME render.screenshot_of_the_showcase
  COMMAND sh -c "rm -f showcase_cli.png && $<TARGET_FILE:roadblaze> --screenshot showcase_cli.png --frames 150 --scene showcase && test -s showcase_cli.png"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(render.screenshot_of_the_showcase PROPERTIES TIMEOUT 120)
add_test(NAME render.screenshot_of_a_missing_scene_exits_2
  COMMAND sh -c "$<TARGET_FILE:roadblaze> --screenshot missing.png --frames 1 --scene no_such_scene >/dev/null 2>&1; test $? -eq 2"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
