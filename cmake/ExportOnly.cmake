# A plug-in binary exports its entry points and nothing else: the C++ library's template
# code it carries would otherwise leave it too, and could bind to another plug-in's copy.
# Usage: braidwell_export_only(target symbol...)
function(braidwell_export_only target)
    list(JOIN ARGN "; " symbols)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.exports")
    file(WRITE "${script}" "{ global: ${symbols}; local: *; };\n")
    target_link_options(${target} PRIVATE -Wl,--no-undefined "-Wl,--version-script=${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
endfunction()
