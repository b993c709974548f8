#!/bin/sh
# Writes the manual page of a program from its own --help text, so the page
# never says other than the program does:
#   help_to_man.sh PROGRAM NAME SUMMARY VERSION > NAME.1
set -eu
program=$1 name=$2 summary=$3 version=$4
upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
printf '.TH %s 1 "" "%s %s" "User Commands"\n' "$upper" "$name" "$version"
printf '.SH NAME\n%s \\- %s\n' "$name" "$summary"
printf '.SH DESCRIPTION\n.nf\n'
# Backslashes are escapes in troff; a leading dot or quote would be a request.
"$program" --help | sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
printf '.fi\n.SH SEE ALSO\nPXView(1)\n'
