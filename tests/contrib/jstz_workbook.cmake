# The base adjustment's workbook import and export, and the salary change after the adjustment.
zkw_add_gtest(NAME test_contrib_jstz_workbook LABEL contrib GUI TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/JstzWorkbookTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib_forms zkw_connection_forms zkw_app zkw_fakecentre zkw_test_softhsm Qt6::Test Qt6::Network)
target_include_directories(test_contrib_jstz_workbook PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules ${CMAKE_SOURCE_DIR}/tests/staff)
