# Sanitizer and fuzz builds keep shared libraries loaded once opened (keep_driver_loaded.cpp):
# every program linking the platform layer gets the no-op dlclose, exported so libraries reach it.
if(GDE_SANITIZE OR GDE_BUILD_FUZZ)
  target_sources(gde_platform INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CURRENT_LIST_DIR}/keep_driver_loaded.cpp>)
  target_link_options(gde_platform INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--export-dynamic-symbol=dlclose>)
endif()
