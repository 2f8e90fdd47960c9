# `roadblaze --data DIR --dump-store`, checked against a store the test writes.
if(TARGET test_engine_store AND TARGET roadblaze)
  add_test(NAME store_dump_command
    COMMAND ${CMAKE_COMMAND} -E env RB_ROADBLAZE=$<TARGET_FILE:roadblaze>
            $<TARGET_FILE:test_engine_store> --gtest_filter=StoreDump.TheGameCommandPrintsTheStoreOfItsDataFolder)
  set_tests_properties(store_dump_command PROPERTIES TIMEOUT 60)
endif()
