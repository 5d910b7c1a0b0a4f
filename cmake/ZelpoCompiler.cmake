# Compiler settings shared by every target of the project.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_library(zelpo_warnings INTERFACE)
target_compile_options(zelpo_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  target_compile_options(zelpo_warnings INTERFACE -Werror)
endif()

if(ZELPO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Qt's headers are the bulk of every translation unit; one shared header keeps rebuilds short.
function(zelpo_precompile target)
  if("MINIMAL" IN_LIST ARGN)
    target_precompile_headers(${target} PRIVATE <QtCore/QtCore> <nlohmann/json.hpp>)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore>
    <QtGui/QtGui>
    <QtWidgets/QtWidgets>
    <QtNetwork/QtNetwork>
    <nlohmann/json.hpp>
    <QCoro/QCoroTask>)
endfunction()

# A static library of one layer of the client.
function(zelpo_layer target)
  cmake_parse_arguments(ARG "MINIMAL" "" "" ${ARGN})
  # A layer may have no sources of its own yet; an empty unit keeps the target valid.
  set(stub ${CMAKE_BINARY_DIR}/layer_stubs/${target}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Intentionally empty.\n")
  endif()
  add_library(${target} STATIC ${stub})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE zelpo_warnings)
  if(ARG_MINIMAL)
    zelpo_precompile(${target} MINIMAL)
  else()
    zelpo_precompile(${target})
  endif()
endfunction()
