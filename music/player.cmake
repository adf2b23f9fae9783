# Instruments, sound output, player, music life cycle and offline rendering.
target_sources(gde PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/volume_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music_port.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_voices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_clock_timers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/note_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instrument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parallel_jobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music_life_cycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offline_render.cpp)
