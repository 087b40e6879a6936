# Lists every command that building `kronslov` runs (whether or not it is up
# to date) and fails when one of them compiles a source of tests/, or when the
# game's own sources are not among them.
execute_process(COMMAND "${NINJA}" -C "${BUILD_DIR}" -t commands kronslov
                OUTPUT_VARIABLE commands RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ninja -t commands kronslov failed: ${result}")
endif()
string(REGEX MATCHALL "[^ ]*/tests/[^ ]*\\.cpp" tests "${commands}")
if(tests)
    list(REMOVE_DUPLICATES tests)
    message(FATAL_ERROR "building kronslov compiles test sources: ${tests}")
endif()
foreach(source src/app/main.cpp src/core/Game.cpp src/ui/MainWindow.cpp)
    string(FIND "${commands}" "${source}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "building kronslov does not compile ${source}")
    endif()
endforeach()
string(REGEX MATCHALL "-c [^ ]*\\.cpp" compiled "${commands}")
list(LENGTH compiled count)
message(STATUS "building kronslov compiles ${count} sources, none of tests/")
