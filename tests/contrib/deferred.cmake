# The deferred-payment unit's chooser, opened from the main window; the chooser registers itself, so the
# windows' library is linked whole.
zkw_add_online_forms_test(NAME test_contrib_deferred_unit LABEL contrib TIMEOUT 180 FORMS zkw_contrib_forms
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeferredUnitTest.cpp)
