# The end-to-end runs start the game itself: it must be built first.
if(TARGET test_e2e AND TARGET roadblaze)
  add_dependencies(test_e2e roadblaze)
endif()
if(TARGET test_e2e AND RB_SANITIZE)
  target_compile_definitions(test_e2e PRIVATE RB_E2E_SANITIZED=1)
endif()
