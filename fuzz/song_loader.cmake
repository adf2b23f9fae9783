# The song loader over arbitrary bytes (instruments rendered, no sound device).
gde_add_fuzzer(song_loader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/song_loader.cpp)
