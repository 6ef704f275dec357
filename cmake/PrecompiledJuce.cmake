# JUCE's headers are most of the compile time of a source of ours that includes them.
# Targets of ours share precompiled copies of them, each built once: one for the
# libraries and one with GoogleTest's headers too for the suites (executables, so built
# position-independent as executables are). A copy is only used with the macros it was
# built with, so each comes from a target of its own that defines nothing else.
# Usage: braidwell_precompile_juce(target [WITH_GTEST])
function(braidwell_precompile_juce target)
    cmake_parse_arguments(PCH "WITH_GTEST" "" "" ${ARGN})
    set(headers <juce_audio_processors/juce_audio_processors.h> <juce_audio_formats/juce_audio_formats.h>)
    set(shared braidwell_juce_headers)
    set(links braidwell_juce)
    if(PCH_WITH_GTEST)
        list(APPEND headers <gtest/gtest.h>)
        set(shared braidwell_juce_test_headers)
        list(APPEND links GTest::gtest)
    endif()
    if(NOT TARGET ${shared})
        set(source ${CMAKE_BINARY_DIR}/${shared}.cpp)
        file(WRITE ${source} "// Only here to give the precompiled headers a target.\n")
        add_library(${shared} OBJECT ${source})
        target_link_libraries(${shared} PRIVATE ${links})
        target_precompile_headers(${shared} PRIVATE ${headers})
        if(PCH_WITH_GTEST)
            # Built as the suites are (BRAIDWELL_SUITE_FLAGS), or they could not use it.
            set_target_properties(${shared} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
            target_compile_options(${shared} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE} ${BRAIDWELL_SUITE_FLAGS})
        endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${shared})
endfunction()
