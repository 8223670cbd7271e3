# The include folders and definitions of the library's headers, read here: their target may be seen only in
# the folder that found the library.
function(_zkw_lazy_headers target headers)
  if(headers)
    foreach(_property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      get_target_property(_value ${headers} INTERFACE_${_property})
      if(_value)
        set_property(TARGET ${target} APPEND PROPERTY INTERFACE_${_property} ${_value})
      endif()
    endforeach()
  endif()
endfunction()

# Libraries the start does not need, linked through trampolines (platform/loader/LazyLibrary.h).
#
#   zkw_lazy_library(<target> LIBRARY <shared object> SYMBOLS <list file> [HEADERS <target>] [SONAME <name>])
#
# Makes the static library <target> to link in place of LIBRARY: one trampoline for each function the list
# names, and the table they jump through, filled on the first call. The list holds one function name a line
# (# starts a comment); a function the program calls that the list lacks fails the link, naming it.
# HEADERS gives the include folders of the library's headers. SONAME is what is opened, by default the
# shared object's own name. Off x86-64 the library is linked as usual.
function(zkw_lazy_library target)
  cmake_parse_arguments(A "" "LIBRARY;SYMBOLS;HEADERS;SONAME" "" ${ARGN})
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${A_LIBRARY})
    _zkw_lazy_headers(${target} "${A_HEADERS}")
    return()
  endif()
  if(NOT A_SONAME)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${A_LIBRARY} OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0 OR NOT _dump MATCHES "SONAME +([^ \n]+)")
      message(FATAL_ERROR "${target}: cannot read the shared object name of ${A_LIBRARY}")
    endif()
    set(A_SONAME ${CMAKE_MATCH_1})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${A_SYMBOLS})
  file(STRINGS ${A_SYMBOLS} _lines)
  set(_names "")
  foreach(_line ${_lines})
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line)
      list(APPEND _names ${_line})
    endif()
  endforeach()
  list(LENGTH _names _count)
  if(_count EQUAL 0)
    message(FATAL_ERROR "${target}: ${A_SYMBOLS} names no function")
  endif()

  string(MAKE_C_IDENTIFIER ${target} _id)
  set(_table "${_id}_table")
  set(_first "${_id}_first")
  get_filename_component(_list ${A_SYMBOLS} NAME)
  set(_cpp "// Made by zkw_lazy_library from ${_list}.\n#include \"LazyLibrary.h\"\n\nnamespace {\nconst char* const kNames[] = {\n")
  set(_asm "")
  set(_index 0)
  foreach(_name ${_names})
    string(APPEND _cpp "    \"${_name}\",\n")
    math(EXPR _offset "${_index} * 8")
    # The slot's function when it is filled; else the slot's number to the common first call.
    string(APPEND _asm "    .globl ${_name}\n    .hidden ${_name}\n    .type ${_name}, @function\n${_name}:\n"
                       "    movq ${_table}+${_offset}(%rip), %r11\n    testq %r11, %r11\n    jz 1f\n    jmpq *%r11\n"
                       "1:  movl $${_index}, %r11d\n    jmp ${_first}\n    .size ${_name}, .-${_name}\n")
    math(EXPR _index "${_index} + 1")
  endforeach()
  string(APPEND _cpp "};\n} // namespace\n\nextern \"C\" {\n"
                     "__attribute__((visibility(\"hidden\"))) void* ${_table}[${_count}] = {};\n"
                     "__attribute__((visibility(\"hidden\"))) zkw::loader::LazyLibrary ${_id}{\"${A_SONAME}\", kNames, ${_table}, ${_count}};\n"
                     "}\n\n"
                     "// The first call keeps every argument register (the vector ones and %al too, for variadic\n"
                     "// functions) while the library is opened, then goes on to the function its slot now holds.\n"
                     "asm(R\"(\n    .pushsection .text\n    .p2align 4\n    .type ${_first}, @function\n${_first}:\n"
                     "    pushq %r11\n    pushq %rdi\n    pushq %rsi\n    pushq %rdx\n    pushq %rcx\n    pushq %r8\n    pushq %r9\n    pushq %rax\n"
                     "    subq $136, %rsp\n")
  foreach(_x RANGE 7)
    math(EXPR _at "${_x} * 16")
    string(APPEND _cpp "    movdqu %xmm${_x}, ${_at}(%rsp)\n")
  endforeach()
  string(APPEND _cpp "    leaq ${_id}(%rip), %rdi\n    call zkw_lazy_resolve@PLT\n")
  foreach(_x RANGE 7)
    math(EXPR _at "${_x} * 16")
    string(APPEND _cpp "    movdqu ${_at}(%rsp), %xmm${_x}\n")
  endforeach()
  string(APPEND _cpp "    addq $136, %rsp\n    popq %rax\n    popq %r9\n    popq %r8\n    popq %rcx\n    popq %rdx\n    popq %rsi\n    popq %rdi\n"
                     "    popq %r11\n    leaq ${_table}(%rip), %r10\n    jmpq *(%r10,%r11,8)\n    .size ${_first}, .-${_first}\n"
                     "${_asm}    .popsection\n)\");\n")

  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${_id}.cpp)
  file(WRITE ${_out}.new "${_cpp}")
  configure_file(${_out}.new ${_out} COPYONLY)
  add_library(${target} STATIC ${_out})
  target_link_libraries(${target} PUBLIC zkw_loader)
  _zkw_lazy_headers(${target} "${A_HEADERS}")
endfunction()
