# Shared helpers for the project's targets.

# Sources of a folder tree, recursively, re-globbed when files come and go.
function(yl_glob_sources out)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DIRS")
    set(result)
    foreach(dir IN LISTS arg_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# One test executable per suite folder; every test case runs in its own process under ctest,
# so the shared test main gives each a fresh HOME.
function(yl_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE YLTestSupport ${arg_DEPENDS})
    target_precompile_headers(${name} REUSE_FROM YLTestSupport)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   TIMEOUT 120)
endfunction()
