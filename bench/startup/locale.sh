# shellcheck shell=bash
# Shared by the start-up scripts: both programs run in the Russian locale. When the system lacks
# it, it is built into WORK and named in LOCPATH. Sets locale_env to what the programs' environment
# needs (nothing, or LOCPATH=WORK).
#   russian_locale WORK SCRIPT_NAME
russian_locale() {
    locale_env=()
    locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8' && return 0
    localedef -i ru_RU -f UTF-8 "$1/ru_RU.UTF-8" 2>/dev/null || true
    [[ -d $1/ru_RU.UTF-8 ]] || { echo "$2: cannot build the ru_RU.UTF-8 locale" >&2; exit 1; }
    locale_env=(LOCPATH="$1")
}
