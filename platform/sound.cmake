# The music's live sound device (SDL) and General MIDI synthesizer (FluidSynth).
target_sources(gde_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sound_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gm_synth.cpp)
