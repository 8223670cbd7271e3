# Online remittance and supplementary payment, payer accounts, the pledge and the payment records.
zkw_add_gtest(NAME test_contrib_pay_rules LABEL contrib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayRulesTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib zkw_ui_seam)
target_include_directories(test_contrib_pay_rules PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules)
zkw_add_online_forms_test(NAME test_contrib_pay_end_to_end LABEL contrib TIMEOUT 300 FORMS zkw_contrib_forms
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayEndToEndTest.cpp LIBS zkw_test_rules_fixture)
find_package(BZip2 REQUIRED)
zkw_add_gtest(NAME test_contrib_pay_records LABEL contrib TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayRecordsTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib zkw_app zkw_fakecentre zkw_test_softhsm Qt6::Network BZip2::BZip2)
target_include_directories(test_contrib_pay_records PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules)
zkw_add_gtest(NAME test_contrib_pay_lists LABEL contrib GUI TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayListFormsTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib_forms zkw_app zkw_fakecentre zkw_test_softhsm Qt6::Network Qt6::Test)
target_include_directories(test_contrib_pay_lists PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules)
