# The balance report's own logic (app/balance) is a library of its own.
if(TARGET test_app_balance AND TARGET roadblaze_balance)
  target_link_libraries(test_app_balance PRIVATE roadblaze_balance)
endif()
