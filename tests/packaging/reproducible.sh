#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# Builds the packages twice, by the README's commands, from two copies of the source tree (the
# work tree as it is, commit and changes) at paths of different lengths (for the Windows ones on
# file systems of two kinds, where /dev/shm has room), one after the other, with different time
# zones and umasks, and fails when any two differ. On a difference it lists what differs: the
# members of each package with their SHA-256 (and diffoscope's report where it is installed).
#   tests/packaging/reproducible.sh [-k] [deb] [windows]
# deb: the Debian package (package workflow); windows: the zip and the installer
# (windows-package workflow, which leaves the tests out; needs scripts/install-deps.sh windows).
# Both by default. -k keeps the copies and their builds, in the folder it names.
# KVARILAN_SECOND_CACHE_DIR: the second Windows build links the Qt for Windows of that cache
# folder, the first the usual one (tests/packaging/qt-rebuild.sh, which builds Qt twice).
set -uo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
source "$lib/exit.sh"
keep=0
kinds=()
for arg in "$@"; do
    case $arg in
        -k) keep=1 ;;
        deb | windows) kinds+=("$arg") ;;
        *) echo "usage: $0 [-k] [deb] [windows]" >&2; exit 2 ;;
    esac
done
((${#kinds[@]})) || kinds=(deb windows)

work=$(mktemp -d)
# The Windows packages' second copy on a file system of another kind where there is room: tmpfs
# lists a folder's files in another order than ext4 does, so that an order taken from the file
# system shows. Not the Debian package's: CPack counts each folder's size, as the file system
# gives it, into the package's Installed-Size.
other=$work
if [[ -d /dev/shm && -w /dev/shm ]] &&
    (($(df -Pk /dev/shm | awk 'NR == 2 { print $4 }') > 4 * 1024 * 1024)); then
    other=$(mktemp -d -p /dev/shm)
fi
if ((keep)); then
    echo "reproducible: the copies and builds stay in $work and $other"
else
    # shellcheck disable=SC2016  # expanded at exit
    on_exit 'rm -rf "$work" "$other"'
fi

# A copy of the source tree at DEST: a clone at the commit checked out, with the work tree's
# changes, new files and deletions on top, so that the time of the last commit is there too.
copy_source() {
    local dest=$1 file
    mkdir -p "$(dirname "$dest")"
    if ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
        mkdir "$dest"
        tar -C "$source" --exclude=./build -c . | tar -C "$dest" -x
        return
    fi
    git clone --quiet --shared --no-checkout "$source" "$dest"
    git -C "$dest" checkout --quiet --detach "$(git -C "$source" rev-parse HEAD)"
    while IFS= read -r -d '' file; do
        if [[ -e $source/$file || -L $source/$file ]]; then
            mkdir -p "$dest/$(dirname "$file")"
            cp -a "$source/$file" "$dest/$file"
        else
            rm -f "$dest/$file"
        fi
    done < <(git -C "$source" ls-files -z --modified --others --exclude-standard)
}

# The members of a package, one line each, with their SHA-256: for a .deb the ar members and the
# entries of its control and data archives, for a zip its entries, for an installer what 7z
# lists of it where 7z is installed.
listing() {
    local file=$1 scratch
    scratch=$(mktemp -d -p "$work")
    case $file in
        *.deb)
            ar tv "$file"
            local member
            for member in $(ar t "$file"); do
                ar p "$file" "$member" >"$scratch/$member"
                echo "$(sha256sum <"$scratch/$member" | cut -c1-64)  $member"
                if [[ $member == *.tar* ]]; then
                    TZ=UTC0 tar -tvf "$scratch/$member" --full-time --numeric-owner |
                        sed "s|^|$member: |"
                    # shellcheck disable=SC2016  # tar's command expands them
                    tar -xf "$scratch/$member" \
                        --to-command='echo "$(sha256sum | cut -c1-64)  $TAR_FILENAME"' |
                        sed "s|^|$member: |"
                fi
            done
            ;;
        *.zip)
            TZ=UTC0 zipinfo -v "$file" | grep -v '^Archive:'
            unzip -q "$file" -d "$scratch/zip"
            (cd "$scratch/zip" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
            ;;
        *)
            sha256sum "$file" | sed "s|  .*/|  |"
            if command -v 7z >/dev/null; then
                TZ=UTC0 7z l -slt "$file" | sed -n '/^Path = /,$p'
            fi
            ;;
    esac
    rm -rf "$scratch"
}

# Builds KIND in the copy at DIR, with the time zone and umask given, the time taken from the
# last commit as the README's commands take it, and Qt for Windows from the cache folder CACHE
# where given; prints how long it took.
build() {
    local kind=$1 dir=$2 zone=$3 mask=$4 cache=${5:-} log=$2.$1.log start=$SECONDS
    (
        unset SOURCE_DATE_EPOCH
        [[ -z $cache ]] || export KVARILAN_CACHE_DIR=$cache
        cd "$dir" && umask "$mask" && export TZ=$zone &&
            if [[ $kind == deb ]]; then
                cmake --workflow --preset package
            else
                cmake --workflow --preset windows-package
            fi
    ) >"$log" 2>&1 || { tail -n 30 "$log" >&2; fail "$kind: the build in $dir failed"; return 1; }
    echo "reproducible: $kind built in $dir in $((SECONDS - start)) s"
}

# Compares the packages of KIND in the two copies, and checks the first one's SHA256SUMS.
compare() {
    local kind=$1 dir=package patterns=('kvarilan_*.deb') pattern names=() name
    if [[ $kind == windows ]]; then
        dir=windows-package patterns=('kvarilan-*-win64.zip' 'kvarilan-*-win64-setup.exe')
    fi
    local out_a=$a/build/$dir out_b=$b/build/$dir
    for pattern in "${patterns[@]}"; do
        name=$(cd "$out_a" && compgen -G "$pattern" | head -n 1)
        if [[ -n $name ]]; then
            names+=("$name")
        else
            fail "$kind: no $pattern in $out_a"
        fi
    done
    for name in "${names[@]}" SHA256SUMS; do
        if [[ ! -f $out_a/$name || ! -f $out_b/$name ]]; then
            fail "$kind: $name is missing in $out_a or $out_b"
            continue
        fi
        if cmp -s "$out_a/$name" "$out_b/$name"; then
            echo "reproducible: identical $(sha256sum <"$out_a/$name" | cut -c1-64)  $name"
            continue
        fi
        fail "$name differs between the two builds"
        echo "--- $out_a/$name" >&2
        echo "+++ $out_b/$name" >&2
        diff <(listing "$out_a/$name") <(listing "$out_b/$name") | head -n 200 >&2
        echo "bytes that differ: $(cmp -l "$out_a/$name" "$out_b/$name" 2>/dev/null | wc -l)" >&2
        if command -v diffoscope >/dev/null; then
            diffoscope --text - "$out_a/$name" "$out_b/$name" 2>&1 | head -n 200 >&2
        fi
    done
    # SHA256SUMS names every package, and checks.
    (cd "$out_a" && sha256sum --quiet -c SHA256SUMS) || fail "$kind: SHA256SUMS does not check"
    for name in "${names[@]}"; do
        grep -q "  $name\$" "$out_a/SHA256SUMS" || fail "$kind: SHA256SUMS does not list $name"
    done
}

# One in UTC with the usual umask, the other in Nepal's time (no zone data needed) letting the
# group write.
for kind in "${kinds[@]}"; do
    a=$work/$kind/a/kvarilan
    b=$work/$kind/a-second-copy-at-a-longer-path/kvarilan
    [[ $kind == deb ]] || b=$other/$kind/a-second-copy-at-a-longer-path/kvarilan
    copy_source "$a"
    copy_source "$b"
    build "$kind" "$a" UTC0 022 || continue
    sleep 2  # two whole seconds apart, as file times count them
    second_cache=
    [[ $kind == deb ]] || second_cache=${KVARILAN_SECOND_CACHE_DIR:-}
    build "$kind" "$b" NPT-5:45 002 "$second_cache" || continue
    compare "$kind"
done

finish "reproducible: all packages identical"
