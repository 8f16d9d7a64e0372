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

# The folder whose QtWidgets/qtwidgetsglobal.h is an #error: first on a target's include path, it fails
# the build of any widget header.
set(YL_NO_WIDGETS_DIR ${CMAKE_CURRENT_LIST_DIR}/no-widgets)

# Every header of a target compiles on its own, without the precompiled header, so that each includes
# what it uses: an OBJECT target <name>HeaderCheck with one source per header, which includes the header
# by its path under ROOT and sees what a user of the target sees. Without WIDGETS no widget header builds.
function(yl_add_header_check name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "ROOT" "HEADERS")
    set(checks)
    foreach(header IN LISTS arg_HEADERS)
        file(RELATIVE_PATH rel ${arg_ROOT} ${header})
        string(MAKE_C_IDENTIFIER ${rel} id)
        set(check ${CMAKE_CURRENT_BINARY_DIR}/header-check/${name}/${id}.cpp)
        set(content "#include \"${rel}\"\n")
        if(EXISTS ${check})
            file(READ ${check} old)
        else()
            set(old "")
        endif()
        if(NOT old STREQUAL content)
            file(WRITE ${check} ${content})
        endif()
        list(APPEND checks ${check})
    endforeach()
    if(NOT checks)
        return()
    endif()
    # Left out of the default build: a full build would parse the library headers once per header.
    # scripts/check-headers builds the checks of the headers a change touches; the target
    # header-checks builds them all.
    add_library(${name}HeaderCheck OBJECT EXCLUDE_FROM_ALL ${checks})
    if(NOT TARGET header-checks)
        add_custom_target(header-checks)
    endif()
    add_dependencies(header-checks ${name}HeaderCheck)
    set_target_properties(${name}HeaderCheck PROPERTIES AUTOMOC OFF DISABLE_PRECOMPILE_HEADERS ON
        POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${name}HeaderCheck PRIVATE ${name})
    if(NOT arg_WIDGETS)
        target_include_directories(${name}HeaderCheck BEFORE PRIVATE ${YL_NO_WIDGETS_DIR})
    endif()
endfunction()

