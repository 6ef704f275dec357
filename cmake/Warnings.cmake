# One warning set for every target of ours; JUCE's own sources are built without it.
set(BRAIDWELL_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wconversion
    -Wsign-conversion -Wunused-parameter -Wreorder -Wcast-align -Werror)

# Applies the warning set to the sources a target of ours lists itself. Sources that
# reach the target through JUCE's module libraries are not listed there, so they stay
# untouched. Call it after the target has all its own sources.
function(braidwell_our_target target)
    get_target_property(sources ${target} SOURCES)
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${BRAIDWELL_WARNING_FLAGS}")
endfunction()
