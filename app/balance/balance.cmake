# The balance report (`make balance`): a program of its own that starts the game many times over;
# it links nothing of the engine or the game. The report's logic is a library the tests link too.
add_library(roadblaze_balance STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BalanceReport.cpp ${CMAKE_CURRENT_LIST_DIR}/LevelList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRun.cpp ${CMAKE_CURRENT_LIST_DIR}/GameProcess.cpp)
target_include_directories(roadblaze_balance PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(roadblaze_balance PUBLIC nlohmann_json::nlohmann_json Threads::Threads)
rb_warnings(roadblaze_balance)

add_executable(roadblaze-balance ${CMAKE_CURRENT_LIST_DIR}/BalanceMain.cpp)
target_link_libraries(roadblaze-balance PRIVATE roadblaze_balance CLI11::CLI11)
target_compile_definitions(roadblaze-balance PRIVATE RB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
rb_warnings(roadblaze-balance)
