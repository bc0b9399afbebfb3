# The program is built in layers, each a static library that links only the
# layers below it. A layer's headers are reached as "<layer>/<file>.h" through
# an include folder of its own that holds nothing but a link to the layer's
# source folder; so a file can include only what its target links, and an
# include that reaches up a layer fails the build.
set(QUILLMARK_LAYER_INCLUDES ${CMAKE_BINARY_DIR}/layer-includes)

# quillmark_layer(NAME SOURCES file... [LINKS target...])
function(quillmark_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${LAYER_SOURCES})
  set(root ${QUILLMARK_LAYER_INCLUDES}/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
  target_compile_options(${name} PRIVATE ${QUILLMARK_WARNINGS})
endfunction()

# Fails the configuration when `target` reaches any Qt library through its
# link libraries, directly or through the targets it links.
function(quillmark_require_no_qt target)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt[0-9]*::")
      message(FATAL_ERROR "${target} must not link Qt, but reaches ${current}")
    endif()
    if(TARGET ${current})
      get_target_property(links ${current} LINK_LIBRARIES)
      get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links interface)
        if(link AND NOT link MATCHES "NOTFOUND$" AND NOT link MATCHES "^\\$<")
          list(APPEND pending ${link})
        endif()
      endforeach()
    endif()
  endwhile()
endfunction()
