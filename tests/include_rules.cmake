# The include rules of the source tree, checked by reading the sources:
#  - the layers platform < archives < method_base < calc, en13384 < input, charts < verification_window < app:
#    a layer includes only its own headers and those of the layers below it
#    (the two methods, calc and en13384, sit side by side and include neither
#    the other, and so do input and charts);
#  - no other file outside app/ includes a header of app/ (the tests excepted);
#  - nothing sovelo_core compiles includes Qt, directly or through our headers.
# cmake -DSOURCE_DIR=<tree> -DCORE_SOURCES=<a.cpp|b.cpp|...> -P include_rules.cmake
cmake_minimum_required(VERSION 3.25)

set(include_pattern "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")

# The included names of one file, as written.
function(included_names file out)
  file(STRINGS ${file} lines REGEX "${include_pattern}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*${include_pattern}.*" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Each layer's rank; a folder missing here is no layer and may include any but app/.
set(rank_platform 0)
set(rank_archives 1)
set(rank_method_base 2)
set(rank_calc 3)
set(rank_en13384 3)
set(rank_input 4)
set(rank_charts 4)
set(rank_verification_window 5)
set(rank_app 6)

# Why the file in folder `from` may not include a header of folder `to`, or nothing.
function(layer_fault from to out)
  set(fault)
  if(from STREQUAL to OR NOT DEFINED rank_${to})
  elseif(NOT DEFINED rank_${from})
    if(to STREQUAL "app")
      set(fault "a header of app/")
    endif()
  elseif(rank_${to} GREATER rank_${from})
    set(fault "a header of ${to}/, above ${from}/ in the layer order")
  elseif(rank_${to} EQUAL rank_${from})
    set(fault "a header of ${to}/, beside ${from}/ in the layer order")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

set(violations)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(FILTER sources EXCLUDE REGEX "^(tests|build[^/]*|\\.[^/]*)/")
foreach(source IN LISTS sources)
  string(REGEX REPLACE "/.*" "" from "${source}")
  included_names(${SOURCE_DIR}/${source} names)
  foreach(name IN LISTS names)
    if(name MATCHES "^([A-Za-z0-9_]+)/")
      layer_fault(${from} ${CMAKE_MATCH_1} fault)
      if(fault)
        list(APPEND violations "${source} includes ${name}, ${fault}")
      endif()
    endif()
  endforeach()
endforeach()

# Walks the project headers each core source reaches.
string(REPLACE "|" ";" core_sources "${CORE_SOURCES}")
set(pending ${core_sources})
set(seen)
while(pending)
  list(POP_FRONT pending file)
  if(file IN_LIST seen)
    continue()
  endif()
  list(APPEND seen ${file})
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  included_names(${file} names)
  foreach(name IN LISTS names)
    if(name MATCHES "^(Q|qt[A-Za-z]*/|q[a-z]+\\.h$)")
      list(APPEND violations "${shown} includes ${name}, a Qt header, and sovelo_core compiles it")
    elseif(EXISTS ${SOURCE_DIR}/${name})
      list(APPEND pending ${SOURCE_DIR}/${name})
    endif()
  endforeach()
endwhile()

if(violations)
  # Indented, so that each stays on one line of the message.
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Include rules broken:\n  ${text}")
endif()
list(LENGTH sources source_count)
list(LENGTH seen core_count)
message(STATUS "Include rules hold: ${source_count} files outside the tests, ${core_count} files of sovelo_core")
