# Fails unless every option that `TOOL --help` prints is named in the manual page PAGE.
#   cmake -DTOOL=path/to/tool -DPAGE=page.1 [-DEMULATOR=qemu-aarch64] -P CheckManualOptions.cmake
# EMULATOR runs a tool built for another machine.
execute_process(COMMAND ${EMULATOR} ${TOOL} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} --help exited with ${status}")
endif()
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${usage}")
list(REMOVE_DUPLICATES options)
if(NOT options)
    message(FATAL_ERROR "no options found in the output of ${TOOL} --help")
endif()

# roff writes a minus as \-; read the page as it prints.
file(READ ${PAGE} page)
string(REPLACE "\\-" "-" page "${page}")
set(missing)
foreach(option IN LISTS options)
    string(REGEX MATCH "(^|[^a-z-])${option}([^a-z-]|$)" found "${page}")
    if(NOT found)
        list(APPEND missing ${option})
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "${PAGE} does not describe ${missing}")
endif()
list(LENGTH options count)
message(STATUS "${PAGE} names all ${count} options")
