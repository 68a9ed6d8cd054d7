# Build helpers shared by every folder: warnings, sanitizers and one static library per folder.
set(MT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
# g++ 12 reports out-of-bounds copies inside libstdc++'s own string and vector code at -O2 where
# there are none (its known false positives for inlined memcpy/memmove); they say nothing
# about our code, so they are off for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND MT_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
# g++ warns when a type with linkage holds a file-local type defined in an included file. A unity
# build includes every source into its batch, so each coroutine frame holding a file-local value
# warns, though neither is seen outside the batch.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_UNITY_BUILD)
  list(APPEND MT_WARNINGS -Wno-subobject-linkage)
endif()
if(MT_WERROR)
  list(APPEND MT_WARNINGS -Werror)
endif()

add_library(mt_options INTERFACE)
target_compile_options(mt_options INTERFACE ${MT_WARNINGS})
target_compile_definitions(mt_options INTERFACE GLM_FORCE_DEPTH_ZERO_TO_ONE=0 SPDLOG_FMT_EXTERNAL)
target_include_directories(mt_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(MT_SANITIZE)
  target_compile_options(mt_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(mt_options INTERFACE -fsanitize=address,undefined)
endif()

# The heavy third-party headers are precompiled once and reused by every target.
add_library(mt_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(mt_pch PUBLIC mt_options glm::glm nlohmann_json::nlohmann_json spdlog::spdlog)
target_precompile_headers(mt_pch PUBLIC
  <vector> <string> <memory> <functional> <unordered_map> <map> <optional> <coroutine>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp> <spdlog/spdlog.h>)

# The builds compile their sources in batches (a unity build) to halve their time; files whose
# file-local names clash with a neighbour's in a batch compile on their own. A new clash
# shows as a redefinition in that build: add the file here.
set(MT_UNITY_ALONE
  src/catalogue/Palette.cpp
  src/catalogue/ProcessControllerBuild.cpp
  src/engine/storage/StoreFile.cpp
  src/engine/storage/TaggedValues.cpp
  src/platform/local/LocalAttribution.cpp
  src/platform/local/LocalNotifications.cpp
  src/platform/desktop/SoundSynth.cpp
  src/screens/PanelNoInternetBuild.cpp
  src/screens/PanelRatingBuild.cpp
  src/screens/PopupDailyBuild.cpp
  src/screens/PopupRVGoldBuild.cpp
  src/screens/PopupUnLock.cpp
  src/services/RemoteConfigControl.cpp
  tests/desktop/RewardPopupShotTest.cpp
  tests/desktop/ScreensShotTest.cpp
  tests/desktop/TimelapseShotTest.cpp
  tests/desktop/WheelPinchTest.cpp
  tests/engine/resources/ContentModelsTest.cpp
  tests/game/ads/RewardedTest.cpp
  tests/game/catalogue/ModelGridTest.cpp
  tests/game/catalogue/VoxelShellTest.cpp
  tests/game/screens/RewardPopupTest.cpp
  tests/game/view/RotateWithMouseTest.cpp
  tests/game/view/ScreenShapesTest.cpp
  tests/game/view/ZoomControlsTest.cpp)
# The inner loops of the scene tests, optimised in the sanitizer build too (still instrumented):
# at -O0 they are most of a scene test's time. The generated pictures are painted pixel by pixel,
# 16 samples each, when a screen is built; the number labels cast a ray per marble through the
# sphere trees every frame a tween plays; every start checks the catalogue's voxel placements;
# every window synthesises the game's sounds and music sample by sample; a saved animation
# compares and encodes every frame pixel by pixel.
set(MT_HOT_LOOPS
  src/catalogue/ModelImporter.cpp
  src/engine/physics/SphereBvh.cpp
  src/engine/scene/Transform.cpp
  src/engine/ui/SdfShapes.cpp
  src/engine/ui/SpritePainter.cpp
  src/platform/desktop/SoundSynth.cpp
  src/platform/media/GifAnimation.cpp
  src/screens/PopupArt.cpp
  src/screens/UiArt.cpp
  src/view/MarbleNumbers.cpp
  src/view/SymbolArt.cpp)
function(mt_unity_alone)
  foreach(file IN LISTS MT_UNITY_ALONE)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  if(MT_SANITIZE)
    # The object-size check keeps clang from inlining glm's small vector functions, leaving a call
    # per component; it only acts in optimised code, so the rest of the build never had it.
    foreach(file IN LISTS MT_HOT_LOOPS)
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} PROPERTIES COMPILE_OPTIONS "-O2;-fno-sanitize=object-size"
                                                                           SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
endfunction()

# mt_folder_library(<target> <folder> [DEPS ...]): every .cpp directly in <folder> becomes one
# static library, so each folder of src/ is a library of its own and links upward only.
function(mt_folder_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    # A folder that has no code yet still links, so the layers above can name it.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE mt_pch ${ARG_DEPS})
    return()
  endif()
  mt_unity_alone()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC mt_pch ${ARG_DEPS})
  target_precompile_headers(${target} REUSE_FROM mt_pch)
endfunction()

# mt_test(<target> <folder> [DEPS ...]): one GoogleTest executable per test folder.
# Each test program runs through ctest as a few shards, each one process running its share of the
# cases (GoogleTest's own sharding): a process per case cost more than most cases themselves,
# most of all under the sanitizers. Configure with -DMT_TEST_SHARDS=OFF to make every case a
# ctest entry of its own, so that `ctest -R` picks single cases.
option(MT_TEST_SHARDS "Run each test program as a few GoogleTest shards" ON)

# mt_add_gtests(<target> <shards> [PROPERTIES ...]): registers the program's cases with ctest.
function(mt_add_gtests target shards)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  if(NOT MT_TEST_SHARDS)
    include(GoogleTest)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${target}.shard${index} COMMAND ${target})
    set_tests_properties(${target}.shard${index} PROPERTIES TIMEOUT 900
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}" ${ARG_PROPERTIES})
  endforeach()
endfunction()

function(mt_test target folder)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  mt_unity_alone()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE mt_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(${target} REUSE_FROM mt_test_support)
  mt_add_gtests(${target} ${ARG_SHARDS})
endfunction()
