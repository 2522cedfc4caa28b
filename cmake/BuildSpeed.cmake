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

# lld links a test program three to four times faster than the default
# linker; the build falls back to that one where lld is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ML_HAVE_LLD)
if(ML_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# ml_test_build_options(<target>): test programs and their support are
# compiled for debugging (-Og) rather than for speed, with line tables only
# (-g1): they spend their time in the layers they test, which keep the build
# type's optimisation and debug information, and a failure's backtrace still
# names file and line. Together these compile a GoogleTest source in about a
# third of the time -O2 -g takes. At -Og, g++ 12 reports std::stop_token's own
# members as maybe uninitialized (its flow analysis is cut short there), so
# that warning is left to the optimised layers. Configure with
# -DML_TEST_FULL_DEBUG_INFO=ON to step through a test in a debugger.
option(ML_TEST_FULL_DEBUG_INFO "Compile the tests with full debug information" OFF)
function(ml_test_build_options target)
    if(NOT ML_SANITIZE)
        target_compile_options(${target} PRIVATE -Og -Wno-maybe-uninitialized)
        if(NOT ML_TEST_FULL_DEBUG_INFO)
            target_compile_options(${target} PRIVATE -g1)
        endif()
    endif()
endfunction()
