#!/usr/bin/env bash
# Every test runs through this: a session of its own, so no controlling
# terminal, and standard input from /dev/null. A test started from a shell's
# background job would otherwise be stopped by SIGTTOU the moment anything in
# it sets the terminal, and could leave the user's terminal changed. A test
# that needs a terminal makes one of its own (a tmux pane).
# usage: no_terminal.sh PROGRAM [ARGS...]
exec setsid -w "$@" </dev/null
