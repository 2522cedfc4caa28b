# ml_add_layer(<target> <folder under src/> [LAYERS <layer libraries...>]
#              [LIBS <other libraries...>] [EXCLUDE <files...>])
#
# Builds every source under src/<folder> into one static library. Headers are
# included as "<folder>/Name.h"; a layer's include path holds only its own
# folder (through a link in the build tree), and it sees other layers' headers
# only through the layers it links. The folder may be a part of a layer
# (views/common): the parts then link each other as layers do.
#
# LAYERS are linked PRIVATE: a layer sees exactly the layers its own line
# lists, never those of a layer it uses, so every line states its whole row
# of the layer table in ARCHITECTURE.md, and including a header of a layer
# not listed fails to compile. Whoever uses a layer lists, likewise, every
# layer whose headers it includes (tests and benchmarks too). LIBS (Qt,
# SQLite, QCoro) are not layers and stay PUBLIC, since a layer's headers
# show their types.
#
# A layer without sources yet becomes an INTERFACE library, so later layers
# can already name it.
function(ml_add_layer target folder)
    cmake_parse_arguments(LAYER "" "" "LAYERS;LIBS;EXCLUDE" ${ARGN})
    set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
    set(include_root ${PROJECT_BINARY_DIR}/layer-include/${folder})
    # A folder may lie deeper (views/common): the link's own folder first.
    get_filename_component(link_parent ${include_root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${link_parent})
    if(EXISTS ${dir} AND NOT EXISTS ${include_root}/${folder})
        file(CREATE_LINK ${dir} ${include_root}/${folder} SYMBOLIC)
    endif()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    foreach(excluded IN LISTS LAYER_EXCLUDE)
        list(REMOVE_ITEM sources ${dir}/${excluded})
    endforeach()

    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${include_root})
        target_link_libraries(${target} PRIVATE ${LAYER_LAYERS} PUBLIC ${LAYER_LIBS})
        target_compile_options(${target} PRIVATE -Werror=return-type)
    else()
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${LAYER_LAYERS} ${LAYER_LIBS})
    endif()
endfunction()
