# Include confinement: each library sees only the folders of the libraries it links.
#
# Code includes headers by their path from src/ ("sdk/environment/Cache/DataCache.h",
# "platform/engine/Runtime.h"). Instead of exporting the whole src/ folder, each library gets an
# include root of its own in the build tree, <build>/include/<library>/, holding a symbolic link to
# its own folder under that same spelling (<build>/include/vorlin_toolkit/sdk/toolkit ->
# src/sdk/toolkit), and exports that root alone. A library's own sources find their own headers
# there and the headers of the libraries it links through theirs; an include of a layer it does
# not link is not found and fails to build.
set(VORLIN_INCLUDE_ROOTS "${PROJECT_BINARY_DIR}/include")

# The usage scope a library's exports go through: INTERFACE for a library without sources.
function(_vorlin_export_scope target out)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        set(${out} INTERFACE PARENT_SCOPE)
    else()
        set(${out} PUBLIC PARENT_SCOPE)
    endif()
endfunction()

function(_vorlin_link original link)
    get_filename_component(original "${original}" ABSOLUTE)
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${original}" "${link}" SYMBOLIC RESULT result)
    if(result)
        message(FATAL_ERROR "Cannot link ${link} to ${original}: ${result}")
    endif()
endfunction()

# vorlin_export_folder(<target> <base> <folder>)
# Exports <base>/<folder> (and everything under it) to <target>'s users as "<folder>/...".
function(vorlin_export_folder target base folder)
    set(root "${VORLIN_INCLUDE_ROOTS}/${target}")
    _vorlin_link("${base}/${folder}" "${root}/${folder}")
    _vorlin_export_scope(${target} scope)
    target_include_directories(${target} ${scope} "${root}")
endfunction()

# vorlin_export_headers(<target> <base> <folder>)
# Exports only the headers directly in <base>/<folder>, not its subfolders: for a library whose
# subfolders are libraries of their own. Links left by removed headers are dropped.
function(vorlin_export_headers target base folder)
    set(root "${VORLIN_INCLUDE_ROOTS}/${target}")
    file(MAKE_DIRECTORY "${root}/${folder}")
    file(GLOB stale LIST_DIRECTORIES true "${root}/${folder}/*")
    foreach(link ${stale})
        if(IS_SYMLINK "${link}")
            file(REMOVE "${link}")
        endif()
    endforeach()
    file(GLOB headers CONFIGURE_DEPENDS "${base}/${folder}/*.h")
    foreach(header ${headers})
        get_filename_component(name "${header}" NAME)
        _vorlin_link("${header}" "${root}/${folder}/${name}")
    endforeach()
    _vorlin_export_scope(${target} scope)
    target_include_directories(${target} ${scope} "${root}")
endfunction()
