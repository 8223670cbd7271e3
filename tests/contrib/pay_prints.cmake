# The payment form's hidden print commands and the centre's change list they read.
zkw_add_gtest(NAME test_contrib_pay_prints LABEL contrib GUI TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayPrintsTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib_forms Qt6::Test)
target_include_directories(test_contrib_pay_prints PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules
  ${CMAKE_SOURCE_DIR}/tests/reports/prints)
