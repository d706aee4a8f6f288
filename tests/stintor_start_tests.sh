#!/usr/bin/env bash
# Drives the desktop launcher stintor-start through its cases with a fake
# zenity or kdialog that answers from a script, and fake programs that
# record the folder they start in and their arguments. Checks the desktop
# entries and the launcher's shell first, where the tools are installed.
#   tests/stintor_start_tests.sh <source folder> <stintor_demo>
set -euo pipefail
source_dir="$(realpath "$1")"
demo_program="$(realpath "$2")"
launcher="$source_dir/packaging/stintor-start"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for entry in "$source_dir"/packaging/*.desktop; do
  program="$(basename "$entry" .desktop)"
  grep -qx "Exec=stintor-start $program" "$entry" || fail "$entry does not start $program through stintor-start"
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$source_dir"/packaging/*.desktop || fail "desktop-file-validate"
else
  echo "desktop-file-validate is not installed: the entries' syntax is not checked"
fi
if command -v shellcheck > /dev/null; then
  shellcheck -s sh "$launcher" || fail "shellcheck stintor-start"
else
  echo "shellcheck is not installed: stintor-start is not checked"
fi

# The fake dialog program: notes the kind of dialog asked for in
# $FAKE_DIALOG_LOG, one line a call, and its whole text in
# $FAKE_DIALOG_LOG.text; answers the n-th call with the n-th line of
# $FAKE_ANSWERS, "status<TAB>output".
# shellcheck disable=SC2016 # expanded by the fake, not here
fake_dialog='#!/bin/sh
tool=${0##*/}
kind=other
for arg in "$@"; do
  case $arg in
    --question | --yesnocancel | --yesno) kind=question ;;
    --getexistingdirectory) kind=folder ;;
    --getsavefilename | --save) kind=new-folder ;;
    --file-selection) [ $kind = new-folder ] || kind=folder ;;
    --error) kind=error ;;
  esac
