# Clean-build speed. CI builds everything from scratch three times (normal, sanitized, fuzz) on two
# cores, and nearly every source pulls in the JSON library and, in tests, GoogleTest: parsing and
# instantiating those once per batch of sources instead of once per source is most of the saving.
#
# Include before any target is defined; call wg_share_precompiled_headers() after the last one.

# Unity builds: the sources of each target are compiled in batches. A source that cannot share a
# batch (clashing file-local names) is better fixed than excluded; if it must be, set its
# SKIP_UNITY_BUILD_INCLUSION property in its folder's CMakeLists.txt.
option(WG_UNITY "Compile the sources of each target in batches" ON)
set(WG_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch in unity builds")
if(WG_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${WG_UNITY_BATCH_SIZE})
  # GCC takes every batched source for a header and warns when a type in it uses a file-local
  # type, which is fine in a source of its own.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Test lists are read when ctest runs rather than by running every test binary at build time.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

option(WG_PCH "Use precompiled headers" ON)
# A target whose own flags make the shared header unusable compiles without it: slower, but never
# a failed build.
add_compile_options(-Wno-error=invalid-pch)

function(wg_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    wg_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Two precompiled headers for the whole tree, built once each and reused by every target: one for
# code, one that adds GoogleTest for the tests. One per target would cost more than it saves now
# that a target is only a few batches.
function(wg_share_precompiled_headers)
  if(NOT WG_PCH)
    return()
  endif()
  set(headers <nlohmann/json.hpp> <string> <vector> <functional> <memory> <map> <optional>)
  set(stub ${CMAKE_BINARY_DIR}/wg_pch_stub.cpp)
  file(WRITE ${stub} "")
  add_library(wg_pch OBJECT ${stub})
  target_link_libraries(wg_pch PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(wg_pch PRIVATE ${headers})
  set_target_properties(wg_pch PROPERTIES UNITY_BUILD OFF)
  if(TARGET GTest::gtest)
    add_library(wg_pch_tests OBJECT ${stub})
    target_link_libraries(wg_pch_tests PRIVATE nlohmann_json::nlohmann_json GTest::gtest)
    target_precompile_headers(wg_pch_tests PRIVATE ${headers} <gtest/gtest.h>)
    set_target_properties(wg_pch_tests PROPERTIES UNITY_BUILD OFF)
  endif()

  wg_collect_targets(${CMAKE_SOURCE_DIR} all_targets)
  foreach(target ${all_targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "STATIC_LIBRARY|EXECUTABLE" OR target MATCHES "^wg_pch")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(own)
      continue()
    elseif(libs MATCHES "SDL")
      # SDL's compile flags (under whatever name its imported target has) define feature macros
      # (_DEFAULT_SOURCE, ...) that change the C library headers, so the shared header is not
      # usable there, and a header of their own costs more than it saves on a few batches.
      continue()
    elseif(libs MATCHES "GTest::" AND TARGET wg_pch_tests)
      target_precompile_headers(${target} REUSE_FROM wg_pch_tests)
    else()
      target_precompile_headers(${target} REUSE_FROM wg_pch)
    endif()
  endforeach()
endfunction()
