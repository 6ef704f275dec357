# Warnings for our own sources only; JUCE's sources are compiled without them.
# The list is also applied per source file to our files inside the JUCE plug-in target.
set(BRAIDWELL_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wconversion
    -Wsign-conversion -Werror)

add_library(braidwell_warnings INTERFACE)
target_compile_options(braidwell_warnings INTERFACE
    ${BRAIDWELL_WARNING_FLAGS} -Wunused-parameter -Wreorder -Wcast-align)
