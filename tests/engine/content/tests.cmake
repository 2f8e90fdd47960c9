# Content: the command-line checks of `roadblaze --validate` and a bounded run of the loader's fuzz
# target.

# --- roadblaze --validate [DIR] ----------------------------------------------------------------------
add_test(NAME content.validate_project_content_exits_0 COMMAND roadblaze --validate ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(content.validate_project_content_exits_0 PROPERTIES PASS_REGULAR_EXPRESSION ": no errors")
add_test(NAME content.validate_without_a_folder_checks_the_project_content COMMAND roadblaze --validate)
set_tests_properties(content.validate_without_a_folder_checks_the_project_content
  PROPERTIES PASS_REGULAR_EXPRESSION "content: [0-9]+ scenes?, .*: no errors")
add_test(NAME content.validate_a_broken_copy_exits_2_listing_every_error
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/validate_broken_copy.sh $<TARGET_FILE:roadblaze>
          ${CMAKE_SOURCE_DIR}/content ${CMAKE_CURRENT_BINARY_DIR}/content-broken-copy)
add_test(NAME content.validate_reports_a_component_s_own_shape_rule_and_exits_2
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/validate_own_checks.sh $<TARGET_FILE:roadblaze>
          ${CMAKE_CURRENT_BINARY_DIR}/content-own-checks)

# --- fuzzing the loader ------------------------------------------------------------------------------
# libFuzzer comes with clang, and the build's compiler need not be clang: the fuzz target is compiled
# here with clang++ itself, one command per source (ninja runs them side by side, ccache keeps
# them). The content module and the driver carry coverage for the fuzzer; everything runs under
# AddressSanitizer and UBSan. Sanitized builds skip it (the fuzz target is sanitized on its own).
set(RB_FUZZ_DIR ${CMAKE_CURRENT_BINARY_DIR}/fuzz/objects)
set(RB_FUZZ_EXE ${CMAKE_CURRENT_BINARY_DIR}/fuzz/fuzz_content)
set(RB_FUZZ_AVAILABLE OFF)
find_program(RB_CLANGXX NAMES clang++)
if(RB_CLANGXX AND NOT RB_SANITIZE)
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe.cpp)
  file(WRITE ${probe} "extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n")
  execute_process(COMMAND ${RB_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe} -o ${probe}.out
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(RB_FUZZ_AVAILABLE ON)
  endif()
endif()

if(RB_FUZZ_AVAILABLE)
  set(defines GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL RB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  foreach(lib spdlog::spdlog fmt::fmt)
    if(TARGET ${lib})
      get_target_property(lib_defines ${lib} INTERFACE_COMPILE_DEFINITIONS)
      if(lib_defines)
        list(APPEND defines ${lib_defines})
      endif()
    endif()
  endforeach()
  list(TRANSFORM defines PREPEND -D)
  # Unoptimised: it halves the target's compile time, and a few seconds of fuzzing in the test
  # suite find what any mutation finds at once either way (`make fuzz` runs longer).
  set(common_flags -std=c++20 -gline-tables-only -O0 -fno-omit-frame-pointer -fsanitize=address,undefined -w
      -I${CMAKE_SOURCE_DIR} -isystem /usr/include/stb ${defines})

  file(GLOB content_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/content/*.cpp)
  set(covered ${content_sources} ${CMAKE_CURRENT_LIST_DIR}/fuzz/ContentFuzz.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TestComponents.cpp)
  set(objects "")
  foreach(src ${covered} ${RB_FOUNDATION_SOURCES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(REPLACE "/" "_" obj ${rel})
    set(obj ${RB_FUZZ_DIR}/${obj}.o)
    set(flags ${common_flags})
    if(src IN_LIST covered)
      list(APPEND flags -fsanitize=fuzzer-no-link)
    endif()
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${RB_CLANGXX} ${flags} -MD -MF ${obj}.d -c ${src} -o ${obj}
      DEPENDS ${src} DEPFILE ${obj}.d
      COMMENT "fuzz_content: ${rel}" VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  add_custom_command(OUTPUT ${RB_FUZZ_EXE}
    COMMAND ${RB_CLANGXX} -fsanitize=fuzzer,address,undefined ${objects} -o ${RB_FUZZ_EXE}
            $<TARGET_FILE:spdlog::spdlog> $<TARGET_FILE:fmt::fmt> -lpthread
    DEPENDS ${objects} COMMENT "fuzz_content: linking" VERBATIM)
  add_custom_target(fuzz_content ALL DEPENDS ${RB_FUZZ_EXE})

  # A few seconds from the seeds: enough to catch a crash that any mutation finds at once.
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz/corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME content.fuzz_the_loader_for_a_few_seconds
    COMMAND ${RB_FUZZ_EXE} -max_total_time=5 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
            -dict=${CMAKE_CURRENT_LIST_DIR}/fuzz/content.dict
            ${corpus} ${CMAKE_CURRENT_LIST_DIR}/fuzz/seeds)
else()
  add_custom_target(fuzz_content
    COMMAND ${CMAKE_COMMAND} -E echo "fuzz_content: needs clang++ with libFuzzer and a build without RB_SANITIZE"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
