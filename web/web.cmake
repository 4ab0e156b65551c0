# The browser build (configured with emcmake; `make web` drives it). The same engine, kits, game,
# content and app layers as the desktop, without the SDL files (the engine's sdl_* sources and the
# app's window_* layer), plus the browser platform layer of web/ and the page shell.
#
# Libraries without a wasm build on the machine come from scripts/web_deps.sh, which builds them
# once into ${VELMORA_WEB_DEPS}.
set(VELMORA_WEB_DEPS ${CMAKE_BINARY_DIR}/deps/prefix CACHE PATH "Bullet and SQLite built for wasm")

# Header-only libraries from the system, given one folder at a time (the whole of /usr/include
# would bring the system C library's headers into the wasm build).
set(web_sysinc ${CMAKE_BINARY_DIR}/sysinc)
foreach(dir glm stb CLI fmt fast_float)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "the web build needs /usr/include/${dir} (scripts/deps.sh installs it)")
  endif()
  file(MAKE_DIRECTORY ${web_sysinc})
  file(CREATE_LINK /usr/include/${dir} ${web_sysinc}/${dir} SYMBOLIC)
endforeach()

add_library(velmora_web_system INTERFACE)
target_include_directories(velmora_web_system SYSTEM INTERFACE ${web_sysinc} ${web_sysinc}/stb
                           ${VELMORA_WEB_DEPS}/include ${VELMORA_WEB_DEPS}/include/bullet)
target_link_libraries(velmora_web_system INTERFACE ${VELMORA_WEB_DEPS}/lib/libBulletDynamics.a
                      ${VELMORA_WEB_DEPS}/lib/libBulletCollision.a
                      ${VELMORA_WEB_DEPS}/lib/libLinearMath.a ${VELMORA_WEB_DEPS}/lib/libsqlite3.a)
# Exceptions are caught (scene builders and the command line throw): the engine's own wasm
# exceptions, much cheaper per call than the JS-based kind. fmt is header-only.
set(VELMORA_WEB_EH -fwasm-exceptions CACHE STRING "How the browser build throws and catches")
target_compile_options(velmora_web_system INTERFACE ${VELMORA_WEB_EH})
target_compile_definitions(velmora_web_system INTERFACE FMT_HEADER_ONLY=1)
target_link_options(velmora_web_system INTERFACE ${VELMORA_WEB_EH})

# Read-only data sits in the page's virtual file system under /velmora, where the level catalog
# looks for content/levels.
add_compile_definitions(VELMORA_SOURCE_DIR="/velmora")

# Clang takes the warnings of the desktop build but GCC's -Wshadow=local.
set(VELMORA_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

function(velmora_web_layer name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  # The desktop's SDL layer and the desktop entry point.
  list(FILTER sources EXCLUDE REGEX "/sdl_[^/]*\\.cpp$")
  list(FILTER sources EXCLUDE REGEX
       "/app/(main|web_main|app|window_host|window_input|window_gamepad)\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VELMORA_WARNINGS} -Wno-deprecated-experimental-coroutine)
  target_link_libraries(${name} PUBLIC velmora_web_system)
endfunction()

velmora_web_layer(velmora_engine engine)
velmora_web_layer(velmora_web_platform web)
target_link_libraries(velmora_web_platform PUBLIC velmora_engine)
velmora_web_layer(velmora_kits kits)
target_link_libraries(velmora_kits PUBLIC velmora_engine)
velmora_web_layer(velmora_game game)
target_link_libraries(velmora_game PUBLIC velmora_kits)
velmora_web_layer(velmora_content content)
target_link_libraries(velmora_content PUBLIC velmora_game)
velmora_web_layer(velmora_app app)
target_link_libraries(velmora_app PUBLIC velmora_content velmora_web_platform)

# The page's data: the level files and the UI font.
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(web_js_library ${CMAKE_SOURCE_DIR}/web/web_library.js)
add_executable(velmora ${CMAKE_SOURCE_DIR}/app/web_main.cpp)
target_link_libraries(velmora PRIVATE velmora_app)
target_compile_options(velmora PRIVATE ${VELMORA_WARNINGS})
set_target_properties(velmora PROPERTIES SUFFIX ".js" LINK_DEPENDS ${web_js_library})
target_link_options(velmora PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_velmora_web_inspect','_velmora_web_stats','_velmora_web_page_hidden']"
  "SHELL:--js-library ${web_js_library}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/levels@/velmora/content/levels"
  "SHELL:--preload-file ${web_font}@${web_font}"
  -sINVOKE_RUN=0)

# The page: shell files and the scenario scripts, copied beside the program.
file(GLOB web_shell CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell/*.html
     ${CMAKE_SOURCE_DIR}/web/shell/*.js ${CMAKE_SOURCE_DIR}/web/shell/*.json
     ${CMAKE_SOURCE_DIR}/web/shell/*.svg ${CMAKE_SOURCE_DIR}/web/shell/*.png)
file(GLOB web_scenarios CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.vms)
# Scripts of the browser tests only (later page loads that check what earlier ones stored).
file(GLOB web_checks CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*.vms)
# Copied on every build (a few small files), so an edit of the shell alone reaches the page.
add_custom_target(velmora_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${web_shell} ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/scenarios
  COMMAND ${CMAKE_COMMAND} -E copy ${web_scenarios} ${CMAKE_BINARY_DIR}/scenarios
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/checks
  COMMAND ${CMAKE_COMMAND} -E copy ${web_checks} ${CMAKE_BINARY_DIR}/checks
  DEPENDS velmora
  VERBATIM)
