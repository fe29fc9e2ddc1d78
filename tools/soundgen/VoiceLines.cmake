# Speaks the characters' voice lines with espeak-ng: every subtitle key SUB_<line> of the text
# table becomes OUTPUT_DIR/<line>.wav, its English text in the voice of its speaker
# (SUB_<line>_SPEAKER). Run as: cmake -DSCRIPT=QS.txt -DOUTPUT_DIR=dir -DESPEAK=espeak-ng -P VoiceLines.cmake

# One voice per speaker: espeak-ng voice and variant, pitch (0-99), words per minute.
set(voice_Zelvo "en-us+m3;62;165")
set(voice_Vroonhausen "en-gb-x-rp+m7;22;135")
set(voice_default "en-us;50;160")

file(STRINGS "${SCRIPT}" rows ENCODING UTF-8 REGEX "^SUB_")
set(texts "")
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^SUB_([A-Za-z0-9_]+)\t([^\t]*)")
    continue()
  endif()
  set(key "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  if(key MATCHES "_SPEAKER$")
    string(REGEX REPLACE "_SPEAKER$" "" line "${key}")
    set(speaker_${line} "${text}")
  else()
    list(APPEND lines "${key}")
    set(text_${key} "${text}")
  endif()
endforeach()

foreach(line IN LISTS lines)
  set(speaker "${speaker_${line}}")
  if(DEFINED voice_${speaker})
    set(voice "${voice_${speaker}}")
  else()
    message(WARNING "voice line ${line}: no voice for speaker '${speaker}', the default speaks it")
    set(voice "${voice_default}")
  endif()
  list(GET voice 0 name)
  list(GET voice 1 pitch)
  list(GET voice 2 speed)
  execute_process(COMMAND "${ESPEAK}" -v "${name}" -p "${pitch}" -s "${speed}"
                          -w "${OUTPUT_DIR}/${line}.wav" "${text_${line}}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "espeak-ng could not speak voice line ${line}")
  endif()
endforeach()
