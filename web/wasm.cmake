# The browser's build of rawfont, included by the top CMakeLists.txt under
# emcmake (web/build runs it): the same sources as a WebAssembly module.
#  - FreeType and libpng linked in, not loaded (RAWFONT_STATIC_LIBS), from
#    web/build's own builds of Debian's sources (found through the usual
#    FREETYPE_*, PNG_* and ZLIB_* variables);
#  - the character sets from the table RAWFONT_PAGE_TABLE, made by the
#    native build's pagetable (the C library here knows few);
#  - exceptions as WebAssembly's own, so that a refusal is caught;
#  - the machine maps in the module's file system where an installed
#    rawfont finds them.
if(NOT RAWFONT_PAGE_TABLE)
	message(FATAL_ERROR "the browser's build needs -DRAWFONT_PAGE_TABLE=FILE, made by the native build's pagetable")
endif()
set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} -fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -fwasm-exceptions")

get_target_property(rawfont_web_sources rawfontcore SOURCES)
list(TRANSFORM rawfont_web_sources REPLACE "^src/rawfont/page/gconv\\.cpp$" "src/rawfont/page/gconvtable.cpp")
set_property(TARGET rawfontcore PROPERTY SOURCES ${rawfont_web_sources} ${RAWFONT_PAGE_TABLE})
target_compile_definitions(rawfontcore PUBLIC RAWFONT_STATIC_LIBS)
target_link_libraries(rawfontcore PUBLIC Freetype::Freetype PNG::PNG)

# The build's own tools run under node, on the real files.
target_link_options(embedsample PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)

target_link_options(rawfont PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=rawfontModule -sINVOKE_RUN=0
	-sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,worker,node -sEXPORTED_RUNTIME_METHODS=callMain,FS
	-sEXIT_RUNTIME=1 "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/maps@${CMAKE_INSTALL_FULL_DATADIR}/rawfont/maps")
set_target_properties(rawfont PROPERTIES SUFFIX ".js")
target_sources(rawfont PRIVATE ${PROJECT_SOURCE_DIR}/web/start.cpp)
