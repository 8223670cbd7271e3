# The annual base adjustment: the work list's rules, its windows and the whole road against the stand-in centre.
find_package(BZip2 REQUIRED)
zkw_add_gtest(NAME test_contrib_jstz LABEL contrib GUI TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/JstzTest.cpp
  LIBS zkw_test_rules_fixture zkw_contrib_forms zkw_connection_forms zkw_app zkw_fakecentre zkw_test_softhsm BZip2::BZip2 Qt6::Test Qt6::Network)
target_include_directories(test_contrib_jstz PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
  ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules ${CMAKE_SOURCE_DIR}/tests/staff)
