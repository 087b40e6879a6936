# Removes from PREFIX (under $DESTDIR, when set) every file that installing
# BUILD_DIR puts there. The list comes from installing the build once more
# into a scratch folder, so it is right whatever was installed last.
#
#   cmake -D BUILD_DIR=build -D PREFIX=/usr/local [-D COMPONENT=kronslov] \
#         -P packaging/Uninstall.cmake
if(NOT BUILD_DIR OR NOT PREFIX)
    message(FATAL_ERROR "Uninstall.cmake needs -D BUILD_DIR=... and -D PREFIX=...")
endif()
get_filename_component(PREFIX "${PREFIX}" ABSOLUTE)
get_filename_component(BUILD_DIR "${BUILD_DIR}" ABSOLUTE)

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(_tmp "$ENV{TMPDIR}")
else()
    set(_tmp /tmp)
endif()
string(RANDOM LENGTH 10 _tag)
set(_stage "${_tmp}/kronslov-uninstall-${_tag}")

set(_args --install "${BUILD_DIR}" --prefix "${PREFIX}")
if(COMPONENT)
    list(APPEND _args --component "${COMPONENT}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${_stage}" "${CMAKE_COMMAND}" ${_args}
                RESULT_VARIABLE _rc OUTPUT_QUIET)
if(NOT _rc EQUAL 0)
    file(REMOVE_RECURSE "${_stage}")
    message(FATAL_ERROR "could not list the installed files (is ${BUILD_DIR} built?)")
endif()

set(_root "$ENV{DESTDIR}")
file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE "${_stage}" "${_stage}/*")
foreach(_f IN LISTS _files)
    set(_target "${_root}/${_f}")
    if(EXISTS "${_target}" OR IS_SYMLINK "${_target}")
        message(STATUS "Removing: ${_target}")
        file(REMOVE "${_target}")
    endif()
endforeach()

# Folders the install needed below the prefix go too once empty; the prefix
# and its own folders (bin, share...) stay. In reverse order a folder comes
# before the folder that holds it.
set(_under "${_stage}${PREFIX}")
file(GLOB_RECURSE _dirs LIST_DIRECTORIES true "${_under}/*/*")
list(SORT _dirs ORDER DESCENDING)
foreach(_d IN LISTS _dirs)
    if(NOT IS_DIRECTORY "${_d}")
        continue()
    endif()
    string(REPLACE "${_stage}" "${_root}" _target "${_d}")
    if(IS_DIRECTORY "${_target}" AND NOT IS_SYMLINK "${_target}")
        file(GLOB _left LIST_DIRECTORIES true "${_target}/*" "${_target}/.*")
        if(NOT _left)
            message(STATUS "Removing: ${_target}")
            file(REMOVE_RECURSE "${_target}")
        endif()
    endif()
endforeach()
file(REMOVE_RECURSE "${_stage}")
