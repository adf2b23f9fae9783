# scenepreview (a 3D scene through one camera, its figure posed -> PNGs, a frame strip or a
# video), writing its files and reading frames back as the capture program does.
add_executable(scenepreview ${CMAKE_CURRENT_LIST_DIR}/scenepreview.cpp ${CMAKE_CURRENT_LIST_DIR}/scenepreview_options.cpp)
target_link_libraries(scenepreview PRIVATE gde_app gde_pak_image gde_file_output)
