# Runs the program headless for 600 frames on a fresh data folder and checks that it exits 0.
# -DPROGRAM=<dunmere> -DWORK=<scratch folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
execute_process(
    COMMAND "${PROGRAM}" --headless --frames 600 --data-dir "${WORK}/data"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dunmere --headless --frames 600 exited with ${result}")
endif()
