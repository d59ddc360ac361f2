# Helpers shared by every subsystem's CMakeLists.txt.

# quarn_shared_library(<name> SOURCES ... [LIBS ...])
# One of the nine libraries: "<name>.so" in the program folder, no "lib"
# prefix, only its extern "C" entries visible, found beside its dependants.
function(quarn_shared_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
  target_link_libraries(${name} PRIVATE quarn_abi ${A_LIBS})
  # clang leaves the sanitizer runtime to the program that loads the library.
  if(NOT QUARN_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  quarn_unloadable(${name})
endfunction()

# GCC gives some template statics of the standard headers "unique" binding,
# and the dynamic loader never unloads a library that has such a symbol: a
# library loaded again would keep its old state. Ordinary weak symbols
# instead (each library has its own copy; none shares them).
function(quarn_unloadable name)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endfunction()

# quarn_paths(<target> [DEFINE]): QUARN_SOURCE_DIR and QUARN_BIN_DIR for the
# target's sources (cmake/QuarnPaths.h); DEFINE also compiles the file that
# holds the two paths into it (programs; a library linked into such programs
# leaves it out).
function(quarn_paths target)
  cmake_parse_arguments(A "DEFINE" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/QuarnPaths.h)
  if(A_DEFINE)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/quarn_paths/${target}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "namespace quarn_paths {
const char* SourceDir() { return \"${PROJECT_SOURCE_DIR}\"; }
const char* BuildDir() { return \"${CMAKE_BINARY_DIR}\"; }
const char* BinDir() { return \"${QUARN_BIN_DIR}\"; }
}  // namespace quarn_paths
")
    target_sources(${target} PRIVATE ${file})
  endif()
endfunction()

# quarn_build_file(<target> <NAME> <path in the build tree>): NAME is the
# file's path as a C string for the target's sources (through
# QUARN_BUILD_FILE, so that no object holds the absolute path).
function(quarn_build_file target name relative)
  target_compile_options(${target} PRIVATE "-D${name}=QUARN_BUILD_FILE(${relative})")
endfunction()

# quarn_test(<name> SOURCES ... [LIBS ...] [DEPENDS targets...] [OWN_ENTRIES suites...])
# A GoogleTest program; DEPENDS names the libraries it loads with dlopen so
# that they are built before the test runs. QUARN_BIN_DIR tells the test
# where the program folder is.
function(quarn_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;DEPENDS;OWN_ENTRIES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  quarn_paths(${name} DEFINE)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
  if(TARGET quarn_data)
    add_dependencies(${name} quarn_data)
  endif()
  # The suites given in OWN_ENTRIES run only as the entries the caller adds
  # (on a screen of their own size, say), not once more case by case.
  set(filter "")
  if(A_OWN_ENTRIES)
    list(TRANSFORM A_OWN_ENTRIES APPEND ".*")
    list(JOIN A_OWN_ENTRIES ":" suites)
    set(filter TEST_FILTER "-${suites}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 ${filter}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# quarn_bench(<name> SOURCES ... [LIBS ...] [DEPENDS ...]): a Google Benchmark program.
function(quarn_bench name)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  quarn_paths(${name} DEFINE)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
endfunction()

# quarn_contract_test(<name> SOURCES ... [LIBS ...] DEPENDS <libraries>...)
# A library's contract test: a program in plain C (C11) that loads the
# libraries from the program folder, given as its argument, as a foreign
# caller would. Its exit code is its number of failed checks.
function(quarn_contract_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE quarn_contrat ${A_LIBS} ${CMAKE_DL_LIBS})
  add_dependencies(${name} ${A_DEPENDS})
  add_test(NAME ${name} COMMAND ${name} ${QUARN_BIN_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