done
printf "%s\t%s\n" "$kind" "$tool" >> "$FAKE_DIALOG_LOG"
printf "%s\n" "$@" >> "$FAKE_DIALOG_LOG.text"
n=0
while IFS= read -r line; do n=$((n + 1)); done < "$FAKE_DIALOG_LOG"
i=0
while IFS= read -r line; do
  i=$((i + 1))
  if [ $i -eq $n ]; then
    output=${line#*"	"}
    [ -z "$output" ] || printf "%s\n" "$output"
    exit "${line%%"	"*}"
  fi
done < "$FAKE_ANSWERS"
exit 1
'
# shellcheck disable=SC2016
fake_program='#!/bin/sh
{ printf "cwd %s\n" "$(pwd)"; printf "argc %s\n" "$#"; for arg in "$@"; do printf "arg %s\n" "$arg"; done; } > "$FAKE_STARTED"
exit 7
'

# One case a line, fields split at "|":
#   name | dialog programs on PATH | environment | remembered folders
#   ("," between them, each stintorw's or "<program>=<folder>") |
#   answers (";" between calls, "status:output") | exit status |
#   folder started in | folder remembered after | "tool: dialogs asked" |
#   a text the dialogs showed
# @H stands for the case's home, @O for a folder name with blanks, quotes,
# a '$' and a '*', @S for another such name. Folders "@H/season", "@H/full"
# and @S hold a demo season.
cases="$(cat << 'EOF'
first start, demo accepted|zenity|-|-|0:;0:@O|7|@O/util|@O/util|zenity: question new-folder|-
first start on KDE, demo accepted|zenity kdialog|XDG_CURRENT_DESKTOP=KDE|-|0:;0:@O|7|@O/util|@O/util|kdialog: question new-folder|-
first start, declined|zenity|-|-|1:|1|-|-|zenity: question|-
first start with kdialog only, declined|kdialog|-|-|2:|1|-|-|kdialog: question|-
demo into a folder that is not empty|zenity|-|-|0:;0:@H/full;0:;1:|1|-|-|zenity: question new-folder error question|exists and is not empty
new folder dialog cancelled, then declined|zenity|-|-|0:;1:;1:|1|-|-|zenity: question new-folder question|-
chosen folder without a season|zenity|-|-|1:Choose a season folder;0:@H/empty folder;0:;1:|1|-|-|zenity: question folder error question|@H/empty folder holds no season
chosen demo folder, its util holds the season|zenity|-|-|1:Choose a season folder;0:@H/season|7|@H/season/util|@H/season/util|zenity: question folder|-
chosen utility folder with kdialog|kdialog|-|-|1:;0:@H/season/util|7|@H/season/util|@H/season/util|kdialog: question folder|-
remembered folder, no dialog needed|-|-|@H/full/util|-|7|@H/full/util|@H/full/util|-|-
remembered under XDG_CONFIG_HOME|-|XDG_CONFIG_HOME=@H/xdg|@H/full/util|-|7|@H/full/util|@H/full/util|-|-
relative XDG_CONFIG_HOME not used|-|XDG_CONFIG_HOME=xdg|@H/full/util|-|7|@H/full/util|@H/full/util|-|-
remembered folder vanished, another chosen|zenity|-|@H/gone/util|1:Choose a season folder;0:@H/season|7|@H/season/util|@H/season/util|zenity: question folder|@H/gone/util holds no season any more
remembered folder vanished, declined|zenity|-|@H/gone/util|1:|1|-|@H/gone/util|zenity: question|-
no dialog program|-|-|-|-|1|-|-|-|apt install zenity
another program's season offered and taken|zenity|-|stinta_b=@H/full/util|0:|7|@H/full/util|@H/full/util|zenity: question|stinta_b plays the season in @H/full/util
another program's season offered with kdialog|kdialog|-|stintorb=@S/util|0:|7|@S/util|@S/util|kdialog: question|stintorb plays the season in @S/util
another program's season declined, the demo written|zenity|-|stinta_b=@H/full/util|1:;0:;0:@O|7|@O/util|@O/util|zenity: question question new-folder|-
remembered folder vanished, another program's offered|zenity|-|@H/gone/util,stinta_b=@H/season/util|0:|7|@H/season/util|@H/season/util|zenity: question|stinta_b plays the season in @H/season/util
another program's folder without a season is not offered|zenity|-|stinta_b=@H/gone/util|1:|1|-|-|zenity: question|Stintor plays a season from its utility folder
another program's season said without a dialog program|-|-|stintorb=@H/full/util|-|1|-|-|-|stintorb plays the season in @H/full/util
EOF
)"

# The programs and the few tools the launcher uses, on a PATH of their own
# so that no zenity of the machine answers.
tools="$scratch/tools"
mkdir -p "$tools"
for tool in mkdir mktemp mv rm; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done

home=""
odd=""
odd_season=""
expand() {
  local text="${1//@O/"$odd"}"
  text="${text//@S/"$odd_season"}"
  printf '%s' "${text//@H/"$home"}"
}

