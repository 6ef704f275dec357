# One warning set for every target of ours; JUCE's own sources are built without it.
set(BRAIDWELL_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wconversion
    -Wsign-conversion -Wunused-parameter -Wreorder -Wcast-align -Werror)

# Applies the warning set to a target of ours. A target whose sources are all its own
# takes it as target options and compiles as unity sources, up to eight files in one
# compiler run: the headers they share are parsed, and their templates instantiated and
# optimised, once a batch instead of once a file, which halves the time of our code in
# every build folder. SEPARATE: the target also compiles JUCE's own sources (the plug-in
# wrappers) or sets flags per file (the engine's instruction sets); the warnings go on the
# sources it lists itself (those that reach it through JUCE's module libraries are not
# listed there), each file compiled alone.
# Call it after the target has all its own sources.
# Usage: braidwell_our_target(target [SEPARATE])
function(braidwell_our_target target)
    cmake_parse_arguments(OUR "SEPARATE" "" "" ${ARGN})
    if(OUR_SEPARATE)
        get_target_property(sources ${target} SOURCES)
        set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS "${BRAIDWELL_WARNING_FLAGS}")
    else()
        # A unity source includes the files, and GCC would take each fixture in an
        # anonymous namespace for one declared in a header.
        target_compile_options(${target} PRIVATE ${BRAIDWELL_WARNING_FLAGS} $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
endfunction()
