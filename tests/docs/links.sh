#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# Every relative link of README.md and docs/*.md leads somewhere: to a file or folder of the
# source tree and, with a #fragment, to a heading of that Markdown file, by the anchors GitHub
# makes (lower case, punctuation dropped, spaces as hyphens, a repeated heading numbered).
#   links.sh SOURCE_DIR
set -uo pipefail
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
export LC_ALL=C.UTF-8
cd "$1" || exit 1

# The lines of FILE outside code: fenced blocks and indented ones.
prose() { awk '/^ *(```|~~~)/ { fenced = !fenced; next } !fenced && !/^    /' "$1"; }
# The anchors of FILE's headings, one a line.
anchors() {
    prose "$1" | sed -n 's/^#\{1,6\} \+//p' | sed 's/ \+#* *$//; s/.*/\L&/; s/[^[:alnum:] _-]//g; s/ /-/g' |
        awk '{ n = seen[$0]++; print n ? $0 "-" n : $0 }'
}
# The targets of FILE's links and pictures, one a line.
targets() { prose "$1" | grep -o '\]([^)]*)' | sed 's/^](//; s/)$//; s/ .*//'; }

checked=0
for page in README.md docs/*.md; do
    dir=$(dirname "$page")
    while read -r target; do
        [[ $target =~ ^[a-z]+: ]] && continue  # a web address, mail
        checked=$((checked + 1))
        path=${target%%#*}
        file=$page
        [[ -z $path ]] || file=$dir/$path
        if [[ ! -e $file ]]; then
            fail "$page: a link to $target: no $file"
            continue
        fi
        [[ $target == *#* ]] || continue
        fragment=${target#*#}
        if [[ $file != *.md ]]; then
            fail "$page: a link to $target: an anchor in a file that is not Markdown"
        elif ! anchors "$file" | grep -qxF -- "$fragment"; then
            fail "$page: a link to $target: $file has no heading #$fragment"
        fi
    done < <(targets "$page")
done
((checked > 0)) || fail "no links found: is $1 the source tree?"
finish "$checked links lead where they say"
