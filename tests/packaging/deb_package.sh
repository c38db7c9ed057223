#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The Debian package made from the build: its fields, the same files as `cmake --install`, a
# desktop entry whose Exec and Icon are in the package, and a program that shows its window.
#   deb_package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
source "$lib/package.sh"

# At a time of the test's own, which the environment gives, and with a umask that lets the group
# write.
epoch=1700000000
make_deb "$build" "$version" $epoch 002

# SHA256SUMS beside it names it alone, and checks.
[[ $(cut -d' ' -f3- "$tmp/cpack/SHA256SUMS" 2>&1) == "$(basename "$deb")" ]] ||
    fail "SHA256SUMS does not name the package alone: $(cat "$tmp/cpack/SHA256SUMS" 2>&1)"
(cd "$tmp/cpack" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check"

# Nothing of the machine: the ar members and every file of the control and data archives have
# the given time, root's ownership and their own modes, not the umask's.
when=$(TZ=UTC0 date -d "@$epoch" '+%b %e %H:%M %Y')
while read -r mode owner _ month day time year name; do
    [[ $mode == rw-r--r-- && $owner == 0/0 && "$month $day $time $year" == "$when" ]] ||
        fail "ar member $name: $mode $owner $month $day $time $year, expected rw-r--r-- 0/0 $when"
done < <(TZ=UTC0 ar tv "$deb")
when=$(TZ=UTC0 date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
for archive in control data; do
    while read -r mode owner _ date time name; do
        [[ "$date $time" == "$when" && $owner == 0/0 && $mode != ?????w* &&
            $mode != ????????w* ]] ||
            fail "$archive.tar: $name: $mode $owner $date $time, expected 0/0 $when, not" \
                 "writable by the group or others"
    done < <(if [[ $archive == control ]]; then dpkg-deb --ctrl-tarfile "$deb"
             else dpkg-deb --fsys-tarfile "$deb"; fi | tar -tv --utc --full-time --numeric-owner)
done

# Control fields: name and the value it must have.
expected=("Package=kvarilan" "Version=$version" "Section=utils")
for pair in "${expected[@]}"; do
    actual=$(dpkg-deb -f "$deb" "${pair%%=*}")
    [[ $actual == "${pair#*=}" ]] || fail "control: ${pair%%=*} is '$actual', expected '${pair#*=}'"
done
[[ $(dpkg-deb -f "$deb" Maintainer) == ?*" <"?*@?*">" ]] ||
    fail "control: Maintainer is not 'Name <address>': $(dpkg-deb -f "$deb" Maintainer)"
[[ -n $(dpkg-deb -f "$deb" Description) ]] || fail "control: no Description"
depends=$(dpkg-deb -f "$deb" Depends)
# The package names in Depends, without versions.
names=$(tr ',|' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort -u)
# What dpkg-shlibdeps finds; the pictures are PNGs compiled into the program, so Qt SVG is not
# among them.
for package in libqt6widgets6 libqt6gui6 libc6; do
    grep -qx "$package" <<<"$names" || fail "control: Depends lacks $package: $depends"
done
! grep -q 'svg' <<<"$names" || fail "control: Depends on Qt SVG, which the program does not use"
! grep -q -- '-dev$' <<<"$names" || fail "control: Depends on a -dev package: $depends"

root=$tmp/root
dpkg-deb -x "$deb" "$root"

# The package holds what `cmake --install` installs, no more and no less.
install_into "$build" "$tmp/installed"
if ! diff <(cd "$root" && find . -type f | sort) <(cd "$tmp/installed" && find . -type f | sort) \
        >"$tmp/files.diff"; then
    cat "$tmp/files.diff" >&2
    fail "the package's files differ from cmake --install's (<: package, >: install)"
fi

desktop=$root/usr/share/applications/$id.desktop
if [[ ! -f $desktop ]]; then
    fail "no usr/share/applications/$id.desktop in the package"
    finish
fi
exec_value=$(desktop_value "$desktop" Exec)
program=${exec_value%% *}
[[ $program == /* ]] || program=/usr/bin/$program
[[ -x $root$program ]] || fail "Exec=$exec_value: no executable $program in the package"
icon=$(desktop_value "$desktop" Icon)
icons=("$root"/usr/share/icons/hicolor/*/apps/"$icon".{png,svg})
found=0
for file in "${icons[@]}"; do [[ -f $file ]] && found=$((found + 1)); done
((found > 0)) || fail "Icon=$icon: no usr/share/icons/hicolor/*/apps/$icon.png or .svg"
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] ||
    fail "Icon=$icon: no scalable version"
[[ -x $root$program ]] || finish

# The packaged program, with nothing of the build in its environment, on the offscreen platform.
# Qt's paint log says when a top-level window has been drawn, that is shown.
mkdir -m 700 "$tmp/runtime"
log=$tmp/program.log
env -i PATH=/usr/bin:/bin HOME="$tmp" XDG_RUNTIME_DIR="$tmp/runtime" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.widgets.painting=true" \
    "$root$program" >"$log" 2>&1 &
program_pid=$!
shown=false
for _ in $(seq 150); do
    grep -q "Painting and flushing dirty top level" "$log" && { shown=true; break; }
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if ! $shown; then
    grep -v "^qt\.widgets\.painting" "$log" | head -n 20 >&2 || true
    fail "the program drew no window within 15 s"
fi
sleep 1  # still running a moment after its window came up
if kill -0 "$program_pid" 2>/dev/null; then
    kill -TERM "$program_pid"
    status=0
    wait "$program_pid" || status=$?
    program_pid=
    # 143: ended by the signal; 0 if it ever handles SIGTERM itself.
    [[ $status == 143 || $status == 0 ]] || fail "after SIGTERM the program ended with $status"
else
    status=0
    wait "$program_pid" || status=$?
    program_pid=
    fail "the program quit by itself with status $status"
fi
pattern='^qt\.gui\.icon\|^qt\.gui\.imageio\|QPixmap\|QIcon'
if grep -q "$pattern" "$log"; then
    grep "$pattern" "$log" | head >&2
    fail "Qt complained while the program started"
fi

finish
