# cmake -DNM=<nm> -DOBJECTS=<objects of the dsp library> -P WideObjectsDefineOnlyTheirOwn.cmake
#
# The objects built for AVX2 and AVX-512 may define nothing outside their own namespace:
# the linker keeps one copy of an inline function for every caller, so a helper defined
# there could be the copy the portable build runs, and crash a processor without AVX2.
set(checked 0)
foreach(object IN LISTS OBJECTS)
    get_filename_component(file "${object}" NAME)
    if(NOT file MATCHES "^EngineLanesAvx(2|512)\\.cpp\\.o")
        continue()
    endif()
    string(REGEX REPLACE "^EngineLanes(Avx2|Avx512).*" "\\1" build "${file}")
    string(TOLOWER "${build}lanes::" namespace)
    execute_process(COMMAND "${NM}" -C --defined-only "${object}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${NM} failed on ${object}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        # Global, weak and unique symbols; local ones cannot stand in for anything.
        if(line MATCHES "^[0-9a-f]* [TWVuiBDR] (.*)$")
            set(symbol "${CMAKE_MATCH_1}")
            if(NOT symbol MATCHES "^${namespace}")
                message(FATAL_ERROR "${file} defines ${symbol}, which code for other processors could link to")
            endif()
        endif()
    endforeach()
    math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no AVX2 or AVX-512 objects among: ${OBJECTS}")
endif()
message(STATUS "${checked} wide objects define only their own code")
