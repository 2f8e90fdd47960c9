# The autoplayer's eyes and thumb are the game program's own (app/), built once for it and this test.
if(TARGET test_app_autoplay)
  target_sources(test_app_autoplay PRIVATE $<TARGET_OBJECTS:roadblaze_autoplayer>)
endif()
