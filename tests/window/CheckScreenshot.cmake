# Runs the program for a few frames in a window on SDL's offscreen driver and checks that its
# screenshot is a PNG. -DPROGRAM=<dunmere> -DWORK=<scratch folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
set(shot "${WORK}/shot.png")
execute_process(
    COMMAND "${PROGRAM}" --frames 30 --screenshot "${shot}" --data-dir "${WORK}/data"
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
