# Warnings for our own targets only; JUCE's sources are compiled without them.
add_library(braidwell_warnings INTERFACE)
target_compile_options(braidwell_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wconversion
    -Wsign-conversion -Wunused-parameter -Wreorder -Wcast-align -Werror)
