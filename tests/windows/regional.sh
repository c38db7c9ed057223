#!/usr/bin/env bash
# Runs tst_regional under Wine with each decimal symbol set in the regional settings of the
# build's Wine prefix, then puts the symbol back.
#   regional.sh WINE_RUN TST_REGIONAL.exe
set -uo pipefail
wine_run=$1 program=$2
key='HKCU\Control Panel\International'
before=$("$wine_run" reg query "$key" /v sDecimal 2>/dev/null | tr -d '\r' |
         sed -n 's/.*REG_SZ[[:space:]]*//p')
status=0
for symbol in ',' '.' '#'; do
    "$wine_run" reg add "$key" /v sDecimal /t REG_SZ /d "$symbol" /f >/dev/null
    KVARILAN_DECIMAL_SYMBOL=$symbol "$wine_run" "$program" || { echo "failed with '$symbol'"; status=1; }
done
"$wine_run" reg add "$key" /v sDecimal /t REG_SZ /d "${before:-.}" /f >/dev/null
exit $status
