# zg_library(<target> [DEPS <targets...>])
#   A static library of every .cpp below the calling folder; headers are included as
#   "<folder>/<file>.hpp" relative to src/.
function(zg_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zg_resource_bundles(<executable target>)
#   Copies every resource bundle of resources/ (folders named *.bundle) beside the executable,
#   where the program looks for them at run time, and copies them again whenever a file in
#   resources/ changes.
function(zg_resource_bundles target)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    get_target_property(dir ${target} BINARY_DIR)
  endif()
  file(GLOB bundles LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.bundle)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
  set(commands "")
  foreach(bundle IN LISTS bundles)
    get_filename_component(bundle_name ${bundle} NAME)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}/${bundle_name}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${bundle} ${dir}/${bundle_name})
  endforeach()
  set(stamp ${dir}/${target}.resources.stamp)
  add_custom_command(OUTPUT ${stamp}
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files}
    COMMENT "Copying resource bundles beside ${target}"
    VERBATIM)
  add_custom_target(${target}_resources DEPENDS ${stamp})
  add_dependencies(${target} ${target}_resources)
endfunction()

# zg_test(<target> [RESOURCES] [DEPS <targets...>])
#   One GoogleTest executable of every .cpp below the calling tests/ folder, registered with CTest.
#   RESOURCES puts the resource bundles beside it (zg_resource_bundles).
function(zg_test name)
  cmake_parse_arguments(ARG "RESOURCES" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  if(ARG_RESOURCES)
    zg_resource_bundles(${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# zg_converter_allocator(<executable target>)
#   Links the converter's allocator (src/cli/allocator.cpp: jemalloc on transparent huge pages)
#   into a program that converts. Sanitizer builds keep the sanitizer's allocator.
function(zg_converter_allocator target)
  if(NOT ZG_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/cli/allocator.cpp)
    target_link_libraries(${target} PRIVATE PkgConfig::JEMALLOC)
  endif()
endfunction()
