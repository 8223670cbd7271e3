# The direct-connect supplementary payment of one person and in batch.
zkw_add_gtest(NAME test_contrib_bjbl_rules LABEL contrib TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DirectSupplementaryTest.cpp ${CMAKE_SOURCE_DIR}/tests/core/rules/RulesFixture.cpp
  LIBS zkw_contrib zkw_ui_seam)
target_include_directories(test_contrib_bjbl_rules PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules)
zkw_add_gtest(NAME test_contrib_bjbl_end_to_end LABEL contrib GUI TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DirectSupplementaryEndToEndTest.cpp ${CMAKE_SOURCE_DIR}/tests/core/rules/RulesFixture.cpp
  LIBS zkw_app_forms zkw_fakecentre zkw_test_softhsm BZip2::BZip2 Qt6::Test Qt6::Network)
target_link_libraries(test_contrib_bjbl_end_to_end PRIVATE
  -Wl,--whole-archive $<TARGET_FILE:zkw_contrib_forms> -Wl,--no-whole-archive zkw_contrib_forms)
add_dependencies(test_contrib_bjbl_end_to_end zkw_contrib_forms)
target_include_directories(test_contrib_bjbl_end_to_end PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules)
zkw_add_gtest(NAME test_contrib_bjbl_forms LABEL contrib GUI TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DirectSupplementaryFormsTest.cpp ${CMAKE_SOURCE_DIR}/tests/core/rules/RulesFixture.cpp
  LIBS zkw_contrib_forms Qt6::Test)
target_include_directories(test_contrib_bjbl_forms PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/rules)
