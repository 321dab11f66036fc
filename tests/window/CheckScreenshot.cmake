# Runs the program for 300 frames in a window on SDL's offscreen driver (software renderer) and
# checks that its screenshot is a PNG; with EXPECT_NOT_BLANK, also that it shows something.
# -DPROGRAM=<dunmere> -DCHECKER=<screenshot_check> -DEXPECT_NOT_BLANK=<ON|OFF> -DWORK=<scratch>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
set(shot "${WORK}/shot.png")
execute_process(
    COMMAND "${PROGRAM}" --frames 300 --screenshot "${shot}" --data-dir "${WORK}/data"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dunmere exited with ${result}")
endif()
if(NOT EXISTS "${shot}")
    message(FATAL_ERROR "no screenshot at ${shot}")
endif()
file(READ "${shot}" magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "the screenshot is not a PNG (starts with ${magic})")
endif()
if(EXPECT_NOT_BLANK)
    execute_process(COMMAND "${CHECKER}" "${shot}" RESULT_VARIABLE blank)
    if(NOT blank EQUAL 0)
        message(FATAL_ERROR "the screenshot ${shot} shows nothing (or cannot be read)")
    endif()
endif()
