#!/usr/bin/env bash
# Started with standard error (or all three standard descriptors) closed, beside a malformed
# translation file whose "skipping" line goes to standard error: the line never lands in the
# X connection, the window shows and a close request ends the program with status 0.
# Usage: closed_descriptors.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
XTOOL=$2
mkdir "$WORK/app"
cp "$1" "$WORK/app/quimbrel"
PROG=$WORK/app/quimbrel
printf 'language "de/x" x\n' >"$WORK/app/bad.tr"

for closed in stderr all; do
	case $closed in
	stderr) "$PROG" 2>&- & ;;
	all)    "$PROG" <&- >&- 2>&- & ;;
	esac
	PROG_PID=$!
	wait_window 20 || continue
	close_and_wait 10
	PROG_PID=""
	check "$closed closed: status 0 after a close request" [ "$STATUS" = 0 ]
done
finish
