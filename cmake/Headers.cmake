# Every library's headers reach its users as "<folder>/<name>.h" through an include folder
# of its own in the build tree that holds only a link to the library's folder. A file can
# include only the headers of the libraries it links, so an include that points up a layer,
# or into a library the file does not use, fails to build.
function(tessarin_export_headers target)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL INTERFACE_LIBRARY)
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

# Compiles every header of the current folder's `layer` (a subfolder, or "." for the
# headers directly in it) on its own, where only the headers of `layer` and of the layers
# listed after LOWER can be found, without those listed after ABOVE: a header that includes
# one of a layer above fails to build. The libraries after LINK are seen as their users see
# them. `name` names the check's target.
function(tessarin_check_layer name layer)
    # The native build checks the layers; the web page's build has nothing to add to that.
    if(EMSCRIPTEN)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LOWER;ABOVE;LINK")
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    set(root ${CMAKE_CURRENT_BINARY_DIR}/layers/${name})
    file(REMOVE_RECURSE ${root})
    foreach(visible IN LISTS layer arg_LOWER)
        file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${visible}/*.h)
        foreach(header IN LISTS headers)
            cmake_path(NORMAL_PATH header)
            if(header IN_LIST arg_ABOVE)
                continue()
            endif()
            cmake_path(GET header PARENT_PATH parent)
            file(MAKE_DIRECTORY ${root}/include/${folder}/${parent})
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/include/${folder}/${header} SYMBOLIC)
        endforeach()
    endforeach()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${layer}/*.h)
    set(sources)
    foreach(header IN LISTS headers)
        cmake_path(NORMAL_PATH header)
        if(header IN_LIST arg_ABOVE)
            continue()
        endif()
        string(MAKE_C_IDENTIFIER ${header} stem)
        set(source ${root}/${stem}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${folder}/${header}\"\n")
        list(APPEND sources ${source})
    endforeach()
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PRIVATE ${root}/include)
    target_link_libraries(${name} PRIVATE tessarin_options ${arg_LINK})
endfunction()