run_case() {
  local name="$1" dialogs="$2" environment="$3" remembered="$4" answers="$5" want_status="$6"
  local want_started="$7" want_remembered="$8" want_dialogs="$9" want_text="${10}"
  local dir="$scratch/case-$((++case_number))"
  home="$dir/home"
  odd="$home/My demo 'n' \"quoted\" \$HOME *"
  odd_season="$home/A season 'n' \"quoted\" \$HOME *"
  local bin="$dir/bin"
  mkdir -p "$home/empty folder" "$bin"
  "$demo_program" "$home/season" > /dev/null
  "$demo_program" "$home/full" > /dev/null
  "$demo_program" "$odd_season" > /dev/null
  ln -s "$launcher" "$bin/stintor-start"
  ln -s "$demo_program" "$bin/stintor_demo"
  for program in stintorw stintorb stinta_b; do
    printf '%s' "$fake_program" > "$bin/$program"
    chmod +x "$bin/$program"
  done
  if [[ "$dialogs" != - ]]; then
    for tool in $dialogs; do
      printf '%s' "$fake_dialog" > "$bin/$tool"
      chmod +x "$bin/$tool"
    done
  fi
  local -a env_vars=()
  local config="$home/.config"
  if [[ "$environment" != - ]]; then
    env_vars+=("$(expand "$environment")")
    [[ "${env_vars[0]}" != XDG_CONFIG_HOME=/* ]] || config="${env_vars[0]#*=}"
  fi
  local memory="$config/stintor/stintorw-season"
  if [[ "$remembered" != - ]]; then
    mkdir -p "$(dirname "$memory")"
    local entry
    local -a entries
    IFS=',' read -ra entries <<< "$remembered"
    for entry in "${entries[@]}"; do
      if [[ "$entry" == *=* ]]; then
        expand "${entry#*=}" > "$config/stintor/${entry%%=*}-season"
      else
        expand "$entry" > "$memory"
      fi
    done
  fi
  : > "$dir/answers"
  if [[ "$answers" != - ]]; then
    local answer
    local -a calls
    IFS=';' read -ra calls <<< "$answers"
    for answer in "${calls[@]}"; do
      printf '%s\t%s\n' "${answer%%:*}" "$(expand "${answer#*:}")" >> "$dir/answers"
    done
  fi
  : > "$dir/dialogs"
  : > "$dir/dialogs.text"
  local status=0
  (cd "$dir" && timeout 20 env -i HOME="$home" PATH="$bin:$tools" "${env_vars[@]}" \
    FAKE_DIALOG_LOG="$dir/dialogs" FAKE_ANSWERS="$dir/answers" FAKE_STARTED="$dir/started" \
    "$bin/stintor-start" stintorw > "$dir/out" 2>&1) || status=$?

  [[ $status -eq $want_status ]] || fail "$name: exit status $status, not $want_status: $(cat "$dir/out")"
  if [[ "$want_started" == - ]]; then
    [[ ! -e "$dir/started" ]] || fail "$name: a program was started: $(cat "$dir/started")"
  else
    local started
    started="$(printf 'cwd %s\nargc 0' "$(expand "$want_started")")"
    [[ "$(cat "$dir/started" 2> /dev/null)" == "$started" ]] ||
      fail "$name: started as '$(cat "$dir/started" 2> /dev/null)', not '$started'"
    [[ -f "$(expand "$want_started")/stintor.cal" ]] || fail "$name: started where no season is"
  fi
  if [[ "$want_remembered" == - ]]; then
    [[ ! -e "$memory" ]] || fail "$name: remembered $(cat "$memory")"
  else
    [[ "$(cat "$memory" 2> /dev/null)" == "$(expand "$want_remembered")" ]] ||
      fail "$name: remembered '$(cat "$memory" 2> /dev/null)'"
  fi
  local asked="-"
  if [[ -s "$dir/dialogs" ]]; then
    asked="$(cut -f2 "$dir/dialogs" | sort -u | paste -sd' '): $(cut -f1 "$dir/dialogs" | paste -sd' ')"
  fi
  [[ "$asked" == "$want_dialogs" ]] || fail "$name: dialogs '$asked', not '$want_dialogs'"
  if [[ "$want_text" != - ]]; then
    grep -qF -- "$(expand "$want_text")" "$dir/dialogs.text" "$dir/out" ||
      fail "$name: nothing said '$(expand "$want_text")'"
  fi
  # A second start goes straight to the folder that was remembered.
  if [[ "$want_started" != - ]]; then
    rm -f "$dir/started" "$bin/zenity" "$bin/kdialog"
    status=0
    timeout 20 env -i HOME="$home" PATH="$bin:$tools" "${env_vars[@]}" FAKE_STARTED="$dir/started" \
      "$bin/stintor-start" stintorw > "$dir/out" 2>&1 || status=$?
    [[ $status -eq 7 && "$(head -n 1 "$dir/started" 2> /dev/null)" == "cwd $(expand "$want_remembered")" ]] ||
      fail "$name: the second start did not go to the remembered folder: $(cat "$dir/out")"
  fi
}

case_number=0
while IFS='|' read -r -a fields; do
  run_case "${fields[@]}"
done <<< "$cases"

for args in "" "stintor_sim" "stintorw stintorb"; do
  status=0
  # shellcheck disable=SC2086 # each word is one argument
  env -i HOME="$scratch" PATH="$tools" "$launcher" $args > /dev/null 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "stintor-start $args: exit status $status, not 2"
done

if [[ $failures -ne 0 ]]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "stintor-start: every case passed"
