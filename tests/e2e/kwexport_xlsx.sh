#!/usr/bin/env bash
# kwexport --format xlsx of the demo read back with openpyxl, cell by cell
# against the customer file's own bytes (kwexport_xlsx.py): codes and zips
# as text with their leading zeros, amounts as numbers, dates as dates, a
# name beginning with "=" (and one with "+", "-", "@") a text cell, never a
# formula; the tickets and items as workbooks of their own; --bom and
# --delimiter for CSV. Skipped (77) without openpyxl or libxlsxwriter.
source "$(dirname "$0")/lib.bash" "$@"

# Debian's python3-openpyxl is in the system's Python, which another python3
# earlier on PATH may not see.
python=python3
python3 -c 'import openpyxl' 2>/dev/null || python=/usr/bin/python3
if ! "$python" -c 'import openpyxl' 2>/dev/null; then
    echo "python3-openpyxl is not installed: the workbook cannot be read back"
    exit 77
fi
new_install xlsx
if out=$(cd "$dir" && "$BIN/kwexport" customers --format xlsx --output "$WORK/probe.xlsx" 2>&1); [[ $out == *"without libxlsxwriter"* ]]; then
    echo "kwexport was built without libxlsxwriter"
    exit 77
fi

# Names that a spreadsheet would take for formulas, and a code with leading zeros.
python3 - "$dir/KWC1.DAT" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
for record, name in ((2, b"=SUM(A1:A9)"), (4, b"+1 PLUS"), (5, b"-MINUS"), (6, b"@HOME")):
    at = (record - 1) * 248 + 11
    data[at:at + 30] = name.ljust(30)
open(path, "wb").write(bytes(data))
PY

(cd "$dir" && "$BIN/kwexport" customers --format xlsx --output "$dir/customers.xlsx" 2>"$dir/err.txt")
check '[ $? -eq 0 ]' "customers: status $?; $(cat "$dir/err.txt")"
result=$("$python" "$SRC/tests/e2e/kwexport_xlsx.py" "$dir/customers.xlsx" "$dir/KWC1.DAT" 248 2>&1)
check '[ $? -eq 0 ]' "customers read back: $result"
check '[[ "$result" == *"400 customers, every cell equal"* ]]' "customers read back: $result"
zeros=$(sed -n 's/.*; \([0-9]*\) texts with leading zeros.*/\1/p' <<<"$result")
check '[ "${zeros:-0}" -gt 0 ]' "no text with leading zeros was checked: $result"
check '[[ "$result" == *", 4 beginning with = + - @"* ]]' "the formula-like names: $result"
check '[ ! -e "$dir/customers.xlsx.part" ]' "the temporary workbook was left behind"

# Tickets and items: one sheet each, named columns, the same rows as the CSV.
for kind in tickets items; do
    (cd "$dir" && "$BIN/kwexport" $kind -f xlsx -o "$dir/$kind.xlsx" && "$BIN/kwexport" $kind -o "$dir/$kind.csv")
    check '[ $? -eq 0 ]' "$kind: status $?"
    same=$("$python" - "$dir/$kind.xlsx" "$dir/$kind.csv" "$kind" <<'PY'
import csv, datetime, sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book[sys.argv[3]]
rows = list(csv.reader(open(sys.argv[2], newline="", encoding="utf-8")))
def shown(value, fmt):
    if value is None:
        return ""
    if isinstance(value, datetime.datetime):
        return value.strftime("%H:%M" if fmt == "hh:mm" else "%Y-%m-%d")
    if isinstance(value, datetime.time):
        return value.strftime("%H:%M")
    if isinstance(value, float) and fmt == "hh:mm":
        minutes = round(value * 1440)
        return "%02d:%02d" % (minutes // 60, minutes % 60)
    if isinstance(value, (int, float)):
        return format(value, "f").rstrip("0").rstrip(".") if isinstance(value, float) else str(value)
    return value
bad = [r for r, (xrow, crow) in enumerate(zip(sheet.iter_rows(), rows))
       if [shown(c.value, c.number_format) for c in xrow] != crow]
if sheet.max_row == len(rows) > 1 and not bad:
    print("same")
else:
    print("rows %d/%d, differing %s" % (sheet.max_row, len(rows), bad[:3]))
PY
)
    check '[ "$same" = same ]' "$kind workbook against its CSV: $same"
done
header=$(head -n 1 "$dir/tickets.csv")
check '[[ "$header" == "Record,Kind,Code,TicketNumber,"*",DropInDate,DropInTime,"*",Items1Pieces,"* ]]' \
    "tickets header: $header"

# CSV: --bom puts the byte-order mark first, --delimiter splits the cells.
(cd "$dir" && "$BIN/kwexport" customers --bom --delimiter ';' -o "$dir/semi.csv")
check '[ "$(head -c 3 "$dir/semi.csv" | od -An -tx1 | tr -d " ")" = efbbbf ]' "--bom: no byte-order mark"
(cd "$dir" && "$BIN/kwexport" customers -o "$dir/customers.csv")
same=$("$python" - "$dir/semi.csv" "$dir/customers.csv" <<'PY'
import csv, sys
a = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8-sig"), delimiter=";"))
b = list(csv.reader(open(sys.argv[2], newline="", encoding="utf-8")))
print("same" if a == b and len(a) == 401 else "differ: %d and %d rows" % (len(a), len(b)))
PY
)
check '[ "$same" = same ]' "--delimiter ';' --bom against the plain CSV: $same"

# Refusals: each a message and status 2, nothing written.
refused() {
    local want=$1
    shift
    out=$(cd "$dir" && "$BIN/kwexport" "$@" 2>&1)
    local rc=$?
    check '[ $rc -eq 2 ] && [[ "$out" == *"$want"* ]] && [ ! -e "$dir/refused.out" ]' "kwexport $*: status $rc, '$out'"
}
refused 'name it with --output' customers --format xlsx
refused 'for CSV, not xlsx' customers --format xlsx --bom -o "$dir/refused.out"
refused 'csv or xlsx' customers --format ods -o "$dir/refused.out"
refused '--delimiter takes one character' customers -d '""' -o "$dir/refused.out"
finish
