# Runs the program headless for 600 frames on a fresh data folder and checks that it exits 0.
# -DPROGRAM=<dunmere> -DWORK=<scratch folder> [-DSCENE=<scene to open first>]
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
set(scene_args "")
if(SCENE)
    set(scene_args --scene "${SCENE}")
endif()
execute_process(
    COMMAND "${PROGRAM}" --headless --frames 600 --data-dir "${WORK}/data" ${scene_args}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dunmere --headless --frames 600 ${scene_args} exited with ${result}")
endif()
