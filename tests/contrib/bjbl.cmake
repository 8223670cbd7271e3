# The direct-connect supplementary payment of one person and in batch.
zkw_add_gtest(NAME test_contrib_bjbl_rules LABEL contrib TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DirectSupplementaryTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib zkw_ui_seam)
target_include_directories(test_contrib_bjbl_rules PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules)
zkw_add_online_forms_test(NAME test_contrib_bjbl_end_to_end LABEL contrib TIMEOUT 300 FORMS zkw_contrib_forms
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DirectSupplementaryEndToEndTest.cpp
  LIBS zkw_test_rules_fixture BZip2::BZip2)
zkw_add_gtest(NAME test_contrib_bjbl_forms LABEL contrib GUI TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DirectSupplementaryFormsTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib_forms Qt6::Test)
target_include_directories(test_contrib_bjbl_forms PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules)
