# The browser build (emcmake; see scripts/web-deps.sh and `make web`). It links the same targets the
# desktop finds on the system, made here from the libraries built once into build/web/cache/prefix:
# SDL2, Bullet and SQLite compiled for WebAssembly, and Debian's header-only libraries staged beside
# them. The desktop's GL loader has no place here: WebGL2 is OpenGL ES 3.0, linked by emscripten.
set(RB_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web/cache/prefix" CACHE PATH "libraries built for the browser")
if(NOT EXISTS "${RB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "${RB_WEB_PREFIX} has no libraries yet: run `make web` (scripts/web-deps.sh builds them)")
endif()

# Not imported: their headers come in as ordinary includes, so SDL2's own <SDL.h> is found before
# the SDL 1 headers emscripten keeps in its system folders.
function(rb_web_library name)
  string(REPLACE "::" "_" plain "${name}")
  add_library(rb_web_${plain} INTERFACE)
  target_include_directories(rb_web_${plain} INTERFACE ${ARGN})
  add_library(${name} ALIAS rb_web_${plain})
endfunction()

rb_web_library(SDL2::SDL2 "${RB_WEB_PREFIX}/include/SDL2")
target_link_libraries(rb_web_SDL2_SDL2 INTERFACE "${RB_WEB_PREFIX}/lib/libSDL2.a")

rb_web_library(PkgConfig::EPOXY)

set(BULLET_INCLUDE_DIRS "${RB_WEB_PREFIX}/include/bullet")
rb_web_library(PkgConfig::BULLET "${BULLET_INCLUDE_DIRS}")
target_link_libraries(rb_web_PkgConfig_BULLET INTERFACE "${RB_WEB_PREFIX}/lib/libBulletDynamics.a"
  "${RB_WEB_PREFIX}/lib/libBulletCollision.a" "${RB_WEB_PREFIX}/lib/libLinearMath.a")

rb_web_library(SQLite::SQLite3 "${RB_WEB_PREFIX}/include")
target_link_libraries(rb_web_SQLite_SQLite3 INTERFACE "${RB_WEB_PREFIX}/lib/libsqlite3.a")

# Debian's CMake packages of these point at the desktop's /usr/include and shared libraries; the
# staged folder holds only their own headers. spdlog and fmt are used header-only.
foreach(name nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  rb_web_library(${name})
endforeach()
foreach(lib rb_web_nlohmann_json_nlohmann_json rb_web_glm_glm rb_web_CLI11_CLI11)
  target_include_directories(${lib} SYSTEM INTERFACE "${RB_WEB_PREFIX}/include")
endforeach()
rb_web_library(spdlog::spdlog)
target_include_directories(rb_web_spdlog_spdlog SYSTEM INTERFACE "${RB_WEB_PREFIX}/include")
target_compile_definitions(rb_web_spdlog_spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
rb_web_library(Threads::Threads)

# The toolchain's libc++ (13) still keeps coroutines in std::experimental and has no std::bit_cast:
# web/include gives the engine the standard <coroutine> and <bit> over clang's builtins. (Float
# to_chars/from_chars and std::format are missing too: the code uses engine/core/NumberText.h and fmt
# on both builds instead.)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

# clang's warning for typeid(*pointer) (the object's dynamic type is what is asked for) has no
# counterpart in the desktop's GCC; every other warning stays an error (rb_warnings).
set(RB_WARNINGS_OFF -Wno-potentially-evaluated-expression)

# The packed file system mirrors the repository's root: /content, and the font at its Debian path.
set(RB_RUNTIME_SOURCE_DIR "/")

# C++ exceptions are caught (content errors, sequences) in both builds.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Wasm tail calls: a sequence awaiting another hands over to it directly (symmetric transfer), which
# clang 14 builds for WebAssembly only with them. Every current browser has them (Chrome 112,
# Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

set(RB_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "where the page, script, module and packed content go")

# The program as a page: roadblaze.js, roadblaze.wasm and roadblaze.data (content and font) next to
# web/index.html in build/web. emcc writes no HTML (its HTML minifier does not work offline): the
# page is web/index.html, copied as it is.
function(rb_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${RB_WEB_SITE}"
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/page.js;${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/library-funcs.json")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL's audio resumes the browser's audio context on the first touch or key with emscripten's
    # $autoResumeAudioContext and calls back into the game through $dynCall; both are linked only
    # when asked for (named in a file: a '$' on the command line would not survive CMake's and the
    # shell's quoting).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
    # main, the page's console on the store (app/PageConsole.cpp), the commit when the page hides.
    "-sEXPORTED_FUNCTIONS=['_main','_rb_page_store_get_int','_rb_page_store_set_int','_rb_page_store_has','_rb_storage_page_hidden']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall']"
    # SHELL: keeps each pair whole (CMake would fold the repeated flags into one).
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/page.js"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${font}@${font}"
    "SHELL:--exclude-file *.md")
  configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${RB_WEB_SITE}/index.html" COPYONLY)
endfunction()
