# Shared build helpers.

# Adds each listed folder that has a CMakeLists.txt, so that subsystems can land one at a time.
macro(zkw_add_subdirectories)
  foreach(_dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endmacro()

# A rules library: QtCore only. Linking QtWidgets (directly or through a dependency) fails the build.
function(zkw_rules_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} ${A_SOURCES})
  target_link_libraries(${name} PUBLIC Qt6::Core ${A_LIBS})
  set_property(TARGET ${name} PROPERTY ZKW_RULES TRUE)
  list(APPEND _zkw_rules ${name})
  set_property(GLOBAL APPEND PROPERTY ZKW_RULES_TARGETS ${name})
endfunction()

# Checked at the end of configuration: no rules library may reach QtWidgets.
function(zkw_check_rules_libraries)
  get_property(_targets GLOBAL PROPERTY ZKW_RULES_TARGETS)
  foreach(t ${_targets})
    _zkw_collect_links(${t} _all)
    foreach(l ${_all})
      if(l MATCHES "Qt6?::Widgets|Qt6?::PrintSupport|Qt6?::Gui")
        message(FATAL_ERROR "Rules library ${t} must not link ${l}")
      endif()
    endforeach()
  endforeach()
endfunction()

function(_zkw_collect_links target out)
  set(_seen "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo t)
    if(NOT TARGET ${t} OR t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${t})
    get_target_property(_libs ${t} INTERFACE_LINK_LIBRARIES)
    if(_libs)
      foreach(l ${_libs})
        if(l MATCHES "^\\$<")
          continue()
        endif()
        list(APPEND _todo ${l})
      endforeach()
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# A GoogleTest program registered with CTest.
#   zkw_add_gtest(NAME name LABEL label SOURCES ... [LIBS ...] [GUI] [PLAIN] [TIMEOUT s])
# GUI tests get a QApplication on the offscreen platform; the others run without one. PLAIN tests also run
# in a build without the sanitizers (label "plain", target zkw_plain_tests): some of their checks, of peak
# memory or of the heap, mean nothing under them.
function(zkw_add_gtest)
  cmake_parse_arguments(A "GUI;PLAIN" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(A_GUI)
    target_link_libraries(${A_NAME} PRIVATE zkw_test_main_gui)
    # Forms read the program folder's pictures and resources: building one test alone must make them too.
    foreach(_dep zkw_help_pictures zkw_resources)
      if(TARGET ${_dep})
        add_dependencies(${A_NAME} ${_dep})
      endif()
    endforeach()
  else()
    target_link_libraries(${A_NAME} PRIVATE zkw_test_main)
  endif()
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  target_precompile_headers(${A_NAME} REUSE_FROM zkw_test_support)
  add_test(NAME ${A_NAME} COMMAND ${A_NAME})
  if(A_PLAIN)
    list(APPEND A_LABEL plain)
    set_property(GLOBAL APPEND PROPERTY ZKW_PLAIN_TARGETS ${A_NAME})
  endif()
  set_tests_properties(${A_NAME} PROPERTIES
    LABELS "${A_LABEL}" TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZKW_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZKW_APP_DIR=${ZKW_APP_DIR};ZKW_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# A library whose forms register themselves: linked whole into tools/formshots and, unless it belongs to
# another program (keymender), into Zkw, whose menu opens forms by class name.
function(zkw_forms_library target)
  cmake_parse_arguments(A "NOT_ZKW" "" "" ${ARGN})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  set_property(GLOBAL APPEND PROPERTY ZKW_FORMS_LIBRARIES ${target})
  if(NOT A_NOT_ZKW)
    set_property(GLOBAL APPEND PROPERTY ZKW_PROGRAM_FORMS_LIBRARIES ${target})
  endif()
endfunction()

# Links `libs` whole into `target`: their forms register themselves when loaded and nothing names them,
# so a static library is taken whole and a shared one is kept although no symbol of it is used.
function(zkw_link_whole target)
  if(BUILD_SHARED_LIBS)
    target_link_libraries(${target} PRIVATE ${ARGN})
    target_link_options(${target} PRIVATE LINKER:--no-as-needed)
    return()
  endif()
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE -Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive)
    add_dependencies(${target} ${lib})
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# Links the forms libraries listed in the global property `property` whole into `target`.
function(zkw_link_forms target property)
  get_property(_forms GLOBAL PROPERTY ${property})
  zkw_link_whole(${target} ${_forms})
endfunction()

# A drawing tool of tools/ and the pictures it draws into a folder of the program at build time: the
# target `picture_target` stands for those pictures, and each of `dependents` that exists waits for them.
function(zkw_picture_tool tool folder picture_target comment)
  add_executable(${tool} ${tool}.cpp)
  target_link_libraries(${tool} PRIVATE Qt6::Gui)
  target_include_directories(${tool} PRIVATE ${CMAKE_SOURCE_DIR}/tools/support)
  set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${tool}.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:${tool}> ${ZKW_APP_DIR}/${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${tool}
    COMMENT "${comment}")
  add_custom_target(${picture_target} ALL DEPENDS ${_stamp})
  foreach(_t ${ARGN})
    if(TARGET ${_t})
      add_dependencies(${_t} ${picture_target})
    endif()
  endforeach()
endfunction()

# A GUI test of windows that open by class name, against the stand-in centre with the soft card: the
# windows' library FORMS is linked whole so that each registers itself.
#   zkw_add_online_forms_test(NAME name LABEL label FORMS lib SOURCES ... [LIBS ...] [INCLUDES ...] [TIMEOUT s])
function(zkw_add_online_forms_test)
  cmake_parse_arguments(A "" "NAME;LABEL;TIMEOUT;FORMS" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT TARGET zkw_test_softhsm)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/support/softhsm ${CMAKE_BINARY_DIR}/tests/support/softhsm)
  endif()
  zkw_add_gtest(NAME ${A_NAME} LABEL ${A_LABEL} GUI TIMEOUT ${A_TIMEOUT} SOURCES ${A_SOURCES}
    LIBS zkw_app_forms zkw_fakecentre zkw_test_softhsm ${A_LIBS} Qt6::Test Qt6::Network)
  zkw_link_whole(${A_NAME} ${A_FORMS})
  target_include_directories(${A_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/connection/transport
    ${CMAKE_SOURCE_DIR}/tests/connection/rules ${CMAKE_SOURCE_DIR}/tests/core/rules ${A_INCLUDES})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/LazyLibrary.cmake)
