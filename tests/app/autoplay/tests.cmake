# The autoplayer's eyes and thumb are the game program's own sources (app/), built into this test.
if(TARGET test_app_autoplay)
  target_sources(test_app_autoplay PRIVATE ${CMAKE_SOURCE_DIR}/app/AutoplayAim.cpp)
endif()
