# Synthesis modules: envelopes, oscillators, amplitude modules, filters, combiners, module chains.
target_sources(gde PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/envelope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oscillators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/amplitude.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/combiners.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_chain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/note_frequency.cpp)
