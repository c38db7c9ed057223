# shellcheck shell=bash
# Failures of a check script, each reported as it is found and all of them before the script
# fails.
failures=${failures:-0}
# fail MESSAGE...: reports a failed check; the script goes on.
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# finish [PASSED]: exits with 1 when a check failed; else says PASSED ("all checks passed").
finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "${1:-all checks passed}"
}
