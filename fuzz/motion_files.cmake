# The pose-file and sequence-file readers over arbitrary bytes, and their compilers over
# arbitrary sources whose output the readers must then accept. Seeds: fuzz/corpus/pose_reader_fuzzer,
# sequence_reader_fuzzer, pose_source_fuzzer and sequence_source_fuzzer (made with posec and seqc).
gde_add_fuzzer(pose_reader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/pose_reader_fuzzer.cpp)
gde_add_fuzzer(sequence_reader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/sequence_reader_fuzzer.cpp)
gde_add_fuzzer(pose_source_fuzzer ${CMAKE_CURRENT_LIST_DIR}/pose_source_fuzzer.cpp)
gde_add_fuzzer(sequence_source_fuzzer ${CMAKE_CURRENT_LIST_DIR}/sequence_source_fuzzer.cpp)
target_link_libraries(pose_source_fuzzer PRIVATE gde_motion_source)
target_link_libraries(sequence_source_fuzzer PRIVATE gde_motion_source)
