# The browser build's libraries. Under emscripten there is no host package to find:
# scripts/web-libs.sh builds them from Debian's sources into FP_WEB_PREFIX, and this
# file gives them the same target names the host build gets from find_package and
# pkg-config, so the rest of the build reads alike for both.
set(FP_WEB_PREFIX "" CACHE PATH "Folder scripts/web-libs.sh built the wasm libraries into")
if(NOT EXISTS "${FP_WEB_PREFIX}/lib/libsqlite3.a")
  message(FATAL_ERROR "FP_WEB_PREFIX (${FP_WEB_PREFIX}) holds no wasm libraries: "
                      "build with scripts/build-web.sh")
endif()
set(web_inc "${FP_WEB_PREFIX}/include")
set(web_lib "${FP_WEB_PREFIX}/lib")

function(fp_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_inc}")
endfunction()
fp_web_headers(glm::glm)
fp_web_headers(nlohmann_json::nlohmann_json)
fp_web_headers(CLI11::CLI11)
fp_web_headers(fmt::fmt)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

function(fp_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs "${web_lib}/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
fp_web_library(PkgConfig::SQLITE3 sqlite3)
set_property(TARGET PkgConfig::SQLITE3 PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${web_inc}")
fp_web_library(PkgConfig::BULLET BulletSoftBody BulletDynamics BulletCollision LinearMath)
set_property(TARGET PkgConfig::BULLET PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${web_inc}/bullet")

# clang 14 / libc++ 13 lack <coroutine> and std::bit_cast: web/compat fills the gap.
# Exceptions are off by default in emscripten; the game reports a bad file by one.
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat/fp_web_compat.h")
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")
add_link_options(-fexceptions)

# Navigation: Recast/Detour when web-libs.sh could build them, else the build goes on
# without a mesh (web/CMakeLists.txt swaps the navigation for web/no_navigation.cpp).
add_library(recast_navigation INTERFACE)
if(EXISTS "${web_lib}/libRecast.a" AND EXISTS "${web_lib}/libDetour.a")
  set(FP_WEB_NAVIGATION ON)
  target_include_directories(recast_navigation SYSTEM INTERFACE "${web_inc}/recastnavigation")
  target_link_libraries(recast_navigation INTERFACE "${web_lib}/libDetour.a" "${web_lib}/libRecast.a")
else()
  set(FP_WEB_NAVIGATION OFF)
  message(WARNING "No wasm Recast/Detour in ${FP_WEB_PREFIX}: this browser build has no "
                  "navigation mesh, and enemies walk straight at the player")
endif()

# Outside addresses: uriparser where web-libs.sh could build it; without it the runtime
# checks them by hand to the same rule (engine/address.cpp).
if(EXISTS "${web_lib}/liburiparser.a")
  set(FP_WEB_ADDRESSES ON)
  fp_web_library(PkgConfig::URIPARSER uriparser)
  set_property(TARGET PkgConfig::URIPARSER PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${web_inc}")
else()
  set(FP_WEB_ADDRESSES ON)
  message(STATUS "No wasm uriparser in ${FP_WEB_PREFIX}: outside addresses are checked "
                 "by the runtime's own parser")
endif()