# One module of the framework: a static library with position-independent code, linked whole into
# the plug-in library. Its sources are the files named in FILES (paths without extension, so a class's
# header and source come together), then every file of the folders in DIRS (that folder only) and TREES
# (the folder and those below it) that an earlier module did not already take. A file added to a
# module's folder so lands in that module without a change here.
# WIDGETS marks the UI targets; every other module is kept from the widget headers, so logic that
# includes one fails to build. PCH_FROM names the module whose precompiled header it reuses.
function(yl_add_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "PCH_FROM"
        "FILES;DIRS;TREES;DEPENDS;PRIVATE_DEPENDS")
    get_property(claimed GLOBAL PROPERTY YL_MODULE_SOURCES)
    set(sources)
    foreach(stem IN LISTS arg_FILES)
        foreach(ext IN ITEMS h cpp)
            if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.${ext})
                list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.${ext})
            endif()
        endforeach()
    endforeach()
    foreach(dir IN LISTS arg_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    foreach(dir IN LISTS arg_TREES)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    list(REMOVE_DUPLICATES sources)
    if(claimed)
        list(REMOVE_ITEM sources ${claimed})
    endif()
    set_property(GLOBAL APPEND PROPERTY YL_MODULE_SOURCES ${sources})
    set_property(GLOBAL APPEND PROPERTY YL_MODULES ${name})
    set_property(GLOBAL PROPERTY YL_MODULE_FILES_${name} ${sources})

    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(NOT compiled)
        # A module whose folders hold no code yet: a name others can already link.
        add_library(${name} INTERFACE ${sources})
        target_link_libraries(${name} INTERFACE ${arg_DEPENDS})
        return()
    endif()

    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name} PUBLIC ${YL_FRAMEWORK_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE ${arg_PRIVATE_DEPENDS})
    if(arg_WIDGETS)
        target_link_libraries(${name} PUBLIC Qt6::Widgets)
    else()
        target_include_directories(${name} BEFORE PRIVATE ${YL_NO_WIDGETS_DIR})
    endif()
    if(arg_PCH_FROM AND TARGET ${arg_PCH_FROM})
        target_precompile_headers(${name} REUSE_FROM ${arg_PCH_FROM})
    elseif(arg_PCH_FROM)
        # A module made before the one whose header it shares takes it once the folder is read.
        # (A deferred call reads variables when it runs, so the names go in as text now.)
        cmake_language(EVAL CODE
            "cmake_language(DEFER CALL target_precompile_headers [[${name}]] REUSE_FROM [[${arg_PCH_FROM}]])")
    elseif(arg_WIDGETS)
        target_precompile_headers(${name} PRIVATE <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
    else()
        target_precompile_headers(${name} PRIVATE <QtCore/QtCore> <QtGui/QtGui>)
    endif()

    set(headers ${sources})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    set(widgets)
    if(arg_WIDGETS)
        set(widgets WIDGETS)
    endif()
    yl_add_header_check(${name} ROOT ${YL_FRAMEWORK_SOURCE_DIR} HEADERS ${headers} ${widgets})
endfunction()

# The orders a whole suite runs in: each seed shuffles its tests differently, and names the order again
# when a run fails.
set(YL_TEST_SHUFFLE_SEEDS 1 2 CACHE STRING "Seeds of the shuffled whole-suite test runs")

# One test executable per suite folder. Under ctest every test case runs in its own process, and the
# whole suite runs once more in one process per seed, shuffled: the test main starts every test on an
# empty HOME, and whatever else a test changes it must put back. SUPPORT picks the test support
# library (and main) the suite runs on.
function(yl_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUPPORT" "SOURCES;DEPENDS")
    if(NOT arg_SUPPORT)
        set(arg_SUPPORT YLFrameworkTestSupport)
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_SUPPORT} ${arg_DEPENDS})
    target_precompile_headers(${name} REUSE_FROM YLTestSupport)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   TIMEOUT 120)
    foreach(seed IN LISTS YL_TEST_SHUFFLE_SEEDS)
        add_test(NAME ${name}.whole.seed-${seed}
            COMMAND ${name} --gtest_shuffle --gtest_random_seed=${seed} --gtest_brief=1)
        # A long run: started first, so it does not hold up the end of a parallel run.
        set_tests_properties(${name}.whole.seed-${seed} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1800 COST 1000 LABELS whole)
    endforeach()
endfunction()

# The include map for scripts/check-headers: each module with the modules it links (its own links, and
# the public links of those, on and on), then each module's headers and sources. A module's file may
# include only headers of its own module and of the modules it links.
function(yl_write_module_includes file root)
    get_property(modules GLOBAL PROPERTY YL_MODULES)
    set(content)
    foreach(module IN LISTS modules)
        get_target_property(type ${module} TYPE)
        set(queue)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(queue ${module} LINK_LIBRARIES)
        endif()
        set(reached)
        while(queue)
            list(POP_FRONT queue link)
            if(NOT link IN_LIST modules OR link IN_LIST reached OR link STREQUAL module)
                continue()
            endif()
            list(APPEND reached ${link})
            # A link's private links ($<LINK_ONLY:...>) do not reach this module's headers.
            get_target_property(public ${link} INTERFACE_LINK_LIBRARIES)
            if(public)
                list(APPEND queue ${public})
            endif()
        endwhile()
        list(JOIN reached " " joined)
        string(APPEND content "module ${module} ${joined}\n")
        get_property(files GLOBAL PROPERTY YL_MODULE_FILES_${module})
        foreach(path IN LISTS files)
            file(RELATIVE_PATH rel ${root} ${path})
            if(rel MATCHES "\\.h$")
                string(APPEND content "header ${module} ${rel}\n")
            else()
                string(APPEND content "source ${module} ${rel}\n")
            endif()
        endforeach()
    endforeach()
    set(old)
    if(EXISTS ${file})
        file(READ ${file} old)
    endif()
    if(NOT old STREQUAL content)
        file(WRITE ${file} "${content}")
    endif()
endfunction()
