# Checks that game/'s includes go one way (docs/engine.md, "game/'s folders"): a file may
# include its own room and the rooms below it, never one above. Run as
#   cmake -DGAME_DIR=<the game folder> -P tools/include_direction.cmake
# Prints one line for every include against the direction and fails if there is any.

cmake_minimum_required(VERSION 3.25)

# The rooms from the bottom up. flow/ is two rooms: its bases (phases, GameState, the
# behaviours' and controllers' bases) at the bottom, the game controller at the top.
set(ROOMS services stage flow view play ui GameController scenes)
# The game controller's own files, the room "GameController"; the rest of flow/ is "flow".
set(CONTROLLER_FILES flow/GameController.h flow/GameController.cpp)
# Includes against the direction that are allowed, as "file>included file" relative to
# game/ (for example "play/A.cpp>ui/B.h"), each with its reason in docs/engine.md. None now.
set(ALLOWED)

if(NOT GAME_DIR OR NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "include_direction: GAME_DIR must name the game folder (got '${GAME_DIR}')")
endif()

# The room of a path relative to game/, or "" when it lies in no known room.
function(room_of path out)
  if(path IN_LIST CONTROLLER_FILES)
    set(${out} GameController PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^[^/]+/" folder "${path}")
  string(REGEX REPLACE "/$" "" folder "${folder}")
  if(folder STREQUAL "GameController" OR NOT folder IN_LIST ROOMS)
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${GAME_DIR}" "${GAME_DIR}/*.h" "${GAME_DIR}/*.cpp")
list(SORT sources)
set(faults 0)
foreach(source IN LISTS sources)
  room_of("${source}" from)
  if(from STREQUAL "")
    message("game/${source} lies in no room of the direction")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  list(FIND ROOMS "${from}" fromLevel)
  file(STRINGS "${GAME_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"game/([^\"]+)\".*$" "\\1" included "${line}")
    room_of("${included}" to)
    if(to STREQUAL "")
      message("game/${source} includes game/${included}, which lies in no room")
      math(EXPR faults "${faults} + 1")
      continue()
    endif()
    list(FIND ROOMS "${to}" toLevel)
    if(toLevel GREATER fromLevel AND NOT "${source}>${included}" IN_LIST ALLOWED)
      message("game/${source} includes game/${included}: ${from} may not include ${to}, which lies above it")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

string(REPLACE ";" " < " order "${ROOMS}")
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) against game/'s direction (bottom up: ${order})")
endif()
message("game/'s includes go one way (bottom up: ${order})")
