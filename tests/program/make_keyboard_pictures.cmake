# Makes the keyboard pictures once for all program tests: korva runs in an empty folder with the
# delivered files, the installer of its first run draws the pictures, a key lets it go on and
# the run ends; installer.png and abort-question.png show what the installer asked. Run by ctest as the setup of the korva_keyboard_pictures fixture.
#   cmake -DKORVA=program -DSHARE=folder -DFOLDER=folder -P make_keyboard_pictures.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(GLOB delivered ${SHARE}/*)
file(COPY ${delivered} DESTINATION ${FOLDER})
# A key pressed while the first picture is made asks whether to abort; N goes on.
file(WRITE ${FOLDER}/script.txt "wait 4000\nsnapshot installer.png\nkey Space\nkey q\nwait 50\n"
                                "snapshot abort-question.png\nkey n\nwait 1000\nend\n")
execute_process(
  COMMAND env KORVA_VIDEO=headless KORVA_CLOCK=virtual KORVA_AUDIO=none KORVA_MIDI=none
          KORVA_SCRIPT=script.txt ${KORVA}
  WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(GLOB pictures ${FOLDER}/*.IMG ${FOLDER}/*.img)
if(NOT status EQUAL 0 OR NOT pictures)
  message(FATAL_ERROR "korva made no keyboard pictures (status ${status}):\n${output}\n${errors}")
endif()
list(LENGTH pictures count)
message(STATUS "${count} keyboard pictures in ${FOLDER}")
