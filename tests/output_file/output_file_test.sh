#!/usr/bin/env bash
# The travolen command's output file (-o) on POSIX systems: what it does
# with the file that is there before, with links, FIFOs and devices, and with
# its temporary file when it is interrupted.
#
#   output_file_test.sh TRAVOLEN EXAMPLES-FOLDER SCRATCH
set -uo pipefail
travolen=$1 examples=$2 scratch=$3
form=$examples/order-entry.json
expected=$examples/expected/order-entry.fixed.cpy
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
fresh() { rm -rf "$scratch" && mkdir -p "$scratch"; }
no_temp_left() { # folder
  local left
  left=$(find "$1" -name '*.tmp-*' | head -n 1)
  [ -z "$left" ] || fail "$2: temporary file left behind: $left"
}

# A regular file that is replaced keeps its permissions.
fresh
printf 'old\n' >"$scratch/record.cpy"
chmod 640 "$scratch/record.cpy"
"$travolen" -o "$scratch/record.cpy" "$form" || fail "permissions: exit $?"
cmp -s "$scratch/record.cpy" "$expected" || fail "permissions: the record differs"
mode=$(stat -c %a "$scratch/record.cpy")
[ "$mode" = 640 ] || fail "permissions: mode $mode after the run, 640 before"
no_temp_left "$scratch" permissions

# A new file gets the usual mode (0666 less the umask).
fresh
(umask 027 && "$travolen" -o "$scratch/new.cpy" "$form") || fail "new file: exit $?"
mode=$(stat -c %a "$scratch/new.cpy")
[ "$mode" = 640 ] || fail "new file: mode $mode with umask 027, expected 640"

# A symbolic link is followed: its target is replaced, the link stays.
fresh
mkdir -p "$scratch/real"
printf 'old\n' >"$scratch/real/target.cpy"
ln -s real/target.cpy "$scratch/link.cpy"
"$travolen" -o "$scratch/link.cpy" "$form" || fail "symlink: exit $?"
[ -L "$scratch/link.cpy" ] || fail "symlink: the link was replaced by a file"
cmp -s "$scratch/real/target.cpy" "$expected" || fail "symlink: the link's target does not hold the record"
no_temp_left "$scratch" symlink

# A link to a file that does not exist yet creates that file.
fresh
mkdir -p "$scratch/real"
ln -s real/later.cpy "$scratch/dangling.cpy"
"$travolen" -o "$scratch/dangling.cpy" "$form" || fail "dangling symlink: exit $?"
[ -L "$scratch/dangling.cpy" ] || fail "dangling symlink: the link was replaced by a file"
cmp -s "$scratch/real/later.cpy" "$expected" || fail "dangling symlink: the target does not hold the record"

# The file made where such a link leads is removed again when the record
# cannot be written into it whole, or when a signal comes while it is
# written: strace makes each write to that file fail, or delivers SIGTERM at
# it.
if strace -o /dev/null true 2>/dev/null; then
  for fault in error=ENOSPC signal=TERM; do
    fresh
    mkdir -p "$scratch/real"
    ln -s real/later.cpy "$scratch/dangling.cpy"
    made=$(cd "$scratch/real" && pwd -P)/later.cpy
    strace -f -qq -o /dev/null -P "$made" -e trace=write -e inject=write:$fault \
      "$travolen" -o "$scratch/dangling.cpy" "$form" 2>"$scratch/stderr"
    status=$?
    case $fault in error=*) want=1 ;; signal=*) want=143 ;; esac
    [ "$status" = "$want" ] || fail "dangling symlink, $fault: exit status $status, expected $want"
    [ ! -e "$made" ] || fail "dangling symlink, $fault: $(wc -c <"$made") bytes left where the link leads"
    [ -L "$scratch/dangling.cpy" ] || fail "dangling symlink, $fault: the link was removed"
    if [ "$fault" = error=ENOSPC ] && ! grep -q "^travolen: cannot write .*dangling.cpy: No space left on device$" "$scratch/stderr"; then
      fail "dangling symlink, $fault: the failure is not told: $(cat "$scratch/stderr")"
    fi
  done
else
  echo "strace cannot trace here: a failure while writing where a link leads is not tried"
fi

# A FIFO is written to, not replaced.
fresh
mkfifo "$scratch/pipe"
cat "$scratch/pipe" >"$scratch/from-pipe" &
reader=$!
"$travolen" -o "$scratch/pipe" "$form" || fail "fifo: exit $?"
# A reader still waiting means the command never opened the FIFO.
for _ in $(seq 1 40); do kill -0 "$reader" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$reader" 2>/dev/null; then
  kill "$reader"
  fail "fifo: the command did not write to the FIFO"
fi
wait "$reader"
[ -p "$scratch/pipe" ] || fail "fifo: the FIFO was replaced"
cmp -s "$scratch/from-pipe" "$expected" || fail "fifo: the reader did not get the record"
no_temp_left "$scratch" fifo

# Devices and /dev/stdout are written to. They are reached through links in
# the scratch folder, so that a command that wrongly replaced its target
# would replace the link, never the device itself.
fresh
ln -s /dev/stdout "$scratch/to-stdout"
"$travolen" -o "$scratch/to-stdout" "$form" | cat >"$scratch/through-pipe" || fail "/dev/stdout, a pipe: exit $?"
cmp -s "$scratch/through-pipe" "$expected" || fail "/dev/stdout, a pipe: the record did not come through"
[ -L "$scratch/to-stdout" ] || fail "/dev/stdout, a pipe: the link was replaced"
"$travolen" -o "$scratch/to-stdout" "$form" >"$scratch/stdout-file" || fail "/dev/stdout, a file: exit $?"
cmp -s "$scratch/stdout-file" "$expected" || fail "/dev/stdout, a file: the record did not come through"
ln -s /dev/null "$scratch/to-null"
"$travolen" -o "$scratch/to-null" "$form" || fail "/dev/null: exit $?"
[ -L "$scratch/to-null" ] || fail "/dev/null: the link was replaced"
no_temp_left "$scratch" devices

