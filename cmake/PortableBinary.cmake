# What users install (the plug-ins, the Standalone app) runs on the systems they have, not
# only on the one it was built on: libstdc++ and libgcc are linked in (their symbols
# hidden, as the plug-in's own are), and code and libraries nothing calls are left out
# (JUCE's audio codecs: a plug-in reads no audio files). What remains is glibc and the
# desktop's own libraries; scripts/check-binaries.sh holds them to that list.
# Sanitizer builds keep the system's libstdc++, which their runtimes expect.
# Usage: braidwell_portable_binary(target)
function(braidwell_portable_binary target)
    if(BRAIDWELL_SANITIZE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        return()
    endif()
    target_link_options(${target} PRIVATE
        -static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL -Wl,--gc-sections -Wl,--as-needed)
    set_target_properties(${target} PROPERTIES BRAIDWELL_PORTABLE ON)
endfunction()
