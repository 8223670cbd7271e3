# Online remittance and supplementary payment, payer accounts, the pledge and the payment records.
zkw_add_gtest(NAME test_contrib_pay_rules LABEL contrib
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayRulesTest.cpp ${CMAKE_SOURCE_DIR}/tests/core/rules/RulesFixture.cpp
  LIBS zkw_contrib zkw_ui_seam)
target_include_directories(test_contrib_pay_rules PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules)
if(NOT TARGET zkw_test_softhsm)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/support/softhsm ${CMAKE_BINARY_DIR}/tests/support/softhsm)
endif()
# The payment windows open by class name: their library is linked whole so that each registers itself.
zkw_add_gtest(NAME test_contrib_pay_end_to_end LABEL contrib GUI TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayEndToEndTest.cpp ${CMAKE_SOURCE_DIR}/tests/core/rules/RulesFixture.cpp
  LIBS zkw_app_forms zkw_fakecentre zkw_test_softhsm Qt6::Test Qt6::Network)
target_link_libraries(test_contrib_pay_end_to_end PRIVATE
  -Wl,--whole-archive $<TARGET_FILE:zkw_contrib_forms> -Wl,--no-whole-archive zkw_contrib_forms)
add_dependencies(test_contrib_pay_end_to_end zkw_contrib_forms)
target_include_directories(test_contrib_pay_end_to_end PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules)
zkw_add_gtest(NAME test_contrib_pay_records LABEL contrib TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayRecordsTest.cpp ${CMAKE_SOURCE_DIR}/tests/core/rules/RulesFixture.cpp
  LIBS zkw_contrib zkw_app zkw_fakecentre zkw_test_softhsm Qt6::Network)
target_include_directories(test_contrib_pay_records PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules)
zkw_add_gtest(NAME test_contrib_pay_lists LABEL contrib GUI TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PayListFormsTest.cpp ${CMAKE_SOURCE_DIR}/tests/core/rules/RulesFixture.cpp
  LIBS zkw_contrib_forms zkw_app zkw_fakecentre zkw_test_softhsm Qt6::Network Qt6::Test)
target_include_directories(test_contrib_pay_lists PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules)
