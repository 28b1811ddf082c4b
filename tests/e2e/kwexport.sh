# kwexport run in installation folders as a user runs it: the customers of
# the demo read back by Python's csv module field by field against the
# customer file's own bytes, a name holding a comma and a quote among them;
# the tickets and A/R items; the refusals of bad command lines and of a
# folder that is no installation.
source "$(dirname "$0")/lib.bash" "$@"

export LC_ALL=C.UTF-8
new_install kwexport

# Record 3 gets a name with a comma, quotes and a code page 437 letter (e acute).
python3 - "$dir/KWC1.DAT" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = 2 * 248 + 11
data[at:at + 30] = b'O\'HARA, "JR" CAF\x82'.ljust(30)
open(path, "wb").write(bytes(data))
PY

(cd "$dir" && "$BIN/kwexport" customers --output "$dir/customers.csv" 2>"$dir/err.txt")
check '[ $? -eq 0 ]' "customers: status $?; $(cat "$dir/err.txt")"
result=$(python3 "$SRC/tests/e2e/kwexport_customers.py" "$dir/customers.csv" "$dir/KWC1.DAT" 248 2>&1)
check '[ $? -eq 0 ]' "customers read back: $result"
check '[[ "$result" == *"400 customers, every field equal"* ]]' "customers read back: $result"
name=$(python3 -c 'import csv,sys; rows=list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8"))); print([r["LastName"] for r in rows if r["Record"]=="3"][0])' "$dir/customers.csv")
check '[ "$name" = "O'"'"'HARA, \"JR\" CAFé" ]' "the comma and the quotes: '$name'"

# Standard output holds the same bytes as --output.
(cd "$dir" && "$BIN/kwexport" customers >"$dir/stdout.csv")
check 'cmp -s "$dir/stdout.csv" "$dir/customers.csv"' "customers on standard output differ from --output"

# Tickets in the order of their key 2, items with the code their key begins with.
(cd "$dir" && "$BIN/kwexport" tickets --output "$dir/tickets.csv" && "$BIN/kwexport" items --output "$dir/items.csv")
check '[ $? -eq 0 ]' "tickets and items: status $?"
tickets=$(($(wc -l <"$dir/tickets.csv") - 1))
check '[ $tickets -eq $(($(stat -c %s "$dir/KWR1.DAT") / 256)) ]' "tickets: $tickets rows"
header=$(head -n 1 "$dir/items.csv")
check '[[ "$header" == "Record,Code,Key,ItemText1,"* ]]' "items: header '$header'"
bad=$(python3 - "$dir/items.csv" "$dir/customers.csv" <<'PY'
import csv, sys
codes = {r["Code"] for r in csv.DictReader(open(sys.argv[2], newline="", encoding="utf-8"))}
items = list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))
print(len(items) == 0 or sum(1 for r in items if r["Code"] not in codes or r["ItemType"] not in "12345"))
PY
)
check '[ "$bad" = 0 ]' "items: $bad rows without a customer or with an unknown type"

# Refusals: each a message and status 2, nothing written.
refused() {
    local want=$1
    shift
    out=$(cd "$dir" && "$BIN/kwexport" "$@" --output "$dir/refused.csv" 2>&1)
    local rc=$?
    check '[ $rc -eq 2 ] && [[ "$out" == *"$want"* ]] && [ ! -e "$dir/refused.csv" ]' "kwexport $*: status $rc, '$out'"
}
refused 'say what to export' --order City
refused 'not an include field; the fields are: City, Zip, Release' customers --where "Colour=red"
refused 'the value must be 0 to 10' customers --where "Tax Code=11"
refused 'select customers only' tickets --where "City=X"
# A value that does not read as its field's kind is refused, naming both,
# never taken as a number it is not ("abc" as 0).
refused 'Ytd Sales >: "abc" is not an amount' customers --where "Ytd Sales >=abc"
refused 'Ytd Sales <: "12.345" is not an amount' customers --where "Ytd Sales <=12.345"
refused 'Ytd Sales >: "1e3" is not an amount' customers --where "Ytd Sales >=1e3"
refused 'Ytd Sales <: "" is not an amount' customers --where "Ytd Sales <="
refused 'Tax Code: "x" is not a whole number' customers --where "Tax Code=x"
refused 'Terms Code: "x" is not a whole number' customers --where "Terms Code=x"
refused 'Message Code: "1z" is not a whole number' customers --where "Message Code=1z"
refused 'Branch: "+5" is not a whole number' customers --where "Branch=+5"
refused 'unexpected argument "everything"' everything
empty="$WORK/empty"
mkdir -p "$empty"
out=$(cd "$empty" && "$BIN/kwexport" customers 2>&1)
check '[ $? -eq 2 ] && [[ "$out" == *"Kw1.Mas does not exist"* ]]' "no installation: '$out'"

finish
