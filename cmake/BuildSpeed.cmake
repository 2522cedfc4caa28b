# What keeps a build quick on a small machine.
#
# ccache, when installed, keys objects by paths relative to the source tree
# and ignores the build folder's own path, so a second clone or worktree (or
# CI right after a session) reuses the objects of the first.
#
# Precompiled headers are not used: with g++ 12 and debug information, a
# precompiled Qt and GoogleTest header of 200-280 MB made every source that
# loads it slower under a parallel build, and the whole build about twice as
# slow.
find_program(ML_CCACHE ccache)
if(ML_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_MAXSIZE=10G
        ${ML_CCACHE})
endif()

# ml_test_build_options(<target>): test programs and their support are
# compiled for debugging (-Og keeps full debug information) rather than for
# speed: they spend their time in the layers they test, which keep the
# build type's optimisation, and -Og compiles a GoogleTest source in about
# 60% of the time -O2 takes. At -Og, g++ 12 reports std::stop_token's own
# members as maybe uninitialized (its flow analysis is cut short there), so
# that warning is left to the optimised layers.
function(ml_test_build_options target)
    if(NOT ML_SANITIZE)
        target_compile_options(${target} PRIVATE -Og -Wno-maybe-uninitialized)
    endif()
endfunction()
