# The include rules of the source tree, checked by reading the sources:
#  - no file outside app/ includes a header of app/ (the tests excepted);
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

set(violations)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(FILTER sources EXCLUDE REGEX "^(app|tests|build[^/]*|\\.[^/]*)/")
foreach(source IN LISTS sources)
  included_names(${SOURCE_DIR}/${source} names)
  foreach(name IN LISTS names)
    if(name MATCHES "^app/")
      list(APPEND violations "${source} includes ${name}, a header of app/")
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
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Include rules broken:\n${text}")
endif()
list(LENGTH sources source_count)
list(LENGTH seen core_count)
message(STATUS "Include rules hold: ${source_count} files outside app/, ${core_count} files of sovelo_core")
