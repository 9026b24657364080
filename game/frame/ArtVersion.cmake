# Writes ArtVersion.h: a hash of every source that decides what the game's art looks like (the
# engine's canvas, shapes and plain images, and the game's painters), so that the art cache on
# disk never hands a changed painter an old picture. Rewrites the header only when it changes.
#   cmake -DROOT=<source tree> -DOUT=<header> -P ArtVersion.cmake
file(GLOB_RECURSE sources ${ROOT}/game/*.cpp ${ROOT}/game/*.h ${ROOT}/engine/render/Art*.*
     ${ROOT}/engine/render/SampledShape.h ${ROOT}/engine/render/StrokeFont.*
     ${ROOT}/engine/render/RenderTypes.h ${ROOT}/engine/core/Math.h)
list(SORT sources)
set(all "")
foreach(source ${sources})
    file(READ ${source} text)
    file(RELATIVE_PATH name ${ROOT} ${source})
    string(APPEND all "${name}\n${text}\n")
endforeach()
string(SHA256 hash "${all}")
string(SUBSTRING ${hash} 0 16 hash)
set(header "#pragma once\n// Made by ArtVersion.cmake from the sources that draw the game's art.\n#define BRICKS_ART_VERSION \"${hash}\"\n")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL header)
    file(WRITE ${OUT} "${header}")
endif()
