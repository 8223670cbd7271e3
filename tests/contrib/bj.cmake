# The supplementary-payment entry, its list document and management, the paper remittance book.
zkw_add_gtest(NAME test_contrib_bj_forms LABEL contrib GUI TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SupplementaryEntryTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SupplementaryManagerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RemittanceBookTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib_forms Qt6::Test)
target_include_directories(test_contrib_bj_forms PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules
  ${CMAKE_SOURCE_DIR}/tests/reports/prints)
zkw_add_gtest(NAME test_contrib_bj_list LABEL contrib TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SupplementaryListTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib zkw_ui_seam)
target_include_directories(test_contrib_bj_list PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules ${CMAKE_SOURCE_DIR}/tests/platform/workbook)
add_dependencies(test_contrib_bj_list zkw_office_templates)
# The paper remittance book against the stand-in centre on both transports.
zkw_add_online_forms_test(NAME test_contrib_bj_end_to_end LABEL contrib TIMEOUT 240 FORMS zkw_contrib_forms
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RemittanceBookEndToEndTest.cpp
  INCLUDES ${CMAKE_SOURCE_DIR}/tests/reports/prints LIBS zkw_test_rules_fixture)
