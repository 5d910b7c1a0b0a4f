# Compiler settings shared by every target of the project.

# The compiler cache keys on paths relative to the checkout, so a second clone of the same
# tree (CI's fresh clone, another worktree) reuses what the first one compiled.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
      "CCACHE_SLOPPINESS=include_file_ctime,include_file_mtime,time_macros"
      # Debug information names no absolute folder (see -ffile-prefix-map below).
      CCACHE_NOHASHDIR=1
      # Qt Test names the test's folders by absolute path; nothing here reads them.
      "CCACHE_IGNOREOPTIONS=-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
      ${CCACHE_PROGRAM})
endif()

# rcc stamps each resource with its file's time; a fresh clone's files are new, so without a
# fixed stamp every resource unit would compile again.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env QT_RCC_SOURCE_DATE_OVERRIDE=1")

# __FILE__ (test assertions, Qt's messages) and debug information name files relative to
# the checkout, so two clones compile to the same objects and share cache entries.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# lld links the test binaries several times faster than GNU ld.
find_program(ZELPO_LLD ld.lld)
if(ZELPO_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC collects its garbage less often with a larger heap: about a sixth less compile time
  # for these template-heavy units, at a fifth more memory.
  add_compile_options(--param=ggc-min-expand=100 --param=ggc-min-heapsize=262144)
endif()

# Unity builds: Qt's and the standard library's headers and their templates are most of every
# translation unit, so compiling a few sources of one folder as one unit parses and
# instantiates them once. Units stay small so a change to one file recompiles a short unit.
option(ZELPO_UNITY "Compile the sources of a folder in small batches (unity build)" ON)
include(ZelpoUnity)
if(ZELPO_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes every source but the first of a unit for a header, and then flags the coroutine
  # frames of file-local types as if they were defined in one.
  add_compile_options(-Wno-subobject-linkage)
endif()

add_library(zelpo_warnings INTERFACE)
target_compile_options(zelpo_warnings INTERFACE -Wall -Wextra -Wpedantic)
# The same in CI and out of it: a flag only CI sets would be part of every compiler cache key,
# and a cache warmed at a desk would never serve CI.
option(ZELPO_WERROR "Treat warnings as errors" ON)
if(ZELPO_WERROR)
  target_compile_options(zelpo_warnings INTERFACE -Werror)
endif()

if(ZELPO_SANITIZE)
  set(ZELPO_SANITIZE_COMPILE_OPTIONS -fsanitize=address,undefined -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's instrumentation hides stores from its flow analysis, so this warning fires on
    # sound code (an optional<QString> assigned in a test); its manual advises against
    # -Werror with the sanitizers for this reason.
    list(APPEND ZELPO_SANITIZE_COMPILE_OPTIONS -Wno-maybe-uninitialized)
  endif()
  # Options of the instrumented code alone (the sanitized lane's optimisation level), so that
  # code left uninstrumented keeps the build type's own flags.
  set(ZELPO_SANITIZED_CODE_OPTIONS "" CACHE STRING
      "Extra compile options of the instrumented code (for example -O1 -g1)")
  separate_arguments(zelpo_sanitized_code_options UNIX_COMMAND "${ZELPO_SANITIZED_CODE_OPTIONS}")
  list(APPEND ZELPO_SANITIZE_COMPILE_OPTIONS ${zelpo_sanitized_code_options})
  add_compile_options(${ZELPO_SANITIZE_COMPILE_OPTIONS})
  add_link_options(-fsanitize=address,undefined)
endif()
# Off: the test code itself (the test binaries' own sources, not the client or the development
# server they drive) is compiled exactly as in a build without sanitizers, so its objects are
# the main build's, straight from the compiler cache. The sanitizers' runtime is linked in and
# checks every allocation and every access of the instrumented code either way.
option(ZELPO_SANITIZE_TEST_CODE "Instrument the tests' own code too when sanitizing" ON)

# A static library of one layer of the client.
function(zelpo_layer target)
  # A layer may have no sources of its own yet; an empty unit keeps the target valid.
  set(stub ${CMAKE_BINARY_DIR}/layer_stubs/${target}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Intentionally empty.\n")
  endif()
  add_library(${target} STATIC ${stub})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE zelpo_warnings)
endfunction()

# AUTOMOC through moc_without_includes.sh (see there why): set on every target at the end of
# the top-level list file, once all targets exist.
function(zelpo_fast_moc_all directory)
  get_target_property(ZELPO_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  set(wrapper ${CMAKE_BINARY_DIR}/moc_without_includes.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc_without_includes.sh.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                 GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  zelpo_targets_below(${directory} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()
