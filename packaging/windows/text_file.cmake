# cmake -DINPUT=<file> -DOUTPUT=<file> [-DGROFF=<groff>] -P text_file.cmake
# Writes INPUT as a Windows text file, every line ended by carriage return
# and line feed. With GROFF, INPUT is a manual page, set as plain ASCII
# text without hyphenation, bold or underline.
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rHY=0 -ww ${INPUT}
    OUTPUT_VARIABLE text ERROR_VARIABLE complaints RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR complaints)
    message(FATAL_ERROR "groff cannot set ${INPUT} (status ${status}):\n${complaints}")
  endif()
else()
  file(READ ${INPUT} text)
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
