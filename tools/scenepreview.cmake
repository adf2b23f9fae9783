# scenepreview (a 3D scene through one camera, its figure posed -> PNGs, a frame strip or a
# video). It writes PNGs and reads the back buffer with the capture program's code, compiled in
# from capture/.
add_executable(scenepreview ${CMAKE_CURRENT_LIST_DIR}/scenepreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenepreview_options.cpp ${CMAKE_SOURCE_DIR}/capture/png_writer.cpp
  ${CMAKE_SOURCE_DIR}/capture/output_file.cpp ${CMAKE_SOURCE_DIR}/capture/frame_grabber.cpp)
target_link_libraries(scenepreview PRIVATE gde_app gde_pak_image)