# Interrupted while the temporary file exists (the command waits for its form
# file, a FIFO that nobody writes): the temporary file is removed, the old
# file stays, and the command ends by the signal.
for signal in INT TERM; do
  fresh
  mkfifo "$scratch/form.json"
  printf 'old\n' >"$scratch/record.cpy"
  # A background job of a script ignores SIGINT unless it is reset.
  env --default-signal=INT,TERM "$travolen" -o "$scratch/record.cpy" "$scratch/form.json" 2>"$scratch/stderr" &
  pid=$!
  for _ in $(seq 1 100); do
    [ -n "$(find "$scratch" -name 'record.cpy.tmp-*' | head -n 1)" ] && break
    sleep 0.05
  done
  [ -n "$(find "$scratch" -name 'record.cpy.tmp-*' | head -n 1)" ] || fail "SIG$signal: no temporary file while writing"
  kill -s "$signal" "$pid"
  # Should the command live on, an empty form file lets it end.
  sleep 0.2
  if kill -0 "$pid" 2>/dev/null; then
    timeout 2 sh -c ': >"$1"' - "$scratch/form.json"
    sleep 0.2
    kill -9 "$pid" 2>/dev/null
  fi
  wait "$pid"
  status=$?
  case $signal in INT) want=130 ;; TERM) want=143 ;; esac
  [ "$status" = "$want" ] || fail "SIG$signal: exit status $status, expected $want"
  no_temp_left "$scratch" "SIG$signal"
  [ "$(cat "$scratch/record.cpy")" = old ] || fail "SIG$signal: the old file was changed"
done

# A file name with a newline or another control character is shown escaped,
# so that each message stays one line.
fresh
name=$'bad\nname\x01.json'
"$travolen" "$scratch/$name" 2>"$scratch/stderr" && fail "control characters: a missing form gave exit 0"
[ "$(wc -l <"$scratch/stderr")" = 1 ] || fail "control characters: the message is not one line: $(cat "$scratch/stderr")"
grep -qF "$scratch/bad\nname\x01.json: error: cannot open" "$scratch/stderr" ||
  fail "control characters: the form's name is not shown escaped: $(cat "$scratch/stderr")"
"$travolen" -o "$scratch/missing"$'\t'"dir/record.cpy" "$form" 2>"$scratch/stderr" && fail "control characters: -o into no folder gave exit 0"
[ "$(wc -l <"$scratch/stderr")" = 1 ] && grep -qF "cannot write $scratch/missing\tdir/record.cpy:" "$scratch/stderr" ||
  fail "control characters: the output's name is not shown escaped: $(cat "$scratch/stderr")"

# With the check on, --strict and a finding: the streamed record is not put
# in place, and its temporary file goes.
fresh
printf '{"record": "R", "items": [{"id": "DATE", "level": 1, "class": "alphanumeric", "length": 4}]}\n' >"$scratch/form.json"
printf 'old\n' >"$scratch/record.cpy"
"$travolen" --strict -o "$scratch/record.cpy" "$scratch/form.json" 2>"$scratch/stderr" && fail "strict: exit 0 on a finding"
grep -q "error: .*DATE" "$scratch/stderr" || fail "strict: no finding told: $(cat "$scratch/stderr")"
[ "$(cat "$scratch/record.cpy")" = old ] || fail "strict: the old file was changed"
no_temp_left "$scratch" strict
"$travolen" --strict --output-dir "$scratch/out" "$scratch/form.json" 2>/dev/null && fail "strict: --output-dir exit 0 on a finding"
[ -z "$(ls -A "$scratch/out")" ] || fail "strict: --output-dir left $(ls -A "$scratch/out")"

# A file that already holds the record byte for byte is left as it is: same
# file, same time stamp. One that differs in any way (a byte, a line more, a
# line less) is replaced. Both for -o and for --output-dir.
for way in -o --output-dir; do
  for before in same one-byte longer shorter; do
    fresh
    mkdir -p "$scratch/out"
    old=$scratch/out/order-entry.cpy
    case $before in
    same) cp "$expected" "$old" ;;
    one-byte) sed '3s/FILLER/FILLEX/' "$expected" >"$old" ;;
    longer) { cat "$expected"; echo "      * more"; } >"$old" ;;
    shorter) head -n -1 "$expected" >"$old" ;;
    esac
    touch -d '2001-02-03 04:05:06' "$old"
    inode=$(stat -c %i "$old")
    if [ "$way" = -o ]; then
      "$travolen" -o "$old" "$form" || fail "unchanged $way $before: exit $?"
    else
      "$travolen" --output-dir "$scratch/out" "$form" || fail "unchanged $way $before: exit $?"
    fi
    cmp -s "$old" "$expected" || fail "unchanged $way $before: the file does not hold the record"
    stamp=$(stat -c %Y "$old")
    kept=$([ "$(stat -c %i "$old")" = "$inode" ] && [ "$stamp" = "$(date -d '2001-02-03 04:05:06' +%s)" ] && echo yes || echo no)
    want=$([ "$before" = same ] && echo yes || echo no)
    [ "$kept" = "$want" ] || fail "unchanged $way $before: file left untouched: $kept, expected $want"
    no_temp_left "$scratch" "unchanged $way $before"
  done
done

[ "$failures" = 0 ] && echo "output file: all cases passed"
exit $((failures > 0))
