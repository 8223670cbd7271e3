# The deposit cap adjustment and the contribution-ratio change: rules, windows and both against the stand-in centre.
find_package(BZip2 REQUIRED)
zkw_add_gtest(NAME test_contrib_cap_ratio LABEL contrib GUI TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RcJstzTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BltzTest.cpp ${CMAKE_CURRENT_LIST_DIR}/JstzExtrasTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib_forms zkw_connection_forms zkw_app zkw_fakecentre zkw_test_softhsm BZip2::BZip2 Qt6::Test Qt6::Network)
target_include_directories(test_contrib_cap_ratio PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules ${CMAKE_SOURCE_DIR}/tests/staff
  ${CMAKE_SOURCE_DIR}/tests/reports/prints)
