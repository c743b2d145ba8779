# The browser build (emscripten): the libraries built by tools/web/libs.sh under KA_WEB_PREFIX,
# found through the same find_package/pkg-config calls as the native build, and one thread.
set(KA_WEB_PREFIX "" CACHE PATH "Prefix of the browser build's libraries (made by tools/web/libs.sh)")
if(NOT KA_WEB_PREFIX OR NOT EXISTS ${KA_WEB_PREFIX}/lib/pkgconfig/sdl2.pc)
  message(FATAL_ERROR "The browser build needs its libraries: run tools/web/libs.sh and pass -DKA_WEB_PREFIX=<its output>")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${KA_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${KA_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(KA_IMGUI_BACKEND_INCLUDE ${KA_WEB_PREFIX}/include/imgui/backends CACHE PATH "ImGui's GL backend headers")
# Two small headers fill what the browser's C++ library lacks (coroutines in std, float to_chars).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/tools/web/compat ${KA_WEB_PREFIX}/include)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# ka_web_page(<target>): links <target> as the page build-web/index.html with its .js, .wasm and
# .data (content and fonts packed into the page's file system at the paths the game reads).
function(ka_web_page target)
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  # SHELL: keeps each pair together (CMake would fold the repeated --preload-file into one).
  set(files "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content")
  foreach(f ${fonts})
    list(APPEND files "SHELL:--preload-file ${f}@${f}")
  endforeach()
  set(shell ${PROJECT_SOURCE_DIR}/tools/web/shell.html)
  target_link_options(${target} PRIVATE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/tools/web/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=ka_sdl_audio_deps
    # htons/ntohs: the runtime's socket emulation asks for them and this emscripten does not keep them.
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_htons,_ntohs" "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,HEAP8"
    -sMINIFY_HTML=0 "SHELL:--shell-file ${shell}" ${files})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    LINK_DEPENDS "${shell};${PROJECT_SOURCE_DIR}/tools/web/library.js")
endfunction()
