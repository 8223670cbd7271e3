# The deferred-payment unit's chooser, opened from the main window; the chooser registers itself, so the
# windows' library is linked whole.
zkw_add_gtest(NAME test_contrib_deferred_unit LABEL contrib GUI TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeferredUnitTest.cpp
  LIBS zkw_app_forms zkw_fakecentre zkw_test_softhsm Qt6::Test Qt6::Network)
target_link_libraries(test_contrib_deferred_unit PRIVATE
  -Wl,--whole-archive $<TARGET_FILE:zkw_contrib_forms> -Wl,--no-whole-archive zkw_contrib_forms)
add_dependencies(test_contrib_deferred_unit zkw_contrib_forms)
target_include_directories(test_contrib_deferred_unit PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules)
