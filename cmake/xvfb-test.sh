#!/bin/sh
# Runs a real-window test program, or one case of it, on the X platform under a virtual
# X server of its own (xvfb-run) with the screen every window test draws on:
#   xvfb-test.sh XVFB_RUN PROGRAM [ARGUMENT...]
# Many run at once, one a case: each looks for a free display from a number of its own,
# made from its process id, so that two started together seldom reach for the same one
# (xvfb-run takes the next free one when they do). The list of a program's cases needs
# no server.
xvfb_run=$1
shift
case " $* " in
*" --gtest_list_tests "*) exec "$@" ;;
esac
export QZ_TEST_PLATFORM=xcb
exec "$xvfb_run" -n $((100 + $$ % 3000 * 3)) -a -s "-screen 0 1280x1024x24" "$@"
