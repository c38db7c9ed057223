#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# scripts/install-deps.sh while another package manager holds a lock: it waits, saying once which
# process it waits for, and runs apt-get only once the lock is free; past its limit it gives up
# without running apt-get. A lock file of the test's own stands in for apt's (KVARILAN_APT_LOCKS),
# held with fcntl as apt holds its own, and apt-get, sudo and dpkg-query are stand-ins: the
# machine's package manager is not touched.
#   install_deps.sh SOURCE_DIR
set -uo pipefail
install_deps=$1/scripts/install-deps.sh
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/checks.sh"
holder_pid=
# shellcheck disable=SC2016  # expanded at exit
on_exit '[[ -z $holder_pid ]] || kill "$holder_pid" 2>/dev/null'

# Every package missing; apt-get notes when it ran and with what; sudo runs what it is given.
mkdir "$tmp/bin"
printf '#!/bin/sh\necho not-installed\n' >"$tmp/bin/dpkg-query"
# shellcheck disable=SC2016  # expanded by the stand-in
printf '#!/bin/sh\necho "$(date +%%s.%%N) $*" >>"%s/apt-get.log"\n' "$tmp" >"$tmp/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/bin/sudo"
chmod +x "$tmp"/bin/*
lock=$tmp/lock
: >"$lock"

# Holds a write lock on the lock file for SECONDS, in the background; then, as the same process,
# notes the time it let go.
hold() {
    rm -f "$tmp/held"
    # struct flock on x86-64 and aarch64: type, whence, padding, start, length, pid, padding.
    perl -MFcntl -e 'open(my $f, "+<", $ARGV[0]) or die "$ARGV[0]: $!";
                     my $lock = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
                     fcntl($f, F_SETLK, $lock) or die "lock: $!";
                     open(my $m, ">", $ARGV[1]) or die; close($m);
                     sleep($ARGV[2]);
                     close($f);
                     exec("date", "+%s.%N");' "$lock" "$tmp/held" "$1" >"$tmp/released" &
    holder_pid=$!
    for _ in $(seq 100); do
        [[ -f $tmp/held ]] && return
        sleep 0.05
    done
    fail "the stand-in could not take its lock"
}

# Seconds the lock is held (0: not at all), install-deps' limit, and what must happen.
cases=(
    "0 20 runs"
    "3 20 waits"
    "30 2 gives-up"
)
for case in "${cases[@]}"; do
    read -r held limit outcome <<<"$case"
    rm -f "$tmp/apt-get.log"
    holder_pid=
    ((held == 0)) || hold "$held"
    start=$SECONDS
    status=0
    KVARILAN_APT_LOCKS=$lock KVARILAN_APT_WAIT=$limit PATH=$tmp/bin:$PATH \
        "$install_deps" build >"$tmp/out" 2>&1 || status=$?
    took=$((SECONDS - start))
    waiting=$(grep -c 'waiting for it' "$tmp/out")
    holder="process $holder_pid (perl) holds $lock"
    name="held $held s, limit $limit s"
    case $outcome in
        runs)
            ((status == 0)) || fail "$name: failed ($status): $(cat "$tmp/out")"
            ((waiting == 0)) || fail "$name: said it waits: $(cat "$tmp/out")"
            ;;
        waits)
            ((status == 0)) || fail "$name: failed ($status): $(cat "$tmp/out")"
            ((waiting == 1)) || fail "$name: said $waiting times that it waits, not once"
            grep -qF "$holder" "$tmp/out" || fail "$name: did not name the holder: $(cat "$tmp/out")"
            first=$(head -n 1 "$tmp/apt-get.log" 2>/dev/null | cut -d' ' -f1)
            released=$(cat "$tmp/released" 2>/dev/null)
            # The release is noted just after the lock is let go.
            if [[ -z $first || -z $released ]] ||
                ! awk -v a="$first" -v r="$released" 'BEGIN { exit !(a >= r - 0.5) }'; then
                fail "$name: apt-get ran at ${first:-never}, the lock was let go at $released"
            fi
            ;;
        gives-up)
            ((status != 0)) || fail "$name: succeeded"
            grep -q "gave up after waiting $limit s.*$holder" "$tmp/out" ||
                fail "$name: did not say it gave up, naming the holder: $(cat "$tmp/out")"
            [[ ! -s $tmp/apt-get.log ]] || fail "$name: ran apt-get: $(cat "$tmp/apt-get.log")"
            ((took <= limit + 5)) || fail "$name: gave up only after $took s"
            ;;
    esac
    if [[ $outcome != gives-up ]]; then
        # Both steps, each told to wait for dpkg's lock no longer than the limit.
        for step in update install; do
            grep -qE "^[0-9.]+ -o DPkg::Lock::Timeout=([0-9]+) $step " "$tmp/apt-get.log" ||
                fail "$name: no apt-get $step with a lock timeout: $(cat "$tmp/apt-get.log")"
        done
        timeouts=$(sed -n 's/.*DPkg::Lock::Timeout=\([0-9]*\).*/\1/p' "$tmp/apt-get.log")
        for timeout in $timeouts; do
            ((timeout <= limit)) || fail "$name: apt-get told to wait $timeout s, past the limit"
        done
    fi
    [[ -z $holder_pid ]] || { kill "$holder_pid" 2>/dev/null; wait "$holder_pid" 2>/dev/null; }
    holder_pid=
done
finish
