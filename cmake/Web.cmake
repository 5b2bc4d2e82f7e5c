# The web edition: the same engine folders, game and data built with emscripten, with the four
# backends that need a browser swapped for the files under src/platform/<folder>/web/. Configured
# by `make web` through emcmake; the desktop build never reads this file.

# Header-only libraries from a folder that holds only them: /usr/include itself would bring in
# the system's C library headers.
set(HL_WEB_HEADERS ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${HL_WEB_HEADERS})
foreach(lib glm nlohmann fmt stb CLI fast_float)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "web: /usr/include/${lib} is missing (scripts/install-deps.sh web)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${HL_WEB_HEADERS}/${lib} SYMBOLIC)
endforeach()

add_compile_options(-Wall -Wextra -Wno-deprecated-experimental-coroutine -fexceptions)
add_compile_definitions(FMT_HEADER_ONLY GLM_FORCE_XYZW_ONLY)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include ${HL_WEB_HEADERS})
if(HORDELINE_WERROR)
  add_compile_options(-Werror)
endif()

# Desktop backends that a web/ file of the same folder replaces.
set(HL_WEB_REPLACED
  physics/SolverBackend.cpp
  nav/NavMesh.cpp nav/NavMeshBuilder.cpp
  store/SqliteStore.cpp store/SaveFolderLock.cpp
  window/GameWindow.cpp window/WindowInput.cpp
  audio/MixerAudioDevice.cpp
  services/Worker.cpp services/LocalHaptics.cpp)

function(hordeline_engine_library folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS src/platform/${folder}/*.cpp)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS src/platform/${folder}/*/*.cpp)
  list(FILTER nested EXCLUDE REGEX "/web/")
  file(GLOB web CONFIGURE_DEPENDS src/platform/${folder}/web/*.cpp)
  foreach(replaced ${HL_WEB_REPLACED})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/platform/${replaced})
  endforeach()
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root}/platform)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/platform/${folder} ${root}/platform/${folder} SYMBOLIC)
  add_library(hl_${folder} STATIC ${sources} ${nested} ${web})
  target_include_directories(hl_${folder} PUBLIC ${root})
  target_link_libraries(hl_${folder} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# The same layers as the desktop build.
hordeline_engine_library(core)
hordeline_engine_library(store)
hordeline_engine_library(data PUBLIC hl_core)
hordeline_engine_library(tween PUBLIC hl_core)
hordeline_engine_library(path PUBLIC hl_core)
hordeline_engine_library(physics PUBLIC hl_core)
hordeline_engine_library(nav PUBLIC hl_core)
hordeline_engine_library(ui PUBLIC hl_core)
hordeline_engine_library(audio PUBLIC hl_core hl_data)
hordeline_engine_library(services PUBLIC hl_data PRIVATE hl_audio)
hordeline_engine_library(render PUBLIC hl_core hl_ui PRIVATE hl_services)
hordeline_engine_library(window PUBLIC hl_core PRIVATE hl_render)
hordeline_engine_library(demo PUBLIC hl_core hl_tween PRIVATE hl_nav hl_physics)
set(HORDELINE_ENGINE_LIBRARIES hl_core hl_store hl_data hl_tween hl_path hl_physics hl_nav hl_ui
  hl_audio hl_services hl_render hl_window hl_demo)
add_library(hordeline_platform STATIC src/platform/PlatformTypes.cpp)
target_link_libraries(hordeline_platform PUBLIC ${HORDELINE_ENGINE_LIBRARIES})

file(GLOB ART_SOURCES CONFIGURE_DEPENDS src/game/art/*.cpp)
add_library(hordeline_art STATIC ${ART_SOURCES})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include/art/game)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/game/art ${PROJECT_BINARY_DIR}/include/art/game/art SYMBOLIC)
target_include_directories(hordeline_art PUBLIC ${PROJECT_BINARY_DIR}/include/art)
target_link_libraries(hordeline_art PUBLIC hl_render)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/game/art/")
add_library(hordeline_game STATIC ${GAME_SOURCES})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include/game)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/game ${PROJECT_BINARY_DIR}/include/game/game SYMBOLIC)
target_include_directories(hordeline_game PUBLIC ${PROJECT_BINARY_DIR}/include/game)
target_link_libraries(hordeline_game PUBLIC hordeline_platform hordeline_art)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(hordeline_app STATIC ${APP_SOURCES})
target_include_directories(hordeline_app PUBLIC app app/host app/automation app/tools)
target_link_libraries(hordeline_app PUBLIC hordeline_game)
target_compile_definitions(hordeline_app PUBLIC HORDELINE_VERSION="${PROJECT_VERSION}")

# One module for the page and for node: the bridges' JavaScript, the data packed beside it
# (scripts/web/pack-data.sh fills HL_WEB_DATA), and asyncify so that the frame loop can wait
# for the browser's next frame and a store write for its commit.
set(HL_WEB_DATA "${PROJECT_BINARY_DIR}/web-data" CACHE PATH "the folder packed as /data")
file(GLOB HL_WEB_LIBS CONFIGURE_DEPENDS src/platform/*/web/*.js)
add_executable(hordeline app/host/main.cpp)
target_link_libraries(hordeline PRIVATE hordeline_app)
set(hl_link
  -fexceptions -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=[hl_store_open,hl_store_write,hl_window_next_frame]" -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576 -sMODULARIZE=1 -sEXPORT_NAME=HordelineModule
  -sENVIRONMENT=web,node -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1
  -sEXIT_RUNTIME=1 -sEXPORTED_RUNTIME_METHODS=callMain,FS,ENV -sINVOKE_RUN=0 -lnodefs.js
  "--preload-file=${HL_WEB_DATA}@/" "--exclude-file=${HL_WEB_DATA}/glyphs.txt")
foreach(lib ${HL_WEB_LIBS})
  list(APPEND hl_link "--js-library=${lib}")
endforeach()
target_link_options(hordeline PRIVATE ${hl_link})
set_target_properties(hordeline PROPERTIES LINK_DEPENDS "${HL_WEB_LIBS};${HL_WEB_DATA}.stamp")

# The crowd's benchmark as WebAssembly, for the comparison under node (`cmake --build ... --target
# crowd_bench`, run with HL_WEB_MODULE=crowd_bench.js node hordeline-node.js): Google Benchmark's
# interface from bench/support/web, the rest of the program as on the desktop.
add_executable(crowd_bench EXCLUDE_FROM_ALL bench/crowd_bench.cpp bench/support/web/BenchMain.cpp)
target_include_directories(crowd_bench PRIVATE bench/support/web)
target_link_libraries(crowd_bench PRIVATE hordeline_game)
list(FILTER hl_link EXCLUDE REGEX "preload-file|exclude-file|ASYNCIFY")
target_link_options(crowd_bench PRIVATE ${hl_link} -sEXPORT_NAME=HordelineBench)
